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

#include "Expression.h"
#include "Parameters.h"
#include "Sampler.h"
#include "Standard.h"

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

// ---- what the complete analysis adds (CompleteAnalysis.h)

/// The default subdivisions of a complete analysis, shared out over the
/// kinds it proves: the prepared expressions on the default window need a
/// few hundred, sin(628x) on [-4, 4] about 50,000 for its 1,599 zeros; an
/// expression that cannot be decided (sin(100000x), with 254,000 zeros, or
/// sin(x)^2+cos(x)^2-1, 0 only up to rounding) spends its share in about a
/// second.
inline constexpr std::int64_t kDefaultProofBudget = std::int64_t{1} << 20;

/// A kind of point whose completeness the analysis proves.
enum class TProofKind : std::uint8_t {
  Zeros,          ///< zeros of f
  Breaks,         ///< where f is not continuous: poles, holes, jumps, edges of the domain
  Extrema,        ///< local minima and maxima (proved with f' only)
  Inflections,    ///< inflection points (proved with f'' only)
  Intersections,  ///< meeting points with one of the other curves
};

/// How the proof of one kind ended.
enum class TProofStatus : std::uint8_t {
  Complete,   ///< every point of the kind in the range is listed
  Undecided,  ///< some intervals are neither excluded nor explained (listed)
  Unproved,   ///< not proved at all, for the reason given
};

/// Why an interval is not decided, or a kind not proved.
enum class TProofReason : std::uint8_t {
  None,
  Budget,      ///< the subdivisions ran out first
  Stopped,     ///< the watch stopped the analysis
  Underflow,   ///< |f| there is below the smallest normal double: 0 cannot be told apart
  Unresolved,  ///< split as finely as the proof goes, a point is still possible and none was found
  NoDerivative,    ///< no program of f' (for extrema) or f'' (for inflections) was given
  NotOnIntervals,  ///< a program cannot be evaluated on intervals
  NotFormed,       ///< f' (or f'') cannot be formed: TKindProof's Refusal says why
};

/// The proof of one kind.
struct TKindProof {
  TProofKind Kind = TProofKind::Zeros;
  std::size_t Other = 0;  ///< Intersections: which of the request's Others
  TProofStatus Status = TProofStatus::Complete;
  TProofReason Reason = TProofReason::None;  ///< Unproved: why
  /// NotFormed: the message that refused the derivative.
  TStandardMessage Refusal{};
};

/// An interval of the range where a kind is neither excluded nor explained.
struct TUndecided {
  TProofKind Kind = TProofKind::Zeros;
  std::size_t Other = 0;
  double From = 0, To = 0;
  TProofReason Reason = TProofReason::Unresolved;
};

/// A stretch of x where f' (or f'') is proved to keep its sign: +1 (f
/// increasing, or convex), -1 (decreasing, or concave).
struct TSignRun {
  double From = 0, To = 0;
  int Sign = 0;
};

/// What the complete analysis proved.
struct TAnalysisProof {
  bool Done = false;  ///< a complete analysis ran
  /// Points of a kind closer than this to one listed are counted with it:
  /// the proof splits x no finer.
  double Resolution = 0;
  std::vector<TKindProof> Kinds;
  std::vector<TUndecided> Undecided;  ///< sorted by kind, then by From
  std::int64_t Budget = 0;            ///< the subdivisions allowed
  std::int64_t Subdivisions = 0;      ///< the subdivisions made
  bool BudgetEnded = false;           ///< some proof stopped for the budget
  std::vector<TSignRun> Monotonic;    ///< with f': increasing and decreasing stretches
  std::vector<TSignRun> Convexity;    ///< with f'': convex and concave stretches
};

/// What a feature is.
enum class TFeatureKind : std::uint8_t {
  VerticalAsymptote,    ///< a pole in [X, XTo]: |f| grows without bound towards it (Sides);
                        ///< Y, YTo the values nearest it on the left and right (NaN: none)
  Hole,                 ///< removable: f has no value in [X, XTo], both sides tend to Y
  Jump,                 ///< f has no value in [X, XTo] (or is not continuous there), the left
                        ///< side tends to Y, the right side to YTo
  Break,                ///< f is not continuous in [X, XTo] and its values do not settle
  Inflection,           ///< f'' changes sign between the neighbouring doubles X < XTo; Y = f(X)
  Constant,             ///< f is Y on [X, XTo], its values differing by rounding only (Within)
  HorizontalAsymptote,  ///< y = Y as x -> X (-inf or +inf; XTo == X)
  ObliqueAsymptote,     ///< y = Y x + YTo as x -> X (-inf or +inf; XTo == X)
  Overflow,             ///< on [X, XTo] the engine's values leave the double range (it
                        ///< faults) while f is proved within [Y, YTo] there
  Underflow,            ///< on [X, XTo] the engine gives 0, while f is not proved 0:
                        ///< |f| <= Within there
};

/// Which sides of a point.
enum class TSides : std::uint8_t { Both, Left, Right };

/// Something the complete analysis finds beyond the findings' kinds, with
/// what shows it (Sides, Bound and Within, by kind).
struct TFeature {
  TFeatureKind Kind = TFeatureKind::Break;
  double X = 0, XTo = 0;
  double Y = 0, YTo = 0;
  /// VerticalAsymptote: where |f| grows.
  TSides Sides = TSides::Both;
  /// VerticalAsymptote: the |f| reached at Within of [X, XTo]. Hole: how
  /// far apart the two sides' values are (Within). Horizontal and oblique
  /// asymptotes: f (or f minus the line) lies within Within of the limit
  /// for x beyond Bound. Constant: the spread of the values (Within).
  /// Underflow: the bound of |f| (Within).
  double Bound = 0, Within = 0;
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
  /// For the complete analysis only (CompleteAnalysis.h), each optional: f'
  /// and f'' as compiled programs of the same variable and parameters (the
  /// standard notation's derivatives). They are trusted to be f's
  /// derivatives: extrema are proved complete only with f', inflection
  /// points and convexity only with f''.
  std::optional<TPostfixProgram> Derivative{};
  std::optional<TPostfixProgram> SecondDerivative{};
  /// Why f' or f'' is missing, when it could not be formed (the extrema's
  /// or inflection points' proof then says so); empty otherwise.
  TStandardMessage DerivativeRefusal{};
  TStandardMessage SecondDerivativeRefusal{};
  /// For the complete analysis only: how many pieces of x its proofs may
  /// split in two, shared out evenly over the kinds it proves.
  std::int64_t ProofSubdivisions = kDefaultProofBudget;
  /// When given, f's program compiled before (the standard notation's, of
  /// the variable x), evaluated in place of Expression's; and likewise the
  /// other curves' programs, in place of Others' when OtherPrograms is not
  /// empty.
  std::optional<TPostfixProgram> Program{};
  std::vector<TPostfixProgram> OtherPrograms{};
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
  /// The complete analysis only: what is found beyond the findings' kinds,
  /// sorted by X, and what its proofs showed; empty otherwise.
  std::vector<TFeature> Features;
  TAnalysisProof Proof;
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
