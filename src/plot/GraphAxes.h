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
// On a logarithmic axis the same holds for the decimal logarithm of the
// value: log10 of the range's ends map as the ends of a linear range would,
// so the plane's raster, the sampler and the proofs all share one mapping.
// The ticks are found along the mapping.

#include <QPointF>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AxisScale.h"
#include "GraphScene.h"

/// One axis' mapping from world values to the picture's device coordinates
/// (the painter's: a pixel's middle at its index + 0.5). Linear: From maps
/// to the first pixel's middle, To to the middle of the pixel past the
/// last, as on the plane; logarithmic: log10 From and log10 To map so.
class TAxisMapping {
 public:
  /// The axis from `from` to `to` over `pixels` device pixels, columns
  /// growing with the value (x) or, with `downwards`, rows growing as the
  /// value falls (y). from must be below to (and above 0 on a logarithmic
  /// axis).
  TAxisMapping(double from, double to, int pixels, bool downwards,
               TAxisScale scale = TAxisScale::Linear);
  /// The coordinate the axis spaces evenly: the value, or on a logarithmic
  /// axis its decimal logarithm (-inf for 0, NaN below it, so that such a
  /// value maps to no finite coordinate).
  double Mapped(double value) const { return log_ ? std::log10(value) : value; }
  /// The value of a mapped coordinate.
  double Unmapped(double mapped) const { return log_ ? std::pow(10.0, mapped) : mapped; }
  /// The painter's coordinate of a world value.
  double ToDevice(double value) const { return offset_ + scale_ * Mapped(value) + 0.5; }
  /// The world value at a painter's coordinate.
  double ToWorld(double device) const { return Unmapped((device - 0.5 - offset_) / scale_); }
  double From() const { return from_; }
  double To() const { return to_; }
  int Pixels() const { return pixels_; }
  TAxisScale Scale() const { return log_ ? TAxisScale::Logarithmic : TAxisScale::Linear; }
  bool Logarithmic() const { return log_; }
  /// Device pixels per unit of the mapped coordinate (positive): per world
  /// unit, or per decade on a logarithmic axis.
  double PixelsPerUnit() const { return scale_ < 0 ? -scale_ : scale_; }
  /// The mapping as the plane's record holds it (PlotRecord.h, ProvedCurve.h's
  /// TPlaneMapping): the pixel position of the mapped coordinate m is
  /// Factor() * m + Offset(), half a pixel before the painter's; Factor is
  /// negative along y.
  double Factor() const { return scale_; }
  double Offset() const { return offset_; }

 private:
  double from_, to_;
  int pixels_;
  bool log_;
  double scale_;   // signed: negative along y
  double offset_;  // the coordinate of the mapped 0, before the half pixel
};

/// A picture's mapping along both axes: world points to the painter's
/// coordinates and back.
struct TGraphMapping {
  TAxisMapping X;
  TAxisMapping Y;
  QPointF ToDevice(QPointF world) const { return {X.ToDevice(world.x()), Y.ToDevice(world.y())}; }
  QPointF ToWorld(QPointF device) const { return {X.ToWorld(device.x()), Y.ToWorld(device.y())}; }
};

/// The view widened to an equal scale on a picture of width x height device
/// pixels, when equalScale: the range with fewer pixels per unit is kept
/// and the other widened about its middle until both have as many; on two
/// logarithmic axes the same for their decades. Without, for axes of two
/// scales (a decade is no unit of a linear axis), or for a view that is not
/// a proper one, the view as it is.
TGraphView FitView(const TGraphView& view, int width, int height, bool equalScale,
                   TAxisScale x = TAxisScale::Linear, TAxisScale y = TAxisScale::Linear);

/// Whether a view can be drawn: finite bounds, each range from below to
/// above, neither so narrow nor so wide that a pixel could not tell its
/// values apart or its pixels could not be counted; on a logarithmic axis
/// a range of positive normal doubles that a pixel can tell apart.
bool ViewDrawable(const TGraphView& view, TAxisScale x = TAxisScale::Linear,
                  TAxisScale y = TAxisScale::Linear);

/// Why the view cannot be drawn on axes of these scales, or an empty
/// string when it can: a logarithmic axis whose range is not wholly above 0
/// is named ("The y axis is logarithmic: …"); any other view ViewDrawable
/// refuses gets the message that its ranges must be proper ones. English,
/// translated (context "TGraphPicture").
std::string AxesRefusal(const TGraphView& view, TAxisScale x, TAxisScale y);
/// The same for the scene's view and axes.
std::string AxesRefusal(const TGraphScene& scene);

/// Puts the view and the axes' scales into the scene, unless AxesRefusal
/// refuses them: then the scene is left exactly as it was and the refusal
/// is returned (empty when the change was made).
std::string ChangeAxes(TGraphScene& scene, const TGraphView& view, TAxisScale x, TAxisScale y);

/// A tick value that carries a number: the world value and its text.
struct TGraphTick {
  double Value = 0;
  std::string Label;
  friend bool operator==(const TGraphTick&, const TGraphTick&) = default;
};

/// The ticks of one axis: the labelled ones (Major, in increasing order, 0
/// among them where it lies in the range), the finer ones between them
/// (Minor, without the major ones), and the step between two major ones
/// (on a logarithmic axis with ticks at powers of ten, the decades between
/// them).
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
///
/// On a logarithmic axis (where `pi` is not looked at), while at least two
/// powers of ten lie in the range: ticks at the powers of ten, every 1, 2,
/// 5, 10, 20, 50 … decades, the fewest decades apart that stand as far
/// apart as above (Step is then the number of decades); numbers in
/// plain decimals while every one of them lies within 0.01 … 1000 ("0.01",
/// "1", "1000"), as powers of ten otherwise ("10⁻³", "10⁰", "10⁶"); minor
/// ticks at 2 … 9 times each power of ten for a step of one decade, at the
/// decades (every 10, 100 … for a step of 20 or more) between the labelled
/// ones otherwise. A range with fewer powers of ten (2 … 30) gets the ticks
/// of a linear axis, spaced for the densest end of the range.
TGraphTicks GraphTicks(const TAxisMapping& axis, double minSpacing, bool pi,
                       const TLabelExtent& extent, double gap);

/// The power of ten 10^exponent as a tick's label: "10" with the exponent in
/// superscript digits ("10⁻³", "10⁰", "10¹²").
std::string PowerOfTen(int exponent);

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
