#pragma once
// The Gauss-Kronrod 7-15 rule that both analyses integrate with: its nodes and
// weights, and its sums over one piece from f's values at the nodes. Each
// analysis evaluates f at the nodes its own way (the classic one through the
// Draw's evaluation, the complete one with a bound of the rounding), so only
// the arithmetic of the rule is shared.

#include <array>

namespace kronrod {

/// The Kronrod nodes on [-1, 1] from the outside in; the odd ones (1, 3, 5
/// and the centre 7) are the Gauss nodes.
inline constexpr std::array<double, 8> kNodes = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.000000000000000000000000000000000};
/// The Kronrod weights of kNodes.
inline constexpr std::array<double, 8> kWeights = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
/// The Gauss weights of kNodes 1, 3, 5 and 7.
inline constexpr std::array<double, 4> kGaussWeights = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

/// The rule over one piece.
struct TSums {
  double Value = 0;     ///< the Kronrod rule's integral
  double Absolute = 0;  ///< the same rule's integral of |f|
  double Estimate = 0;  ///< the classic error estimate, never below the sums' rounding
};

/// The rule over a piece of half-width `half` (its sign is the piece's
/// direction) from f at the centre (`mid`) and at centre - half * kNodes[j]
/// (`below[j]`) and centre + half * kNodes[j] (`above[j]`) for j < 7.
TSums Sums(double mid, const std::array<double, 8>& below, const std::array<double, 8>& above,
           double half);

}  // namespace kronrod
