#include "PixelBands.h"

#include <algorithm>
#include <cmath>

namespace {

// 10^x as a program of the interval evaluation, whose enclosures are the
// proofs' own.
const TPostfixProgram& TenToThePower() {
  static const TPostfixProgram program = [] {
    TPostfixProgram items{};
    items[0] = {kindNumber, 10};
    items[1] = {'X', 0};
    items[2] = {'^', 0};
    items[3] = {kindEnd, 0};
    return items;
  }();
  return program;
}

}  // namespace

TPixelBands::TPixelBands(double scale, double offset, int count, TAxisScale axis)
    : count_(count), reversed_(scale < 0) {
  lo_.resize(static_cast<std::size_t>(std::max(count, 0)) + 1);
  hi_.resize(static_cast<std::size_t>(std::max(count, 0)) + 1);
  valid_ = count > 0 && std::isfinite(scale) && scale != 0 && std::isfinite(offset);
  for (int j = 0; valid_ && j <= count; ++j) {
    // Pixel j's edge towards j - 1 lies at j - 1/2.
    TInterval edge =
        IntervalQuotient(IntervalDifference(TInterval::Point(j - 0.5), TInterval::Point(offset)),
                         TInterval::Point(scale));
    if (axis == TAxisScale::Logarithmic) {
      TIntervalVariables power;
      power.X = edge;
      edge = EvaluateInterval(TenToThePower(), power).Hull();
      // Every value of a pixel lies above 0, a power of ten of the doubles.
      valid_ = edge.Lo > 0;
    }
    const auto at = static_cast<std::size_t>(reversed_ ? count - j : j);
    lo_[at] = edge.Lo;
    hi_[at] = edge.Hi;
    valid_ = valid_ && std::isfinite(edge.Lo) && std::isfinite(edge.Hi);
  }
  // Neighbouring edges must be told apart.
  for (std::size_t i = 0; valid_ && i + 1 < lo_.size(); ++i) valid_ = hi_[i] < lo_[i + 1];
}

bool TPixelBands::Possible(TInterval v, int& first, int& last) const {
  first = static_cast<int>(std::lower_bound(hi_.begin() + 1, hi_.end(), v.Lo) - hi_.begin()) - 1;
  last = static_cast<int>(std::upper_bound(lo_.begin(), lo_.end() - 1, v.Hi) - lo_.begin()) - 1;
  return first <= last;
}

bool TPixelBands::SurelyMet(TInterval g, int& first, int& last) const {
  first = static_cast<int>(std::lower_bound(lo_.begin() + 1, lo_.end(), g.Lo) - lo_.begin()) - 1;
  last = static_cast<int>(std::upper_bound(hi_.begin(), hi_.end() - 1, g.Hi) - hi_.begin()) - 1;
  return first <= last;
}

bool TPixelBands::Containing(TInterval p, int& first, int& last) const {
  first = static_cast<int>(std::lower_bound(lo_.begin() + 1, lo_.end(), p.Hi) - lo_.begin()) - 1;
  last = static_cast<int>(std::upper_bound(hi_.begin(), hi_.end() - 1, p.Lo) - hi_.begin()) - 1;
  return first <= last;
}

std::optional<double> SplitPoint(double a, double b) {
  const double middle = a / 2 + b / 2;
  double best = middle;
  const double quarter = b / 4 - a / 4;
  const double lo = a + quarter;
  const double hi = b - quarter;
  if (lo <= 0 && 0 <= hi) {
    best = 0;
  } else if (lo < hi && std::isfinite(hi - lo)) {
    int exponent = 0;
    std::frexp(hi - lo, &exponent);
    double step = std::ldexp(1.0, exponent - 1);
    for (int i = 0; i < 2100 && std::isfinite(step); ++i, step *= 2) {
      const double candidate = std::ceil(lo / step) * step;
      if (!(candidate <= hi)) break;
      best = candidate;
    }
  }
  if (a < best && best < b) return best;
  if (a < middle && middle < b) return middle;
  return std::nullopt;
}

double SimplestIn(double lo, double hi) {
  if (lo <= 0 && 0 <= hi) return 0;
  if (!(lo < hi)) return lo;
  if (hi < 0) return -SimplestIn(-hi, -lo);
  // 0 < lo < hi: the largest power of two at most hi, then smaller powers
  // until one of their multiples lies in [lo, hi]. Each step is exact: a
  // division and a product by a power of two, and a ceiling.
  int exponent = 0;
  std::frexp(hi, &exponent);
  double step = std::ldexp(1.0, exponent - 1);
  for (int i = 0; i < 2200 && step > 0; ++i, step /= 2) {
    const double candidate = std::ceil(lo / step) * step;
    if (candidate <= hi) return candidate;
  }
  return lo;
}
