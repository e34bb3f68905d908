#pragma once
// The complete analysis of a curve y = f(x): the scan's findings
// (Analysis.h), then, with the interval evaluator (Interval.h) over the same
// compiled program, a proof of what the scan may have missed.
//
// For each kind of point (zeros, breaks, extrema, inflection points,
// intersections with each other curve) the range is split in two again and
// again, breadth first, and every piece where the enclosure shows that no
// point of the kind can lie is excluded: 0 outside the enclosure of f (of
// f', of f'', of f - g), or f continuous on it. What is left are small
// clusters of pieces, each of which must then hold a point found, or a
// break of the curve (whose neighbourhood the classification of breaks
// explains); where it holds none, it is searched on the engine's values,
// and what is still not explained is listed as "not decided" with its
// bounds. The kind is complete when nothing is left. Splitting stops at
// the resolution (the range's width / 2^40, or a few doubles): points of a
// kind closer than that to one listed are counted with it.
//
// What the engine's values show is narrowed on doubles as the scan's
// findings are (a zero between two neighbouring doubles of opposite
// signs); what the interval evaluator proves is of the real function that
// the expression denotes. Where the two differ, the proof says so: a run of
// zeros that is only the engine's underflow, a domain edge that is only
// the engine's overflow of a bounded function (see TFeatureKind).
//
// Breaks are classified by the engine's values towards them, halving the
// distance each step until the engine refuses (its 1e-15 thresholds) or the
// doubles end: values that keep growing at an undiminished rate make a
// pole (vertical asymptote), values that settle a hole (both sides alike)
// or a jump. Asymptotes as x -> +-inf are proved by enclosing f over
// [M, +inf) (a limit), or, for a sum, each of its terms that is not a line
// (an oblique asymptote).
//
// The area is split at the zeros, extrema, constant stretches, holes and
// jumps found, integrated by adaptive Gauss-Kronrod on each piece, and its
// error is the rule's estimate plus a bound of the engine's rounding of f
// at every node (the enclosure of f around the node); a pole, an edge of
// the domain, an undecided break or a message in the range refuses it with
// the reason.
//
// Extrema need f' and inflection points f'' (TAnalysisRequest's Derivative
// and SecondDerivative, which DeriveForAnalysis forms); without them the
// scan's extrema are listed, and the kinds are left unproved with that
// reason. Where f is continuous but its derivative does not exist (a kink,
// a vertical tangent), the derivative's signs on both sides decide: an
// extremum (an inflection point) where they are opposite, none otherwise;
// a convex or concave stretch ends at a kink.

#include <string>
#include <vector>

#include "Analysis.h"
#include "DrawData.h"

/// Gives the request f' and f'' of its expression as the control panel's
/// language compiles it, formed by DeriveProgram, for the proofs of
/// extrema and inflection points; where one cannot be formed (fa has no
/// derivative), its refusal instead, which the proof then tells. An
/// expression that does not compile gets neither: the analysis tells its
/// message.
void DeriveForAnalysis(TAnalysisRequest& request);

/// Gives the request the programs of its curve and of the others as their
/// Draws compile them (the sampler's CompileInNotation: each Draw's notation,
/// definitions and degrees, with the request's parameters), when any of them
/// is not of the control panel's language; a page of that language alone is
/// left as it is, its texts compiled by the analysis as before. `own` is the
/// curve's Draw, `others` those of request.Others in their order; an other
/// that does not compile is taken out of Others, as it draws nothing to
/// meet. Returns the curve's own message when it does not compile (the
/// analysis then has nothing to analyse), else an empty string. Where it
/// gives the programs, f' and f'' are formed again from f's (as
/// DeriveForAnalysis forms them).
std::string CompileAsDrawn(TAnalysisRequest& request, const TDrawSettings& own,
                           const std::vector<TDrawSettings>& others);

/// Gives the request derivatives compiled elsewhere (the standard
/// notation's own, CompileStandard with Derivative 1 and 2): each one's
/// program, or its refusal.
void TakeDerivatives(TAnalysisRequest& request, const TStandardProgram& first,
                     const TStandardProgram& second);

/// Analyses f over the request's range completely, within the request's
/// budget of subdivisions. The watch's Poll is called before every
/// evaluation and may throw DrawInterrupted to stop it (Cancelled: what
/// was found before is kept, and the proofs not finished say Stopped); its
/// Begin is told the progress in thousandths (expected 1000) and End when
/// it ends. Never throws a fault.
TAnalysis AnalyzeCurveCompletely(const TAnalysisRequest& request, TSamplingWatch& watch);

/// The intersections of the request's curve with each of its Others (for
/// the command line, the curves drawn before it), found and proved as the
/// complete analysis does: the findings are the intersections only, the
/// proof's kinds those of intersections.
TAnalysis AnalyzeIntersections(const TAnalysisRequest& request, TSamplingWatch& watch);

/// The area under f between from and to (either order; to < from gives the
/// negative) as the complete analysis computes it, or refused with the
/// reason. The parameters are read as the Draws read them.
TArea IntegrateCurveCompletely(const std::string& expression, double from, double to,
                               TSamplingWatch& watch, const TParameterTexts& parameters = {});
/// The same of a program compiled before (the standard notation's, of the
/// variable x).
TArea IntegrateProgramCompletely(const TPostfixProgram& program, double from, double to,
                                 TSamplingWatch& watch);

/// The kind as the command line and the CSV write it: "vertical-asymptote",
/// "hole", "jump", "break", "inflection", "constant",
/// "horizontal-asymptote", "oblique-asymptote", "overflow", "underflow"
/// (ASCII, fixed, not translated).
const char* FeatureKindName(TFeatureKind kind);

/// What a kind of proof is called in a table's note: "zeros", "breaks",
/// "extrema", "inflections", "intersections" (then " with " and the other
/// curve, when others has it).
std::string ProofKindName(const TKindProof& kind, const std::vector<std::string>& others);

/// Why, in a table's note: "the budget ended", "stopped", "below the double
/// range", "not resolved", "no derivative given", "not on intervals", "no
/// derivative formed".
const char* ProofReasonName(TProofReason reason);

/// The English note of a feature, as the table writes it: what shows it,
/// with its numbers as SignificantText writes them.
std::string FeatureNote(const TFeature& feature);

/// One line of an analysis's table, its columns as texts.
struct TAnalysisRow {
  std::string Kind, X, Y, XTo, YTo, Note;
};

/// The lines of the complete analysis that AnalysisTable (and the window's
/// CSV) add to the findings' lines, numbers with 17 significant digits.
/// FeatureRows: a line of each feature (x and x_to its interval, empty
/// x_to for a point; y and y_to its values as TFeatureKind says, empty
/// where there is none; note: FeatureNote). ProofRows: a line "proof" of
/// each kind (x and x_to the range; note: its name, then ": all in the
/// range", ": not decided in N intervals" or ": not proved, " and the
/// reason, or the message that refused the derivative), a line "not-decided" of each interval left
/// (note: the kind and the reason), lines "monotonic" and "convexity" when f' or f'' proved them
/// (note: "increasing on [a, b]; decreasing on [b, c]", or "convex
/// ..." and "concave ..."), and "budget" when the budget ended a proof.
/// Both are empty for an analysis that did not run completely.
std::vector<TAnalysisRow> FeatureRows(const TAnalysis& analysis);
/// The line of one feature, as FeatureRows writes it.
TAnalysisRow FeatureRow(const TFeature& feature);
/// The line of one finding, as AnalysisTable writes it: x_to and y_to
/// empty for a single point, y_to also for an edge of the domain; the note
/// is the message of a domain edge, or "with " and the other expression
/// for an intersection.
TAnalysisRow FindingRow(const TFinding& finding, const std::vector<std::string>& others);
std::vector<TAnalysisRow> ProofRows(const TAnalysis& analysis,
                                    const std::vector<std::string>& others);

/// What graph2d-render adds to a curve's table from AnalyzeIntersections
/// with the curves drawn before it: tab-separated lines, each ending in
/// "\n", of every intersection as AnalysisTable writes it, a line
/// "cancelled" when the watch stopped it, then the intersections' proof
/// lines (ProofRows); no header, area or scan. Empty for an analysis with
/// a message.
std::string IntersectionLines(const TAnalysis& analysis, const std::vector<std::string>& others);
