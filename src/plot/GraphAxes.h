#pragma once
// The graph workspace's coordinates and axes: how world values map to the
// picture's pixels, how a view is widened to an equal scale, and where its
// ticks stand with the numbers they carry.
//
// A picture is Width x Height device pixels. World values map as the control
// panel's plane maps them (PlotRecord.h): x to the column ScaleX * x +
// OffsetX and y to the row OffsetY - ScaleY * y, with XMin at column 0 and
// YMax at row 0; a point there is painted in the middle of the pixel it
// rounds to, half a pixel on. So a curve of the workspace lies on the pixels
// that the plane's raster would give it.
//
// The mapping of an axis is a value of its own, so that another kind (a
// logarithmic axis) can take its place without the callers changing; the
// ticks are found along it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GraphScene.h"

/// One axis' mapping from world values to the picture's device coordinates
/// (the painter's: a pixel's middle at its index + 0.5). Linear: From maps
/// to the first pixel's middle, To to the middle of the pixel past the
/// last, as on the plane.
class TAxisMapping {
 public:
  /// The axis from `from` to `to` over `pixels` device pixels, columns
  /// growing with the value (x) or, with `downwards`, rows growing as the
  /// value falls (y). from must be below to.
  TAxisMapping(double from, double to, int pixels, bool downwards);
  /// The painter's coordinate of a world value.
  double ToDevice(double value) const { return offset_ + scale_ * value + 0.5; }
  /// The world value at a painter's coordinate.
  double ToWorld(double device) const { return (device - 0.5 - offset_) / scale_; }
  double From() const { return from_; }
  double To() const { return to_; }
  int Pixels() const { return pixels_; }
  /// Device pixels per world unit (positive).
  double PixelsPerUnit() const { return scale_ < 0 ? -scale_ : scale_; }

 private:
  double from_, to_;
  int pixels_;
  double scale_;   // signed: negative along y
  double offset_;  // the coordinate of the value 0, before the half pixel
};

/// The view widened to an equal scale on a picture of width x height device
/// pixels, when equalScale: the range with fewer pixels per unit is kept
/// and the other widened about its middle until both have as many. Without,
/// or for a view that is not a proper one, the view as it is.
TGraphView FitView(const TGraphView& view, int width, int height, bool equalScale);

/// Whether a view can be drawn: finite bounds, each range from below to
/// above, neither so narrow nor so wide that a pixel could not tell its
/// values apart or its pixels could not be counted.
bool ViewDrawable(const TGraphView& view);

/// A tick value that carries a number: the world value and its text.
struct TGraphTick {
  double Value = 0;
  std::string Label;
  friend bool operator==(const TGraphTick&, const TGraphTick&) = default;
};

/// The ticks of one axis: the labelled ones (Major, in increasing order, 0
/// among them where it lies in the range), the finer ones between them
/// (Minor, without the major ones), and the step between two major ones.
struct TGraphTicks {
  std::vector<TGraphTick> Major;
  std::vector<double> Minor;
  double Step = 0;
};

/// The extent of a label's text along its axis, in device pixels (its width
/// on the x axis, its height on the y axis).
using TLabelExtent = std::function<double(const std::string& label)>;

/// The ticks of an axis: the smallest step of 1, 2 or 5 times a power of
/// ten (of π/4, π/2, π or 1, 2 or 5 times a power of ten times π, with
/// `pi`) whose ticks stand at least minSpacing device pixels apart and far
/// enough that no two numbers meet (the extent of the widest plus `gap`).
/// Numbers in plain decimals ("0.1", "−2", "1500", "12 000") while every
/// number of the axis takes at most six digits, in the scientific form
/// ("2×10⁻⁷", "1.5×10⁸") otherwise; with `pi`, multiples of π ("π/2", "−π",
/// "3π/2", "10π"), or decimals where a step of π/4 would stand too close.
/// The minor step is a fifth of a step of 1 or 5, a quarter of a step of 2.
TGraphTicks GraphTicks(const TAxisMapping& axis, double minSpacing, bool pi,
                       const TLabelExtent& extent, double gap);

/// The number n × 10^exponent as a tick's label in plain decimals: "−" (the
/// minus sign) before a negative number, "." before the decimals, and the
/// digits of a whole part of five or more digits in groups of three with a
/// thin space between them ("12 000", "−0.25", "1500").
std::string PlainNumber(std::int64_t n, int exponent);

/// The number n × 10^exponent in the scientific form with superscript
/// digits: "2×10⁻⁷", "−1.5×10⁸"; 0 is "0".
std::string ScientificNumber(std::int64_t n, int exponent);

/// The multiple numerator/denominator of π as a tick's label: "π/2", "−π",
/// "3π/4", "10π"; 0 is "0". The fraction need not be reduced.
std::string PiMultiple(std::int64_t numerator, std::int64_t denominator);
