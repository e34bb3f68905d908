#pragma once
// The pixels of one axis of a plane as bands of world coordinates, and the
// points at which the proofs of a picture split a piece or look at a value.
// Shared by the proved curves and the proved relations, so that a pixel
// covers the same world rectangle in both.
//
// A pixel is the closed world interval that the mapping rounds to it: pixel
// c holds every w with c - 1/2 <= scale w + offset <= c + 1/2, exactly, so a
// point on the edge between two pixels lies in both. On a logarithmic axis
// log10 w takes the place of w: the pixel is [10^a, 10^b] for the edges a
// and b of its logarithms, each power enclosed from outside by the interval
// evaluation, so that no value of the pixel is left out of it.

#include <optional>
#include <vector>

#include "AxisScale.h"
#include "Interval.h"

/// The pixels of one axis as bands in increasing world coordinate: band k
/// lies between the exact boundaries k and k + 1, which the mapping sends to
/// the pixel edges, each known as a tight interval [lo_[k], hi_[k]].
class TPixelBands {
 public:
  /// pixel = scale * w + offset along this axis (scale * log10 w + offset
  /// on a logarithmic one), count pixels.
  TPixelBands(double scale, double offset, int count, TAxisScale axis = TAxisScale::Linear);

  /// Whether doubles tell every edge from its neighbours (a finite scale
  /// other than 0 and a mapping not too fine for doubles).
  bool Valid() const { return valid_; }
  int Count() const { return count_; }
  /// The pixel index of a band (a scale below 0 turns the order around).
  int PixelOf(int band) const { return reversed_ ? count_ - 1 - band : band; }
  /// The band's closed world interval, enclosed from outside: every point
  /// of the band lies in it.
  TInterval Outer(int band) const { return {lo_[Size(band)], hi_[Size(band) + 1]}; }
  /// The band's closed world interval, enclosed from inside: every point of
  /// it lies in the band.
  TInterval Inner(int band) const { return {hi_[Size(band)], lo_[Size(band) + 1]}; }

  /// The bands that v may meet, first to last; false for none.
  bool Possible(TInterval v, int& first, int& last) const;
  /// The bands that surely meet g, every value of which is taken.
  bool SurelyMet(TInterval g, int& first, int& last) const;
  /// The bands that surely hold every value of p, one of which is taken.
  bool Containing(TInterval p, int& first, int& last) const;

 private:
  static std::size_t Size(int band) { return static_cast<std::size_t>(band); }
  int count_;
  bool reversed_;
  bool valid_ = false;
  std::vector<double> lo_, hi_;
};

/// Where to split [a, b]: the double with the fewest significant bits in its
/// middle half (0, a whole number, a half ...), where special points of
/// functions tend to lie (fa(x) at the whole numbers, the hole of
/// (x^2-1)/(x-1) at 1); the middle when nothing simpler lies there; nullopt
/// when no double lies strictly between a and b.
std::optional<double> SplitPoint(double a, double b);

/// The double with the fewest significant bits in [lo, hi], both ends
/// included, for finite lo <= hi: 0 when it lies there, else the multiple of
/// the largest power of two that fits (an isolated solution such as x = 0,
/// y = 2 is met exactly there).
double SimplestIn(double lo, double hi);
