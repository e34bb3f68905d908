#pragma once
// The sampler: one Draw of a curve onto a plot record, as a value. Every
// curve is drawn through it (the Draw button, a replay, graph2d-render), so
// there is one sampling loop and one order of work:
//
//   read the texts -> the world window -> the axes -> the step -> the
//   postfix -> each sample -> the polyline -> the plane shown again
//
// It knows no window and keeps nothing between Draws: the settings, the
// record with its plane and a watch come in; the samples (the record's
// points), how the Draw ended and the curve on the plane come out.

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <string>

#include "AxisScale.h"
#include "DrawData.h"
#include "Fault.h"
#include "PlotRecord.h"
#include "Standard.h"

/// Watches a Draw's sampling loop from outside. The sampler calls Begin when
/// the loop begins, Poll before every sample and End when the loop has
/// ended, however it ended. Poll may throw DrawInterrupted to stop the
/// Draw: the samples finished are then drawn. Unless overridden, Poll is the
/// program's interrupt poll (Interrupt.h) and Begin and End do nothing.
class TSamplingWatch {
 public:
  virtual ~TSamplingWatch() = default;
  /// The loop begins: `done` counts the samples finished while it runs; it
  /// is expected to take `expected` samples.
  virtual void Begin(const std::int32_t& done, std::int32_t expected);
  /// Before every sample.
  virtual void Poll();
  /// The loop has ended (before the curve is drawn).
  virtual void End();
};

/// The message that ends a parametric or polar Draw whose expressions read
/// x: their variable is t, and x would silently stay 0. English, translated
/// where it is shown (context "TSampler").
inline constexpr const char* kMsgCurveReadsX =
    QT_TRANSLATE_NOOP("TSampler", "x is not a variable of this curve: write its expressions in t");

/// The value of the record's compiled program (Postfix) at x, as a Draw's
/// sample computes it: VarX becomes x and the engine evaluates under its
/// rules. A message leaves ErrorText non-empty (the value is then
/// meaningless); a floating-point fault is thrown. The sampler and the
/// analysis of a curve both evaluate through this.
double SampleAt(TPlotRecord& plot, double x);

/// Compiles one text of a Draw into program in the Draw's notation, leaving
/// the message in plot.ErrorText (emptied on success): the control panel's
/// language (ToPostfix), or the standard notation (CompileStandard) with
/// the Draw's definitions and degrees, `variable` its variable (and
/// `second`, when not 0, a second one: a relation's y), the letters k n r
/// s t y z at the record's values and every other letter a parameter of 1;
/// its messages translated (StandardText.h). In the standard notation a
/// text that reads x where t is the variable is refused with
/// kMsgCurveReadsX. Returns false for a message of the standard notation,
/// which an evaluation would overwrite (the Draw ends with it); true
/// otherwise. Every Draw's texts are compiled through this. `kept`, when
/// given, receives the standard notation's whole compiled row (for what its
/// evaluation's messages say).
bool CompileInNotation(TPlotRecord& plot, const TDrawSettings& settings, const std::string& text,
                       char variable, TPostfixProgram& program, char second = 0,
                       TStandardProgram* kept = nullptr);

/// Samples a Draw of that many segments is expected to take: one more than
/// the segments, or the whole point table when the loop will only stop at
/// its end.
std::int32_t ExpectedSamples(std::int32_t segments);

/// How a Draw ended.
enum class TSamplingEnd {
  Range,        ///< x passed the right end: every sample drawn
  Message,      ///< the engine's message ended it (conversion or evaluation)
  PointLimit,   ///< the point table is full and the loop would go on
  SampleLimit,  ///< the Draw's own sample limit was reached
  Cancelled,    ///< the watch stopped it
  Fault,        ///< a floating-point fault ended it
};

/// What a Draw gave.
struct TSampling {
  TSamplingEnd End = TSamplingEnd::Range;
  /// Samples whose y was computed: points 0 .. Samples-1 of the record.
  std::int32_t Samples = 0;
  /// Points joined by the polyline (0: no curve was drawn, or a fault ended
  /// it).
  std::int32_t Drawn = 0;
  /// The number of segments read from the text, once it was read.
  std::optional<std::int32_t> Segments;
  /// Message: the engine's message. PointLimit: msgTooManyPoints. Fault:
  /// the fault's text with a full stop, as the fault box shows it.
  std::string Text;
  /// Fault: which fault.
  std::optional<TFaultKind> FaultKind;
  /// Drawn where defined: samples skipped because the engine refused them,
  /// their evaluation faulted or their point could not be mapped to the
  /// plane (points 0 .. Samples-1 hold them with y NaN, or as computed for
  /// an unmappable one), and the first one's reason: the engine's message,
  /// or the fault's text with a full stop.
  std::int32_t Skipped = 0;
  std::string SkipReason;
  /// A parametric or polar Draw: the range of t it samples, as read, once
  /// it was read (a proof of the curve takes the same).
  double TFrom = 0, TTo = 0;
};

/// How a plan spaces the samples of y = f(x) from its From to its To.
enum class TSampleSpacing : std::uint8_t {
  Even,         ///< each x the one before plus the same step
  Logarithmic,  ///< each x the one before times the same factor: evenly in log10 x
};

/// A Draw of values instead of texts, for a picture that samples one curve
/// in several calls (its range cut into pieces, each at a density of its
/// own): the world window and the number of segments are these values,
/// not read from the settings' texts; From and To, when given, are the range
/// of the curve's variable (x of y = f(x), t otherwise) in place of the
/// window's x range or of TFrom and TTo; and Compiled says that the record's
/// Postfix (and PostfixY) already hold the curve's programs, which are then
/// evaluated as they are, without compiling settings' expressions.
///
/// For a picture with logarithmic axes: an axis of XScale (YScale)
/// Logarithmic has XMin and XMax (YMin and YMax) as the decimal logarithms
/// of the window's ends, and the plane maps log10 of a point's coordinate
/// as it would map the coordinate in a linear window; a point whose
/// coordinate there is not above 0 lies off the plane, so the curve breaks
/// at it (it is not counted as skipped). Spacing Logarithmic samples y =
/// f(x) from From to To (both given and above 0; otherwise evenly) by the
/// factor (To / From)^(1 / Segments), computed in the extended type, each x
/// stored as a double.
struct TSamplingPlan {
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  std::optional<double> From, To;
  std::int32_t Segments = 0;
  bool Compiled = false;
  TAxisScale XScale = TAxisScale::Linear;
  TAxisScale YScale = TAxisScale::Linear;
  TSampleSpacing Spacing = TSampleSpacing::Even;
};

/// Draws one curve on plot. The texts of settings are read as the Draw
/// button reads them (each range with ParseReal, stored as a double, a text
/// that is no number taken for what the conversion delivers; the segments
/// truncated), into the record's world window; the plane's mapping is set,
/// the axes drawn when settings.ShowAxes, the step and the postfix of
/// settings.Expression computed, and x sampled from the left end, at most
/// sampleLimit samples (-1: no limit of its own), while x stays within the
/// window and the point table has room. The samples are then joined in
/// settings.Color and the plane shown again. A Draw ended by a message
/// draws no curve and does not show the plane; a fault ends the Draw where
/// it happens, keeping what was drawn before it (the axes, the segments of
/// the polyline before a point that maps beyond the pixel range) without
/// showing the plane.
///
/// A parametric or polar Draw (settings.Kind) is the same Draw with t in
/// place of x: t runs from settings.TFrom to settings.TTo (read like the
/// ranges) by (TTo - TFrom) / segments under the same bounds and limits,
/// each sample's point is (x(t), y(t)) from the kind's expressions (polar:
/// x = (r)*cos(t), y = (r)*sin(t) as the engine computes them), and the
/// points are mapped and joined as a y = f(x) Draw's. An expression that
/// reads x ends it with kMsgCurveReadsX. The record's Kind, Postfix,
/// PostfixY and ParameterT say what was drawn; VarT is as it was before
/// afterwards.
///
/// With settings.WhereDefined, a sample whose evaluation the engine refuses
/// with a message, or that faults, does not end the Draw: its point is kept
/// with y NaN and skipped, the curve breaks there, and sampling goes on; a
/// point that cannot be mapped to the plane is skipped likewise. A text
/// that does not compile still ends the Draw with its message. `done` counts the
/// samples finished as the loop runs (for whoever watches it). A fault
/// anywhere is not thrown but returned, with what was drawn before it kept.
///
/// A proved Draw (settings.Method) samples as a Draw where defined does but
/// draws no polyline and does not show the plane: its curve is its proof's
/// (Replay.h), made on the window and axes set here. An implicit curve is
/// not sampled at all: the window is set and the axes drawn, and the Draw
/// ends with no samples (End Range).
///
/// With a plan, the window, the segments, the variable's range and the
/// programs are taken from it as it says; everything else is as above.
TSampling SampleCurve(TPlotRecord& plot, const TDrawSettings& settings, std::int32_t sampleLimit,
                      std::int32_t& done, TSamplingWatch& watch,
                      const TSamplingPlan* plan = nullptr);
