#pragma once
// log10 and sinh of the standard notation at double speed, storing exactly
// the double that their extended rule stores (log10l, sinhl, then
// StoreReal), in the manner of FastFunctions.h.

#include <cmath>

#include "FastFunctions.h"
#include "Numeric.h"

namespace fast {

[[gnu::noinline, gnu::cold]] inline double ExtendedLog10(double x) {
  return StoreReal(log10l(static_cast<Extended>(x)));
}
[[gnu::noinline, gnu::cold]] inline double ExtendedSinh(double x) {
  return StoreReal(sinhl(static_cast<Extended>(x)));
}

/// The stored log10 x for x >= 1e-15 (the domain test comes first).
template <bool kFused>
inline double Log10(double x) {
  return ExtendedLog10(x);
}

/// The stored sinh x.
template <bool kFused>
inline double Sinh(double x) {
  return ExtendedSinh(x);
}

}  // namespace fast
