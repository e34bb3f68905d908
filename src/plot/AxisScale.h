#pragma once
// How an axis of a picture spaces its values: evenly, or evenly in their
// decimal logarithm. The graph workspace's scene stores it for each axis,
// the sampler maps and spaces its samples by it, and the proofs cover each
// pixel of a logarithmic axis with the interval of values [10^a, 10^b] its
// edges a and b stand for. The control panel's plane is always linear.

#include <cstdint>

/// An axis' scale: a value v stands at a distance proportional to v
/// (Linear) or to log10 v (Logarithmic) from the axis' start. A value that
/// is not positive has no place on a logarithmic axis.
enum class TAxisScale : std::uint8_t { Linear, Logarithmic };
