#pragma once
// Asking a curve y = f(x) what it does over a range: its zeros, poles and
// jumps, extrema, intersections with other curves, the edges of its domain,
// the y-intercept and the area, each with what proves it.
//
// f is evaluated exactly as a Draw samples it (SampleAt, Sampler.h): the
// same compiled program under the engine's rules, so what is reported is
// what the engine gives at those doubles, not an approximation of it. A
// zero is proved by a bracket of two neighbouring doubles whose values have
// opposite signs (or a double where the value is exactly 0); an edge of the
// domain by two neighbouring doubles, one with a value and one without.
//
// The range is scanned at evenly spaced points first (ScanSpacing); what is
// found between two scan points is then narrowed on doubles. Two zeros
// closer than the spacing can hide between two scan points: the result
// says how fine the scan was instead of claiming there are no more.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Parameters.h"
#include "Sampler.h"

/// Scan points per plane column: the scan is 8 times as fine as the picture,
/// so that anything that shows on the plane as a crossing is bracketed.
inline constexpr int kScanPointsPerColumn = 8;

/// What a finding is.
enum class TFindingKind {
  Zero,           ///< f(X) == 0 exactly (XTo == X), or a sign change between the
                  ///< neighbouring doubles X < XTo whose |f| shrank as it was narrowed
  ZeroInterval,   ///< f == 0 exactly on a run of doubles from X to XTo (every
                  ///< point looked at in it)
  Pole,           ///< a sign change between neighbouring doubles X < XTo where |f|
                  ///< grew as the bracket narrowed: a pole or a jump, not a zero
  Minimum,        ///< a local minimum: at X (XTo == X), or flat by rounding: every
                  ///< double of [X, XTo] gives the same value Y
  Maximum,        ///< a local maximum, likewise
  Intersection,   ///< f and the other curve Other meet: their values are equal at X
                  ///< (XTo == X), or their order swaps between neighbouring doubles
                  ///< X < XTo (decided by comparing the two values, no subtraction)
  DefinedFrom,    ///< X has no value (Text says why) and its neighbour XTo has one
  UndefinedFrom,  ///< X has a value and its neighbour XTo has none (Text says why)
  YIntercept,     ///< f(0), when 0 lies in the range (X == XTo == 0)
};

/// One point (or bracket) found.
struct TFinding {
  TFindingKind Kind = TFindingKind::Zero;
  double X = 0;    ///< the point, or the left end of the bracket
  double XTo = 0;  ///< the right end of the bracket; X for a single point
  double Y = 0;    ///< f(X) (DefinedFrom: f(XTo))
  double YTo = 0;  ///< f(XTo) (DefinedFrom, UndefinedFrom: unused)
  /// DefinedFrom and UndefinedFrom: the engine's message, or the fault's
  /// text with a full stop, at the side without a value.
  std::string Text;
  /// Intersection: which of the request's Others.
  std::size_t Other = 0;
};

/// The integral of f over an interval.
struct TArea {
  double From = 0, To = 0;  ///< the interval as asked
  /// Adaptive Gauss-Kronrod (7-15 points) in double: the value and the
  /// estimate of its absolute error. Meaningful when Refusal is empty.
  double Value = 0;
  double ErrorEstimate = 0;
  /// Why no area is given (a pole, an edge of the domain, a message or a
  /// fault in the interval, or an estimate that would not converge), in a
  /// few English words; empty when Value holds.
  std::string Refusal;
};

/// The refusal of an area whose computation was stopped (English; the
/// window translates refusals in the context "TAnalysis").
inline constexpr const char* kAreaRefusedCancelled = QT_TRANSLATE_NOOP("TAnalysis", "cancelled");

/// What to analyse.
struct TAnalysisRequest {
  std::string Expression;     ///< the curve's expression, as typed
  double XFrom = 0, XTo = 0;  ///< the range, in either order
  /// Plane columns the range spans; the scan takes kScanPointsPerColumn
  /// points a column (at least 2 points in all).
  int Columns = 500;
  /// The other shown curves' expressions, for intersections.
  std::vector<std::string> Others;
  /// The parameters' values (Parameters.h) that f and the others read, as
  /// the page's Draws read them.
  TParameterTexts Parameters{};
};

/// What the analysis found.
struct TAnalysis {
  /// The engine's message when the expression does not compile; nothing else
  /// is then found.
  std::string Message;
  /// Every finding, sorted by X (then by kind, in the order of TFindingKind).
  std::vector<TFinding> Findings;
  /// Distance between neighbouring scan points, and how many there were:
  /// two zeros (or extrema) closer than Spacing may be missed.
  double Spacing = 0;
  std::int32_t ScanPoints = 0;
  /// The area over the whole range.
  TArea Area;
  /// The watch stopped it; Findings holds what was found before.
  bool Cancelled = false;
};

/// Analyses f over the request's range. The watch's Poll is called often
/// (at least every scan point and every narrowing step) and may throw
/// DrawInterrupted to stop it (Cancelled). Never throws a fault: a fault of
/// the engine at a point makes that point one without a value.
TAnalysis AnalyzeCurve(const TAnalysisRequest& request, TSamplingWatch& watch);

/// The area under f between from and to (either order; to < from gives the
/// negative), refused with the reason where the interval holds a pole, an
/// edge of the domain, a message or a fault.
/// The parameters are read as the Draws read them.
TArea IntegrateCurve(const std::string& expression, double from, double to, TSamplingWatch& watch,
                     const TParameterTexts& parameters = {});

/// The kind as the command line and the CSV write it: "zero",
/// "zero-interval", "pole", "minimum", "maximum", "intersection",
/// "defined-from", "undefined-from", "y-intercept" (ASCII, fixed, not
/// translated).
const char* FindingKindName(TFindingKind kind);

/// The analysis as tab-separated lines, each ending in "\n": the header
/// "kind\tx\ty\tx_to\ty_to\tnote", one line a finding (numbers with 17
/// significant digits, "." as the decimal point; x_to and y_to empty for a
/// single point, y_to also for an edge of the domain; note: the message of
/// a domain edge, "with " and the other expression for an intersection),
/// then, when the watch stopped the analysis, a line "cancelled" (note:
/// "stopped; more may be missing"), then a line "area" with the area over
/// the range ("x" from, "x_to" to, "y" the value, empty when refused, "note"
/// "error <estimate>" or the refusal), then a line "scan" with the spacing
/// in the x column and the note "zeros closer than this may be missed". A
/// message of the expression gives the header and one line "message" with
/// it in the note column.
std::string AnalysisTable(const TAnalysis& analysis, const std::vector<std::string>& others);

/// A number with 17 significant digits, "." as the decimal point whatever
/// the locale, as printf's "%.17g" writes it ("0.33333333333333331", "-4",
/// "1e-300").
std::string SignificantText(double value);
