/*
 * Turns fifteen samples of f into an integral and its error estimate, comparing the Kronrod rule
 * with the Gauss rule embedded in it.
 */
#include "KronrodRule.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace kronrod {

TSums Sums(double mid, const std::array<double, 8>& below, const std::array<double, 8>& above,
           double half) {
  double gauss = mid * kGaussWeights[3];
  double rule = mid * kWeights[7];
  double absolute = std::fabs(rule);
  for (std::size_t j = 0; j < 7; ++j) {
    rule += kWeights[j] * (below[j] + above[j]);
    absolute += kWeights[j] * (std::fabs(below[j]) + std::fabs(above[j]));
    // The Gauss nodes sit at odd j: 1, 3, 5 take weights 0, 1, 2.
    if (j % 2 == 1) gauss += kGaussWeights[j / 2] * (below[j] + above[j]);
  }
  // The weights sum to 2, so this is f's mean.
  const double mean = 0.5 * rule;
  double spread = kWeights[7] * std::fabs(mid - mean);
  for (std::size_t j = 0; j < 7; ++j) {
    spread += kWeights[j] * (std::fabs(below[j] - mean) + std::fabs(above[j] - mean));
  }
  const double width = std::fabs(half);
  TSums sums;
  sums.Value = rule * half;
  sums.Absolute = absolute * width;
  spread *= width;
  // The difference of the two rules, scaled by how much f varies, and never
  // below what the rounding of the sums can do.
  double error = std::fabs((rule - gauss) * half);
  // With spread 1, a difference of 0.0001 gives 0.02^1.5, about 0.0028; from 0.005 up it gives 1.
  if (spread != 0 && error != 0)
    error = spread * std::min(1.0, std::pow(200 * error / spread, 1.5));
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  // At or below this, the rounding floor could be subnormal.
  if (sums.Absolute > std::numeric_limits<double>::min() / (50 * kEpsilon)) {
    error = std::max(50 * kEpsilon * sums.Absolute, error);
  }
  sums.Estimate = error;
  return sums;
}

}  // namespace kronrod
