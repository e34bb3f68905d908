// The area of the complete analysis: Gauss-Kronrod 7-15 on pieces between
// the points found, adaptive where the rule's estimate asks for it, with a
// bound of the engine's rounding of f at every node added to the error.
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "Analysis.h"
#include "AnalysisSupport.h"
#include "KronrodRule.h"

namespace analysis {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Wanted: the rule's estimates within this share of the integral of |f|.
constexpr double kTolerance = 1e-10;
// Halvings the adaptive rule may make beyond the pieces it starts with.
constexpr std::size_t kMaxHalvings = 4000;

const char* const kRefusedMessage = QT_TRANSLATE_NOOP("TAnalysis", "message in the interval");
const char* const kRefusedFault = QT_TRANSLATE_NOOP("TAnalysis", "fault in the interval");
const char* const kRefusedConvergence = QT_TRANSLATE_NOOP("TAnalysis", "estimate did not converge");

struct TPiece {
  double From = 0, To = 0;
  double Value = 0;
  double Estimate = 0;  // the rule's
  double Rounding = 0;  // the bound of f's rounding, integrated
  double Absolute = 0;
  // What the nodes may not have seen: where the enclosure of f over the
  // piece reaches far beyond the nodes' spread (the tail of a narrow spike
  // between two nodes a hundred units apart), the width times that reach.
  // It only asks for the piece to be halved, at most kUnseenHalvings times
  // in all: near a hole of (x^2-1)/(x-1) the enclosure is wide however
  // small the piece, from dependency alone, while a tail is found in a
  // dozen halvings.
  double Unseen = 0;
  double Doubt() const { return std::max(Estimate, Unseen); }
};

constexpr std::size_t kUnseenHalvings = 64;

// f at a node as the area takes it: the engine's value where it has one,
// the middle of the enclosure where the engine faults (its values left the
// double range, f's did not); and how far f may lie from it, bounded by the
// enclosure of f over the doubles next to the node (which also holds the
// node's own rounding).
struct TNode {
  double Y = 0;
  double Deviation = 0;
  const char* Refusal = nullptr;
};

TNode NodeValue(TProgramCurve& f, double x) {
  const double below = std::nextafter(std::nextafter(x, -kInfinity), -kInfinity);
  const double above = std::nextafter(std::nextafter(x, kInfinity), kInfinity);
  const TPointValue v = f.At(x);
  if (v.State == TPointValue::TState::Message) return {0, 0, kRefusedMessage};
  const TEnclosure e = f.Over(below, above);
  const TInterval hull = e.Hull();
  const bool bounded = !e.IsEmpty() && std::isfinite(hull.Lo) && std::isfinite(hull.Hi);
  if (!v.Defined()) {
    if (!bounded) return {0, 0, kRefusedFault};
    return {hull.Lo / 2 + hull.Hi / 2, hull.Hi / 2 - hull.Lo / 2, nullptr};
  }
  // Without a bound the rounding is unknown; the rule's estimate and the
  // floor of 50 epsilon then stand alone.
  if (!bounded) return {v.Y, 0, nullptr};
  return {v.Y, std::max(std::fabs(v.Y - hull.Lo), std::fabs(hull.Hi - v.Y)), nullptr};
}

const char* Rule(TProgramCurve& f, TPiece& piece) {
  const double centre = 0.5 * piece.From + 0.5 * piece.To;
  const double half = 0.5 * piece.To - 0.5 * piece.From;
  std::array<double, 8> below{}, above{};
  const TNode mid = NodeValue(f, centre);
  if (mid.Refusal != nullptr) return mid.Refusal;
  double rounding = kronrod::kWeights[7] * mid.Deviation;
  for (std::size_t j = 0; j < 7; ++j) {
    const double offset = half * kronrod::kNodes[j];
    const TNode lo = NodeValue(f, centre - offset);
    if (lo.Refusal != nullptr) return lo.Refusal;
    const TNode hi = NodeValue(f, centre + offset);
    if (hi.Refusal != nullptr) return hi.Refusal;
    below[j] = lo.Y;
    above[j] = hi.Y;
    rounding += kronrod::kWeights[j] * (lo.Deviation + hi.Deviation);
  }
  const kronrod::TSums sums = kronrod::Sums(mid.Y, below, above, half);
  const double width = std::fabs(half);
  piece.Value = sums.Value;
  piece.Absolute = sums.Absolute;
  piece.Estimate = sums.Estimate;
  piece.Rounding = rounding * width;
  double least = mid.Y, most = mid.Y;
  for (std::size_t j = 0; j < 7; ++j) {
    least = std::min({least, below[j], above[j]});
    most = std::max({most, below[j], above[j]});
  }
  const TEnclosure over = f.Over(piece.From, piece.To);
  const TInterval hull = over.Hull();
  const double reach = hull.Hi - hull.Lo;
  // A spike missed by every node reaches far beyond the nodes' spread;
  // dependency makes an enclosure a few times wider than the values it
  // holds, far more only near a singularity of the expression.
  const bool missed = !over.IsEmpty() && std::isfinite(reach) && reach > 16 * (most - least);
  piece.Unseen = missed ? reach * 2 * width : 0;
  return nullptr;
}

}  // namespace

void ComputeArea(TProgramCurve& f, double lo, double hi, const std::vector<double>& splits,
                 const std::vector<TGap>& gaps, TArea& area) {
  std::vector<double> points = {lo, hi};
  points.insert(points.end(), splits.begin(), splits.end());
  for (const TGap& gap : gaps) {
    for (const double x : {gap.From, gap.To}) {
      if (lo < x && x < hi) points.push_back(x);
    }
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  // Over a gap of the engine's values (a hole, a jump) the area is that of
  // the two sides' values, half each, within their difference.
  double gapValue = 0, gapError = 0;
  std::vector<TPiece> pieces;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const double a = points[i], b = points[i + 1];
    const auto gap = std::find_if(gaps.begin(), gaps.end(),
                                  [a, b](const TGap& g) { return g.From <= a && b <= g.To; });
    if (gap != gaps.end()) {
      const double width = b - a;
      gapValue += width * (gap->Left / 2 + gap->Right / 2);
      gapError += width * std::fabs(gap->Left - gap->Right) / 2 + 4 * kEpsilon * width;
      continue;
    }
    TPiece piece{a, b};
    if (const char* refusal = Rule(f, piece); refusal != nullptr) {
      area.Refusal = refusal;
      return;
    }
    pieces.push_back(piece);
  }
  std::size_t unseenHalvings = 0;
  for (std::size_t halvings = 0;; ++halvings) {
    if (unseenHalvings == kUnseenHalvings) {
      for (TPiece& piece : pieces) piece.Unseen = 0;
    }
    double value = gapValue, estimate = 0, doubt = 0, rounding = gapError, absolute = 0;
    std::size_t worst = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      value += pieces[i].Value;
      estimate += pieces[i].Estimate;
      doubt += pieces[i].Doubt();
      rounding += pieces[i].Rounding;
      absolute += pieces[i].Absolute;
      if (pieces[i].Doubt() > pieces[worst].Doubt()) worst = i;
    }
    // The rounding does not shrink when a piece is halved: only the rule's
    // estimate (and the doubt of what the nodes missed) is asked to.
    if (doubt <= kTolerance * absolute || pieces.empty()) {
      area.Value = value;
      // The sum of the pieces' values is itself rounded.
      area.ErrorEstimate =
          estimate + rounding + kEpsilon * static_cast<double>(pieces.size()) * absolute;
      return;
    }
    const TPiece split = pieces[worst];
    if (split.Unseen > split.Estimate) ++unseenHalvings;
    const double middle = 0.5 * split.From + 0.5 * split.To;
    if (halvings == kMaxHalvings || !(split.From < middle && middle < split.To)) {
      area.Refusal = kRefusedConvergence;
      return;
    }
    pieces[worst] = {split.From, middle};
    pieces.push_back({middle, split.To});
    for (TPiece* piece : {&pieces[worst], &pieces.back()}) {
      if (const char* refusal = Rule(f, *piece); refusal != nullptr) {
        area.Refusal = refusal;
        return;
      }
      if (unseenHalvings >= kUnseenHalvings) piece->Unseen = 0;
    }
  }
}

}  // namespace analysis
