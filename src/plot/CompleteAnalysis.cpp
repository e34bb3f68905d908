#include "CompleteAnalysis.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "AnalysisSupport.h"
#include "Fault.h"
#include "Interrupt.h"
#include "Sampler.h"
#include "Standard.h"

namespace {

using namespace analysis;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The proof splits x down to this share of the range's width: 2^-40 of
// [-4, 4] is 7e-12, some 16,000 doubles near 1, so that the engine's
// brackets of two neighbouring doubles lie well within a cluster, and a
// simple zero takes some 30 subdivisions to narrow.
constexpr double kResolutionShare = 0x1p-40;

// A cluster of candidates no wider than this many of the finest pieces is
// one point of the kind: what is reported as the resolution.
constexpr double kNarrowPieces = 64;

// The share of the progress (in thousandths) each step takes.
constexpr std::int32_t kProgressScan = 150;
constexpr std::int32_t kProgressEnd = 1000;

// ---- the proof by subdivision

enum class TVerdict : std::uint8_t {
  Excluded,   // no point of the kind lies in the piece
  Known,      // the piece is all the kind's own: f is 0 (f' is 0) on it, or it lies in a
              // run of zeros (a constant stretch) already listed
  Candidate,  // a point may lie in it
};

// What the test of a piece says.
struct TTest {
  TVerdict Verdict = TVerdict::Candidate;
  int Sign = 0;            // Excluded: the enclosure's sign (+1, -1), or kNowhere
  bool Underflow = false;  // Candidate: the enclosure lies within the smallest normal of 0
};

// The sign of a piece where the function has no value.
constexpr int kNowhere = 2;

// A piece decided, with its sign (0 for a known piece).
struct TSignedPiece {
  double Lo = 0, Hi = 0;
  int Sign = 0;
};

// Pieces left as candidates, joined where they touch.
struct TCluster {
  double From = 0, To = 0;
  bool Narrow = true;
  TProofReason Reason = TProofReason::Unresolved;
};

struct TProof {
  std::vector<TSignedPiece> Signed;
  std::vector<TCluster> Clusters;
  std::int64_t Subdivisions = 0;
  bool BudgetEnded = false;
  bool Stopped = false;
};

// Where to split [a, b]: at 0 inside it, halfway over the ordered doubles
// where the piece spans more than two binades (so that 1e-300 is as near
// as 0.5 to a piece reaching 0), halfway otherwise.
double SplitPoint(double a, double b) {
  if (a < 0 && 0 < b) return 0;
  const double small = std::min(std::fabs(a), std::fabs(b));
  const double large = std::max(std::fabs(a), std::fabs(b));
  if (!(large <= 4 * small)) return OrderMidpoint(a, b);
  const double middle = a / 2 + b / 2;
  if (a < middle && middle < b) return middle;
  return OrderMidpoint(a, b);
}

// Progress through one step of the analysis, in thousandths of the whole.
struct TProgress {
  std::int32_t Done = 0;
  void Set(std::int32_t value) { Done = std::max(Done, std::min(value, kProgressEnd)); }
};

// Splits [lo, hi] breadth first: each piece tested, excluded or known
// pieces kept with their sign, candidate pieces split until they are
// narrower than the resolution (or hold a few doubles), lie within the
// underflow or the budget has ended. A stop of the watch ends it: what was
// not tested then is a candidate with the reason Stopped.
template <class TTestOf>
TProof Prove(double lo, double hi, double resolution, std::int64_t budget, TProgress& progress,
             std::int32_t progressFrom, std::int32_t progressTo, TTestOf test) {
  TProof proof;
  struct TCandidate {
    double Lo, Hi;
    TProofReason Reason;
    bool Narrow;
  };
  std::vector<TCandidate> candidates;
  std::deque<std::pair<double, double>> queue{{lo, hi}};
  const Extended width = Extended{hi} - lo;
  // Where the enclosures do not narrow as the pieces do (dependency: an
  // expanded double root, x*x - 2.2x + 1.21), splitting would only fill
  // the budget with pieces that all stay candidates. Each of a fixed grid
  // of cells may have twice its share of the budget; what is still a
  // candidate beyond that is left undecided.
  constexpr int kCells = 1024;
  std::vector<std::int64_t> cellSplits(kCells, 0);
  const std::int64_t cellCap = std::max<std::int64_t>(256, 2 * budget / kCells);
  auto cellOf = [lo, width](double a, double b) -> int {
    if (!(width > 0) || (Extended{b} - a) * kCells > width) return -1;
    return std::clamp(static_cast<int>((Extended{a} - lo) / width * kCells), 0, kCells - 1);
  };
  Extended decided = 0;
  auto decide = [&](double a, double b) {
    decided += Extended{b} - a;
    if (width > 0) {
      progress.Set(progressFrom +
                   static_cast<std::int32_t>((progressTo - progressFrom) * (decided / width)));
    }
  };
  try {
    while (!queue.empty()) {
      const auto [a, b] = queue.front();
      const TTest t = test(a, b);
      queue.pop_front();
      if (t.Verdict != TVerdict::Candidate) {
        proof.Signed.push_back({a, b, t.Verdict == TVerdict::Known ? 0 : t.Sign});
        decide(a, b);
        continue;
      }
      const bool narrow = Extended{b} - a <= resolution || DoublesBetween(a, b) <= 4;
      if (narrow || t.Underflow) {
        candidates.push_back(
            {a, b, narrow ? TProofReason::Unresolved : TProofReason::Underflow, narrow});
        decide(a, b);
        continue;
      }
      if (proof.Subdivisions >= budget) {
        proof.BudgetEnded = true;
        candidates.push_back({a, b, TProofReason::Budget, false});
        decide(a, b);
        continue;
      }
      if (const int cell = cellOf(a, b);
          cell >= 0 && ++cellSplits[static_cast<std::size_t>(cell)] > cellCap) {
        candidates.push_back({a, b, TProofReason::Unresolved, false});
        decide(a, b);
        continue;
      }
      const double m = SplitPoint(a, b);
      ++proof.Subdivisions;
      queue.emplace_back(a, m);
      queue.emplace_back(m, b);
    }
  } catch (const DrawInterrupted&) {
    proof.Stopped = true;
    for (const auto& [a, b] : queue) {
      candidates.push_back({a, b, TProofReason::Stopped, false});
    }
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const TCandidate& p, const TCandidate& q) { return p.Lo < q.Lo; });
  for (const TCandidate& c : candidates) {
    if (!proof.Clusters.empty() && c.Lo <= proof.Clusters.back().To) {
      TCluster& last = proof.Clusters.back();
      last.To = std::max(last.To, c.Hi);
      last.Narrow = last.Narrow && c.Narrow;
      if (c.Reason != TProofReason::Unresolved) last.Reason = c.Reason;
    } else {
      proof.Clusters.push_back({c.Lo, c.Hi, c.Narrow, c.Reason});
    }
  }
  // Narrow pieces in a row can make a cluster of any width: narrow is what
  // is no wider than the resolution's share of the range (the pieces beside
  // a simple zero, that dependency keeps from being excluded, are a few
  // dozen of the finest).
  for (TCluster& c : proof.Clusters) {
    c.Narrow = c.Narrow && (Extended{c.To} - c.From <= kNarrowPieces * resolution ||
                            DoublesBetween(c.From, c.To) <= 16);
  }
  std::sort(proof.Signed.begin(), proof.Signed.end(),
            [](const TSignedPiece& p, const TSignedPiece& q) { return p.Lo < q.Lo; });
  return proof;
}

// The test of a piece for a zero of the enclosed function (f, f', f'').
TTest ZeroTest(const TEnclosure& e, bool needContinuous) {
  TTest t;
  if (e.IsEmpty()) {
    t.Verdict = TVerdict::Excluded;
    t.Sign = kNowhere;
    return t;
  }
  const TInterval hull = e.Hull();
  const bool continuous = e.Decoration() == TDecoration::Continuous;
  if (!e.Contains(0) && (continuous || !needContinuous)) {
    t.Verdict = TVerdict::Excluded;
    t.Sign = hull.Lo > 0 ? 1 : (hull.Hi < 0 ? -1 : 0);
    return t;
  }
  // 0 wherever it has a value: the piece is all zeros (of the engine's
  // listed runs), or its one point of the domain is. A derivative must be
  // so throughout: one that is 0 on both sides of a kink is not 0 there.
  if (hull == TInterval::Point(0) && (continuous || !needContinuous)) {
    t.Verdict = TVerdict::Known;
    return t;
  }
  // Exactly 0 but not continuous (a derivative beside a kink) is split on
  // until the kink is a cluster of its own.
  t.Underflow =
      -kSmallestNormal <= hull.Lo && hull.Hi <= kSmallestNormal && !(hull == TInterval::Point(0));
  return t;
}

// ---- sign changes on the engine's values

// A function's sign at a point as the engine's values give it, and its size
// for the search of a touch.
struct TSignAt {
  bool Defined = false;
  int Sign = 0;
  Extended Size = 0;
};

TSignAt SignOfValue(const TPointValue& v) {
  if (!v.Defined()) return {};
  return {true, v.Y > 0 ? 1 : (v.Y < 0 ? -1 : 0), std::fabs(Extended{v.Y})};
}

// Where a function's sign changes (or is 0) between neighbouring doubles.
struct TBracket {
  double From = 0, To = 0;
  int Before = 0, After = 0;  // the signs just outside, 0 where unknown
};

// Finds the brackets of a sign function over [lo, hi] from evenly spaced
// samples: a sign change is bisected over the doubles, a run of exact
// zeros narrowed at both ends; with `touch`, where no sign changes, the
// least size is sought by golden section, which finds a zero the function
// only touches (or two close ones it dips through).
class TSignFinder {
 public:
  explicit TSignFinder(std::function<TSignAt(double)> source) : source_(std::move(source)) {}

  std::vector<TBracket> Find(double lo, double hi, int samples, bool touch) {
    std::vector<TBracket> out;
    std::vector<double> xs;
    const Extended width = Extended{hi} - lo;
    for (int i = 0; i <= samples; ++i) {
      xs.push_back(i == samples ? hi : static_cast<double>(lo + width * i / samples));
    }
    if (lo < 0 && 0 < hi) xs.push_back(0);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<TSignAt> s(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) s[i] = source_(xs[i]);
    const std::size_t n = xs.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (s[i].Defined && s[i].Sign == 0) {
        std::size_t j = i;
        while (j + 1 < n && s[j + 1].Defined && s[j + 1].Sign == 0) ++j;
        TBracket run{xs[i], xs[j], 0, 0};
        if (i > 0) ZeroEnd(xs[i - 1], s[i - 1], xs[i], run.From, run.Before);
        if (j + 1 < n) ZeroEnd(xs[j + 1], s[j + 1], xs[j], run.To, run.After);
        out.push_back(run);
        i = j;
        continue;
      }
      if (i + 1 < n && s[i].Defined && s[i + 1].Defined && s[i].Sign * s[i + 1].Sign < 0) {
        Bisect(xs[i], s[i], xs[i + 1], s[i + 1], out);
      }
    }
    if (touch && out.empty()) Touch(xs, s, out);
    return out;
  }

 private:
  // outside has a non-zero sign (or none), inside is 0: moves `end` to the
  // last double of the zeros towards outside, and `sign` to the sign just
  // beyond it.
  void ZeroEnd(double outside, TSignAt outsideSign, double inside, double& end, int& sign) {
    TOrder out = OrderOf(outside), in = OrderOf(inside);
    TSignAt outValue = outsideSign;
    while (Distance(std::min(out, in), std::max(out, in)) > 1) {
      const TOrder m = OrderMidpoint(std::min(out, in), std::max(out, in));
      const TSignAt v = source_(DoubleOf(m));
      if (v.Defined && v.Sign == 0) {
        in = m;
      } else {
        out = m;
        outValue = v;
      }
    }
    end = DoubleOf(in);
    sign = outValue.Defined ? outValue.Sign : 0;
  }

  void Bisect(double a, TSignAt sa, double b, TSignAt sb, std::vector<TBracket>& out) {
    TOrder ka = OrderOf(a), kb = OrderOf(b);
    while (Distance(ka, kb) > 1) {
      const TOrder m = OrderMidpoint(ka, kb);
      const TSignAt v = source_(DoubleOf(m));
      if (!v.Defined) return;  // a gap of the domain between them: the breaks' own
      if (v.Sign == 0) {
        TBracket run{DoubleOf(m), DoubleOf(m), sa.Sign, sb.Sign};
        ZeroEnd(DoubleOf(ka), sa, DoubleOf(m), run.From, run.Before);
        ZeroEnd(DoubleOf(kb), sb, DoubleOf(m), run.To, run.After);
        out.push_back(run);
        return;
      }
      (v.Sign == sa.Sign ? ka : kb) = m;
    }
    out.push_back({DoubleOf(ka), DoubleOf(kb), sa.Sign, sb.Sign});
  }

  // Golden section on the size between the neighbours of the least sample.
  void Touch(const std::vector<double>& xs, const std::vector<TSignAt>& s,
             std::vector<TBracket>& out) {
    std::size_t best = xs.size();
    for (std::size_t i = 0; i < xs.size(); ++i) {
      if (s[i].Defined && (best == xs.size() || s[i].Size < s[best].Size)) best = i;
    }
    if (best == xs.size()) return;
    const std::size_t left = best == 0 ? 0 : best - 1;
    const std::size_t right = std::min(best + 1, xs.size() - 1);
    auto size = [this](double x, TSignAt& v) {
      v = source_(x);
      return v.Defined ? v.Size : std::numeric_limits<Extended>::infinity();
    };
    constexpr Extended kGolden = 0.381966011250105151795L;
    Extended a = xs[left], b = xs[right];
    double bestX = xs[best];
    TSignAt bestValue = s[best];
    Extended bestSize = s[best].Size;
    for (int step = 0; step < 200 && bestSize > 0; ++step) {
      const double c = static_cast<double>(a + kGolden * (b - a));
      const double d = static_cast<double>(b - kGolden * (b - a));
      if (!(c < d)) break;
      TSignAt vc, vd;
      const Extended sc = size(c, vc), sd = size(d, vd);
      if (sc < bestSize) bestX = c, bestValue = vc, bestSize = sc;
      if (sd < bestSize) bestX = d, bestValue = vd, bestSize = sd;
      if (sc <= sd) {
        b = d;
      } else {
        a = c;
      }
    }
    if (!bestValue.Defined) return;
    const TSignAt& outer = s[best];
    if (bestValue.Sign == 0) {
      TBracket run{bestX, bestX, outer.Sign, outer.Sign};
      if (xs[left] < bestX) ZeroEnd(xs[left], s[left], bestX, run.From, run.Before);
      if (bestX < xs[right]) ZeroEnd(xs[right], s[right], bestX, run.To, run.After);
      out.push_back(run);
    } else if (bestValue.Sign * outer.Sign < 0) {
      // Dipped through: a sign change on each side of the least point.
      for (const std::size_t side : {left, right}) {
        if (s[side].Defined && s[side].Sign * bestValue.Sign < 0) {
          if (xs[side] < bestX) {
            Bisect(xs[side], s[side], bestX, bestValue, out);
          } else {
            Bisect(bestX, bestValue, xs[side], s[side], out);
          }
        }
      }
    }
  }

  std::function<TSignAt(double)> source_;
};

// ---- the analysis

// Where a kind's finding lies.
bool Overlaps(double from, double to, double x, double xTo) { return x <= to && xTo >= from; }

class TCompleteAnalysis {
 public:
  TCompleteAnalysis(const TAnalysisRequest& request, TSamplingWatch& watch, TAnalysis& result)
      : request_(request), watch_(watch), result_(result) {}

  void Run(bool intersectionsOnly) {
    intersectionsOnly_ = intersectionsOnly;
    lo_ = std::min(request_.XFrom, request_.XTo);
    hi_ = std::max(request_.XFrom, request_.XTo);
    watch_.Begin(progress_.Done, kProgressEnd);
    struct TEnd {
      TSamplingWatch& watch;
      ~TEnd() { watch.End(); }
    } end{watch_};
    result_ = AnalyzeCurve(request_, watch_);
    progress_.Set(kProgressScan);
    result_.Proof.Done = true;
    result_.Proof.Budget = request_.ProofSubdivisions;
    if (!result_.Message.empty() || !std::isfinite(lo_) || !std::isfinite(hi_)) return;
    if (intersectionsOnly_) {
      std::erase_if(result_.Findings,
                    [](const TFinding& p) { return p.Kind != TFindingKind::Intersection; });
    }
    if (result_.Cancelled) {
      StopAll();
      return;
    }
    f_ = std::make_unique<TProgramCurve>(watch_, request_.Parameters);
    if (request_.Program) {
      f_->SetProgram(*request_.Program);
    } else {
      f_->Compile(request_.Expression);
    }
    resolution_ = std::max(static_cast<double>((Extended{hi_} - lo_) * kResolutionShare),
                           std::numeric_limits<double>::denorm_min());
    result_.Proof.Resolution = kNarrowPieces * resolution_;
    const std::size_t kinds = intersectionsOnly_ ? OtherCount() : 4 + OtherCount();
    share_ =
        request_.ProofSubdivisions / static_cast<std::int64_t>(std::max<std::size_t>(1, kinds));
    try {
      if (!f_->OnIntervals()) {
        // The scan's own mending needs no enclosures; the proofs do.
        Unproved(TProofReason::NotOnIntervals);
        if (!intersectionsOnly_) MendScan();
      } else if (intersectionsOnly_) {
        ProveIntersections(kProgressScan, kProgressEnd);
      } else {
        MendScan();
        ProveBreaks(kProgressScan, 300);
        ProveZeros(300, 500);
        ProveExtrema(500, 650);
        ProveInflections(650, 750);
        ProveIntersections(750, 880);
        if (stopped_) throw DrawInterrupted();
        FindAsymptotes(*f_, result_.Features);
        Area();
      }
      progress_.Set(kProgressEnd);
    } catch (const DrawInterrupted&) {
      stopped_ = true;
    }
    if (stopped_) {
      result_.Cancelled = true;
      result_.Area.Refusal = kAreaRefusedCancelled;
      StopAll();
    }
    Tidy();
  }

 private:
  // The other curves: their programs when given, else their texts.
  std::size_t OtherCount() const {
    return request_.OtherPrograms.empty() ? request_.Others.size() : request_.OtherPrograms.size();
  }

  // ---- the kinds' proofs

  TKindProof& Kind(TProofKind kind, std::size_t other = 0) {
    for (TKindProof& k : result_.Proof.Kinds) {
      if (k.Kind == kind && k.Other == other) return k;
    }
    result_.Proof.Kinds.push_back({kind, other, TProofStatus::Complete, TProofReason::None});
    return result_.Proof.Kinds.back();
  }

  // Every kind not proved yet is unproved for that reason.
  void Unproved(TProofReason reason) {
    auto mark = [&](TProofKind kind, std::size_t other) {
      TKindProof& k = Kind(kind, other);
      k.Status = TProofStatus::Unproved;
      k.Reason = reason;
    };
    if (!intersectionsOnly_) {
      for (const TProofKind kind :
           {TProofKind::Zeros, TProofKind::Breaks, TProofKind::Extrema, TProofKind::Inflections}) {
        mark(kind, 0);
      }
    }
    for (std::size_t k = 0; k < OtherCount(); ++k) mark(TProofKind::Intersections, k);
  }

  // After a stop: every kind that did not end says so.
  void StopAll() {
    auto stop = [&](TProofKind kind, std::size_t other) {
      bool known = false;
      for (const TKindProof& k : result_.Proof.Kinds) {
        known = known || (k.Kind == kind && k.Other == other);
      }
      if (known) return;
      TKindProof& k = Kind(kind, other);
      k.Status = TProofStatus::Unproved;
      k.Reason = TProofReason::Stopped;
    };
    if (!intersectionsOnly_) {
      for (const TProofKind kind :
           {TProofKind::Zeros, TProofKind::Breaks, TProofKind::Extrema, TProofKind::Inflections}) {
        stop(kind, 0);
      }
    }
    for (std::size_t k = 0; k < OtherCount(); ++k) stop(TProofKind::Intersections, k);
  }

  void Undecided(TKindProof& kind, double from, double to, TProofReason reason) {
    result_.Proof.Undecided.push_back({kind.Kind, kind.Other, from, to, reason});
    kind.Status = TProofStatus::Undecided;
  }

  struct TKindRules {
    // A point of the kind listed in [from, to].
    std::function<bool(double, double)> Listed;
    // The programs are not continuous over [from, to]: a break, whose
    // neighbourhood the breaks' proof explains.
    std::function<bool(double, double)> AtBreak;
    // Searches [from, to] on the engine's values, adds what it finds and
    // says whether it found any; with `proved`, only what the enclosures
    // at points beside it prove.
    std::function<bool(double, double, int, bool)> Search;
    // The kinds that are a sign change of a derivative (extrema,
    // inflection points): adds the point of the kind in [from, to], where
    // the derivative's sign goes from `before` to the other one.
    std::function<void(double, double, int)> Across;
    // Told of each narrow cluster that Across decides.
    std::function<void(double, double)> Seen;
  };

  // The sign of the decided piece that ends at `at` (left) or begins there:
  // +1, -1, 0 for a known piece, kNowhere where f has no value; nullopt
  // where none does (an end of the range).
  static std::optional<int> SignBeside(const TProof& proof, double at, bool left) {
    auto piece = std::lower_bound(proof.Signed.begin(), proof.Signed.end(), at,
                                  [](const TSignedPiece& p, double x) { return p.Lo < x; });
    if (left) {
      if (piece == proof.Signed.begin()) return std::nullopt;
      --piece;
      return piece->Hi == at ? std::optional<int>(piece->Sign) : std::nullopt;
    }
    return piece != proof.Signed.end() && piece->Lo == at ? std::optional<int>(piece->Sign)
                                                          : std::nullopt;
  }

  // Each cluster of the proof explained, searched or left undecided.
  void Account(TKindProof& kind, const TProof& proof, const TKindRules& rules) {
    result_.Proof.Subdivisions += proof.Subdivisions;
    result_.Proof.BudgetEnded = result_.Proof.BudgetEnded || proof.BudgetEnded;
    for (const TCluster& c : proof.Clusters) {
      if (c.Reason == TProofReason::Stopped) {
        Undecided(kind, c.From, c.To, TProofReason::Stopped);
        continue;
      }
      if (!c.Narrow) {
        // Where |f| is below the doubles, the engine's zeros there are its
        // underflow (listed as such): nothing to search. A derivative's
        // values there may be all rounding (that of (x*x-1)/(x-1) is 0
        // up to it): only sign changes the enclosures prove are points.
        if (c.Reason != TProofReason::Underflow) {
          rules.Search(c.From, c.To, 64, static_cast<bool>(rules.Across));
        }
        Undecided(kind, c.From, c.To, c.Reason);
        continue;
      }
      const double from = c.From - kNarrowPieces * resolution_;
      const double to = c.To + kNarrowPieces * resolution_;
      if (rules.Listed(from, to)) continue;
      if (rules.AtBreak(c.From, c.To)) continue;
      if (rules.Across) {
        // The decided pieces on both sides prove a sign change where their
        // signs are opposite, also where the derivative does not exist (a
        // kink, a vertical tangent); any other cluster holds none that is
        // not counted with its neighbour: one sign on both sides, 0 on one
        // (a constant or straight stretch), an end of the range or of f's
        // domain (where, as at the range's own ends, none is counted).
        if (rules.Seen) rules.Seen(c.From, c.To);
        const std::optional<int> before = SignBeside(proof, c.From, true);
        const std::optional<int> after = SignBeside(proof, c.To, false);
        if (before && after && (*before == 1 || *before == -1) && *after == -*before &&
            !rules.Search(c.From, c.To, 8, false)) {
          rules.Across(c.From, c.To, *before);
        }
        continue;
      }
      if (rules.Search(c.From, c.To, 8, false)) continue;
      Undecided(kind, c.From, c.To, TProofReason::Unresolved);
    }
    if (proof.Stopped) stopped_ = true;
  }

  bool AnyFinding(double from, double to, std::initializer_list<TFindingKind> kinds,
                  std::optional<std::size_t> other = std::nullopt) const {
    return std::any_of(result_.Findings.begin(), result_.Findings.end(), [&](const TFinding& p) {
      return std::find(kinds.begin(), kinds.end(), p.Kind) != kinds.end() &&
             (!other || p.Other == *other) && Overlaps(from, to, p.X, p.XTo);
    });
  }
  bool AnyFeature(double from, double to, std::initializer_list<TFeatureKind> kinds) const {
    return std::any_of(result_.Features.begin(), result_.Features.end(), [&](const TFeature& p) {
      return std::find(kinds.begin(), kinds.end(), p.Kind) != kinds.end() &&
             Overlaps(from, to, p.X, p.XTo);
    });
  }

  bool NotContinuous(TProgramCurve& curve, const TPostfixProgram& program, double from, double to) {
    return curve.OverWith(program, from, to).Decoration() != TDecoration::Continuous;
  }

  void ProveBreaks(std::int32_t progressFrom, std::int32_t progressTo) {
    // Far finer than the other kinds: the engine's values are followed
    // towards the break itself, which a cluster of the resolution's width
    // would hide (tan's pole would lie 1e-12 inside it, where tan is only
    // 1e12); not down to the doubles, though, which near 0 would take
    // 2^60 of them where x*x underflows in 1/(x*x).
    const TProof proof = Prove(lo_, hi_, resolution_ * 0x1p-30, share_, progress_, progressFrom,
                               progressTo, [this](double a, double b) {
                                 const TEnclosure e = f_->Over(a, b);
                                 TTest t;
                                 if (e.IsEmpty() || e.Decoration() == TDecoration::Continuous) {
                                   t.Verdict = TVerdict::Excluded;
                                   t.Sign = e.IsEmpty() ? kNowhere : 0;
                                 }
                                 return t;
                               });
    TKindProof& kind = Kind(TProofKind::Breaks);
    result_.Proof.Subdivisions += proof.Subdivisions;
    result_.Proof.BudgetEnded = result_.Proof.BudgetEnded || proof.BudgetEnded;
    const double span = static_cast<double>((Extended{hi_} - lo_) / 16);
    for (std::size_t i = 0; i < proof.Clusters.size(); ++i) {
      const TCluster& c = proof.Clusters[i];
      // A cluster that the enclosures could not narrow (exp(x) - 1 is
      // enclosed with 0 for |x| < 1e-16, so 1/(exp(x) - 1) is possibly
      // undefined there) is still classified where the engine has no value
      // in it at all: what the engine's values do towards it is the break.
      const bool inGap = !c.Narrow && c.Reason != TProofReason::Stopped &&
                         !f_->At(c.From).Defined() && !f_->At(c.To).Defined() &&
                         !f_->At(c.From / 2 + c.To / 2).Defined();
      if ((!c.Narrow && !inGap) || c.Reason == TProofReason::Stopped) {
        Undecided(kind, c.From, c.To, c.Reason);
        poleInRange_ = true;
        continue;
      }
      // Towards the break no further than halfway to its neighbours.
      double reach = span;
      if (i > 0) reach = std::min(reach, (c.From - proof.Clusters[i - 1].To) / 2);
      if (i + 1 < proof.Clusters.size()) {
        reach = std::min(reach, (proof.Clusters[i + 1].From - c.To) / 2);
      }
      TBreakOutcome outcome = ClassifyBreak(*f_, c.From, c.To, std::max(reach, 4 * resolution_));
      for (TFeature& feature : outcome.Features) result_.Features.push_back(std::move(feature));
      for (const TGap& gap : outcome.Gaps) {
        gaps_.push_back(gap);
      }
      if (outcome.Pole) poleInRange_ = true;
      if (!outcome.Explained) {
        Undecided(kind, c.From, c.To, TProofReason::Unresolved);
        poleInRange_ = true;
      }
    }
    if (proof.Stopped) stopped_ = true;
  }

  void ProveZeros(std::int32_t progressFrom, std::int32_t progressTo) {
    if (stopped_) return;
    // The engine's runs of exact zeros are listed whole: a piece in one
    // needs no proof, which dependency (abs(x)/x+1 is [-3, 0.75] over
    // [-4, -1]) could not give anyway.
    std::vector<std::pair<double, double>> runs;
    for (const TFinding& p : result_.Findings) {
      if (p.Kind == TFindingKind::ZeroInterval) runs.emplace_back(p.X, p.XTo);
    }
    const TProof proof = Prove(lo_, hi_, resolution_, share_, progress_, progressFrom, progressTo,
                               [this, &runs](double a, double b) {
                                 for (const auto& [from, to] : runs) {
                                   if (from <= a && b <= to) return TTest{TVerdict::Known};
                                 }
                                 return ZeroTest(f_->Over(a, b), false);
                               });
    DropWhereExcluded(proof, {TFindingKind::Zero, TFindingKind::ZeroInterval});
    TKindRules rules;
    rules.Listed = [this](double from, double to) {
      return AnyFinding(from, to, {TFindingKind::Zero, TFindingKind::ZeroInterval});
    };
    rules.AtBreak = [this](double from, double to) {
      return NotContinuous(*f_, f_->Program(), from, to);
    };
    rules.Search = [this](double from, double to, int samples, bool) {
      TSignFinder finder([this](double x) { return SignOfValue(f_->At(x)); });
      const std::size_t before = result_.Findings.size();
      for (const TBracket& b : finder.Find(from, to, samples, true)) AddZero(b);
      return result_.Findings.size() > before;
    };
    Account(Kind(TProofKind::Zeros), proof, rules);
  }

  // A bracket of the engine's values where f is proved not to vanish is
  // the engine's rounding (exact zeros of an underflow, a sign change of
  // rounding noise), not a zero: it is not added.
  bool NoZeroIn(double from, double to) {
    const TEnclosure e = f_->Over(from, to);
    return !e.IsEmpty() && !e.Contains(0);
  }

  // Removes the findings of those kinds that lie wholly in a piece where
  // the proof excluded them: the engine's rounding, not the function's.
  void DropWhereExcluded(const TProof& proof, std::initializer_list<TFindingKind> kinds,
                         std::optional<std::size_t> other = std::nullopt) {
    std::erase_if(result_.Findings, [&](const TFinding& p) {
      if (std::find(kinds.begin(), kinds.end(), p.Kind) == kinds.end()) return false;
      if (other && p.Other != *other) return false;
      auto piece = std::upper_bound(proof.Signed.begin(), proof.Signed.end(), p.X,
                                    [](double x, const TSignedPiece& q) { return x < q.Lo; });
      if (piece == proof.Signed.begin()) return false;
      --piece;
      return (piece->Sign == 1 || piece->Sign == -1) && piece->Lo <= p.X && p.XTo <= piece->Hi;
    });
  }

  void AddZero(const TBracket& b) {
    if (NoZeroIn(b.From, b.To)) return;
    const TPointValue at = f_->At(b.From), atTo = f_->At(b.To);
    const bool exact = at.Defined() && at.Y == 0;
    TFinding zero{exact && b.From < b.To ? TFindingKind::ZeroInterval : TFindingKind::Zero,
                  b.From,
                  b.To,
                  at.Y,
                  atTo.Y,
                  {},
                  0};
    if (exact) zero.YTo = 0;
    result_.Findings.push_back(zero);
  }

  // A kind without its derivative: none was given, or it could not be
  // formed, which the refusal says.
  static void NotDerived(TKindProof& kind, const TStandardMessage& refusal) {
    kind.Status = TProofStatus::Unproved;
    kind.Reason = refusal ? TProofReason::NotFormed : TProofReason::NoDerivative;
    kind.Refusal = refusal;
  }

  // f' as a curve, made once (the request has it).
  TProgramCurve& Derivative() {
    if (!fp_) {
      fp_ = std::make_unique<TProgramCurve>(watch_, request_.Parameters);
      fp_->SetProgram(*request_.Derivative);
    }
    return *fp_;
  }

  void ProveExtrema(std::int32_t progressFrom, std::int32_t progressTo) {
    if (stopped_) return;
    TKindProof& kind = Kind(TProofKind::Extrema);
    if (!request_.Derivative) {
      NotDerived(kind, request_.DerivativeRefusal);
      return;
    }
    TProgramCurve& fp = Derivative();
    if (!fp.OnIntervals()) {
      kind.Status = TProofStatus::Unproved;
      kind.Reason = TProofReason::NotOnIntervals;
      return;
    }
    // A stretch listed as constant holds every point of its own.
    std::vector<std::pair<double, double>> flats;
    for (const TFeature& feature : result_.Features) {
      if (feature.Kind == TFeatureKind::Constant) flats.emplace_back(feature.X, feature.XTo);
    }
    const TProof proof = Prove(lo_, hi_, resolution_, share_, progress_, progressFrom, progressTo,
                               [this, &fp, &flats](double a, double b) {
                                 for (const auto& [from, to] : flats) {
                                   if (from <= a && b <= to) return TTest{TVerdict::Known};
                                 }
                                 if (f_->Over(a, b).IsEmpty())
                                   return TTest{TVerdict::Excluded, kNowhere};
                                 return ZeroTest(fp.Over(a, b), true);
                               });
    // The scan's extrema on a plateau of rounding beside the true one, where
    // f' is proved not to vanish, are not extrema of f.
    DropWhereExcluded(proof, {TFindingKind::Minimum, TFindingKind::Maximum});
    TKindRules rules;
    rules.Listed = [this](double from, double to) {
      return AnyFinding(from, to, {TFindingKind::Minimum, TFindingKind::Maximum}) ||
             AnyFeature(from, to, {TFeatureKind::Constant});
    };
    rules.AtBreak = [this](double from, double to) {
      return NotContinuous(*f_, f_->Program(), from, to);
    };
    rules.Across = [this](double from, double to, int before) {
      // f rises and then falls (or the other way) across the kink: the
      // extremum is where the engine's value is best there.
      const bool maximum = before > 0;
      double bestX = from;
      std::optional<double> bestY;
      constexpr int kSamples = 32;
      const Extended width = Extended{to} - from;
      for (int i = 0; i <= kSamples; ++i) {
        const double x = i == kSamples ? to : static_cast<double>(from + width * i / kSamples);
        const TPointValue v = f_->At(x);
        if (v.Defined() && (!bestY || (maximum ? v.Y > *bestY : v.Y < *bestY))) {
          bestX = x;
          bestY = v.Y;
        }
      }
      if (!bestY) return;
      result_.Findings.push_back({maximum ? TFindingKind::Maximum : TFindingKind::Minimum,
                                  bestX,
                                  bestX,
                                  *bestY,
                                  *bestY,
                                  {},
                                  0});
    };
    rules.Search = [this, &fp](double from, double to, int samples, bool proved) {
      TSignFinder finder([&fp](double x) { return SignOfValue(fp.At(x)); });
      bool any = false;
      for (const TBracket& b : finder.Find(from, to, samples, false)) {
        if (!SignChange(fp, b, from, to, samples, proved)) continue;
        const TPointValue at = f_->At(b.From), atTo = f_->At(b.To);
        if (!at.Defined() || !atTo.Defined()) continue;
        const bool maximum = b.Before > 0;
        const bool toIsBetter = maximum ? atTo.Y > at.Y : atTo.Y < at.Y;
        const double x = toIsBetter ? b.To : b.From;
        const double y = toIsBetter ? atTo.Y : at.Y;
        result_.Findings.push_back(
            {maximum ? TFindingKind::Maximum : TFindingKind::Minimum, x, x, y, y, {}, 0});
        any = true;
      }
      return any;
    };
    Account(kind, proof, rules);
    // Where f' is 0 on a whole piece, f is constant there.
    for (const TSignedPiece& piece : proof.Signed) {
      if (piece.Sign != 0 || AnyFeature(piece.Lo, piece.Hi, {TFeatureKind::Constant})) continue;
      const TPointValue v = f_->At(piece.Lo / 2 + piece.Hi / 2);
      if (v.Defined()) {
        TFeature constant;
        constant.Kind = TFeatureKind::Constant;
        constant.X = piece.Lo;
        constant.XTo = piece.Hi;
        constant.Y = constant.YTo = v.Y;
        result_.Features.push_back(constant);
      }
    }
    result_.Proof.Monotonic = SignRuns(proof, {TFindingKind::Minimum, TFindingKind::Maximum});
  }

  void ProveInflections(std::int32_t progressFrom, std::int32_t progressTo) {
    if (stopped_) return;
    TKindProof& kind = Kind(TProofKind::Inflections);
    if (!request_.SecondDerivative) {
      NotDerived(kind, request_.SecondDerivativeRefusal);
      return;
    }
    auto second = std::make_unique<TProgramCurve>(watch_, request_.Parameters);
    second->SetProgram(*request_.SecondDerivative);
    if (!second->OnIntervals()) {
      kind.Status = TProofStatus::Unproved;
      kind.Reason = TProofReason::NotOnIntervals;
      return;
    }
    TProgramCurve& fpp = *second;
    const TProof proof = Prove(lo_, hi_, resolution_, share_, progress_, progressFrom, progressTo,
                               [this, &fpp](double a, double b) {
                                 if (f_->Over(a, b).IsEmpty())
                                   return TTest{TVerdict::Excluded, kNowhere};
                                 return ZeroTest(fpp.Over(a, b), true);
                               });
    TKindRules rules;
    rules.Listed = [this](double from, double to) {
      return AnyFeature(from, to, {TFeatureKind::Inflection, TFeatureKind::Constant});
    };
    rules.AtBreak = [this](double from, double to) {
      return NotContinuous(*f_, f_->Program(), from, to);
    };
    rules.Seen = [this](double from, double to) {
      // A kink of f (f' not continuous) ends a convex or concave stretch:
      // f' may jump either way there.
      if (request_.Derivative && Derivative().OnIntervals()) {
        TProgramCurve& fp = Derivative();
        if (NotContinuous(fp, fp.Program(), from, to)) kinks_.emplace_back(from, to);
      }
    };
    rules.Across = [this](double from, double to, int) { AddInflection(from, to); };
    rules.Search = [this, &fpp](double from, double to, int samples, bool proved) {
      TSignFinder finder([&fpp](double x) { return SignOfValue(fpp.At(x)); });
      bool any = false;
      for (const TBracket& b : finder.Find(from, to, samples, false)) {
        if (!SignChange(fpp, b, from, to, samples, proved)) continue;
        AddInflection(b.From, b.To);
        any = true;
      }
      return any;
    };
    Account(kind, proof, rules);
    result_.Proof.Convexity = SignRuns(proof, {}, kinks_);
  }

  // Whether a bracket of the engine's values of a derivative is a sign
  // change; with `proved`, one that the enclosures at points a sample's
  // step beside it (within [from, to]) prove, not rounding.
  static bool SignChange(TProgramCurve& derivative, const TBracket& b, double from, double to,
                         int samples, bool proved) {
    if (b.Before == 0 || b.After == 0 || b.Before == b.After) return false;
    if (!proved) return true;
    const double step = static_cast<double>((Extended{to} - from) / samples);
    auto provedSign = [&derivative](double x) {
      const TEnclosure e = derivative.Over(x, x);
      if (e.IsEmpty() || e.Contains(0)) return 0;
      return e.Hull().Lo > 0 ? 1 : -1;
    };
    return provedSign(std::max(from, b.From - step)) == b.Before &&
           provedSign(std::min(to, b.To + step)) == b.After;
  }

  void AddInflection(double from, double to) {
    const TPointValue at = f_->At(from), atTo = f_->At(to);
    TFeature inflection;
    inflection.Kind = TFeatureKind::Inflection;
    inflection.X = from;
    inflection.XTo = to;
    inflection.Y = at.Defined() ? at.Y : kNaN;
    inflection.YTo = atTo.Defined() ? atTo.Y : kNaN;
    result_.Features.push_back(inflection);
  }

  void ProveIntersections(std::int32_t progressFrom, std::int32_t progressTo) {
    const std::size_t count = OtherCount();
    for (std::size_t k = 0; k < count && !stopped_; ++k) {
      TKindProof& kind = Kind(TProofKind::Intersections, k);
      auto other = std::make_unique<TProgramCurve>(watch_, request_.Parameters);
      if (!request_.OtherPrograms.empty()) {
        other->SetProgram(request_.OtherPrograms[k]);
      } else if (!other->Compile(request_.Others[k]).empty()) {
        // A curve that does not compile draws nothing to meet: it has no
        // intersections, which the scan also lists none of.
        continue;
      }
      if (!other->OnIntervals()) {
        kind.Status = TProofStatus::Unproved;
        kind.Reason = TProofReason::NotOnIntervals;
        continue;
      }
      TProgramCurve& g = *other;
      const auto from =
          static_cast<std::int32_t>(progressFrom + (progressTo - progressFrom) * k / count);
      const auto to =
          static_cast<std::int32_t>(progressFrom + (progressTo - progressFrom) * (k + 1) / count);
      const TProof proof =
          Prove(lo_, hi_, resolution_, share_, progress_, from, to, [this, &g](double a, double b) {
            const TEnclosure ef = f_->Over(a, b);
            TTest t;
            if (ef.IsEmpty()) return TTest{TVerdict::Excluded, kNowhere};
            const TEnclosure eg = g.Over(a, b);
            if (eg.IsEmpty()) return TTest{TVerdict::Excluded, kNowhere};
            bool meet = false;
            TInterval all = TInterval::Empty();
            for (int i = 0; i < ef.Pieces(); ++i) {
              for (int j = 0; j < eg.Pieces(); ++j) {
                const TInterval d = IntervalDifference(ef.Piece(i), eg.Piece(j));
                meet = meet || d.Contains(0);
                all = {std::min(all.Lo, d.Lo), std::max(all.Hi, d.Hi)};
              }
            }
            if (!meet) {
              t.Verdict = TVerdict::Excluded;
              t.Sign = all.Lo > 0 ? 1 : (all.Hi < 0 ? -1 : 0);
              return t;
            }
            t.Underflow = -kSmallestNormal <= all.Lo && all.Hi <= kSmallestNormal;
            return t;
          });
      DropWhereExcluded(proof, {TFindingKind::Intersection}, k);
      TKindRules rules;
      rules.Listed = [this, k](double a, double b) {
        return AnyFinding(a, b, {TFindingKind::Intersection}, k);
      };
      rules.AtBreak = [this, &g](double a, double b) {
        return NotContinuous(*f_, f_->Program(), a, b) || NotContinuous(g, g.Program(), a, b);
      };
      rules.Search = [this, &g, k](double a, double b, int samples, bool) {
        TSignFinder finder([this, &g](double x) {
          const TPointValue v = f_->At(x), w = g.At(x);
          if (!v.Defined() || !w.Defined()) return TSignAt{};
          return TSignAt{true, v.Y > w.Y ? 1 : (v.Y < w.Y ? -1 : 0),
                         std::fabs(Extended{v.Y} - Extended{w.Y})};
        });
        bool any = false;
        for (const TBracket& bracket : finder.Find(a, b, samples, true)) {
          // Proved apart there: the order swap is the engines' rounding.
          const TEnclosure ef = f_->Over(bracket.From, bracket.To);
          const TEnclosure eg = g.Over(bracket.From, bracket.To);
          if (!ef.IsEmpty() && !eg.IsEmpty() &&
              !IntervalDifference(ef.Hull(), eg.Hull()).Contains(0)) {
            continue;
          }
          const TPointValue at = f_->At(bracket.From), atTo = f_->At(bracket.To);
          result_.Findings.push_back(
              {TFindingKind::Intersection, bracket.From, bracket.To, at.Y, atTo.Y, {}, k});
          any = true;
        }
        return any;
      };
      Account(kind, proof, rules);
    }
  }

  // The stretches of one sign of the decided pieces, joined over clusters
  // that hold no listed point of the kinds given (a touch of 0 without a
  // sign change), broken at those that do and where f has no value.
  std::vector<TSignRun> SignRuns(const TProof& proof, std::initializer_list<TFindingKind> kinds,
                                 const std::vector<std::pair<double, double>>& ends = {}) {
    std::vector<TSignRun> runs;
    for (const TSignedPiece& piece : proof.Signed) {
      if (piece.Sign == kNowhere) continue;
      if (!runs.empty() && runs.back().Sign == piece.Sign) {
        const double gapFrom = runs.back().To, gapTo = piece.Lo;
        const bool joined = gapFrom >= gapTo;
        const bool between =
            !joined && (AnyFinding(gapFrom, gapTo, kinds) ||
                        AnyFeature(gapFrom, gapTo,
                                   {TFeatureKind::Inflection, TFeatureKind::VerticalAsymptote,
                                    TFeatureKind::Hole, TFeatureKind::Jump, TFeatureKind::Break}) ||
                        Extended{gapTo} - gapFrom > kNarrowPieces * resolution_ ||
                        std::any_of(ends.begin(), ends.end(), [&](const auto& end) {
                          return Overlaps(gapFrom, gapTo, end.first, end.second);
                        }));
        if (!between) {
          runs.back().To = piece.Hi;
          continue;
        }
      }
      runs.push_back({piece.Lo, piece.Hi, piece.Sign});
    }
    return runs;
  }

  // ---- the scan's findings mended

  // The scan's points as AnalyzeCurve takes them.
  void Rescan() {
    const auto count =
        static_cast<std::int32_t>(std::clamp(std::int64_t{request_.Columns} * kScanPointsPerColumn,
                                             std::int64_t{2}, std::int64_t{1} << 22));
    scanX_.resize(static_cast<std::size_t>(count));
    scanF_.resize(scanX_.size());
    const Extended width = Extended{hi_} - lo_;
    for (std::int32_t i = 0; i < count; ++i) {
      scanX_[static_cast<std::size_t>(i)] = static_cast<double>(lo_ + width * i / (count - 1));
    }
    scanX_.back() = hi_;
    for (std::size_t i = 0; i < scanX_.size(); ++i) scanF_[i] = f_->At(scanX_[i]);
  }

  // How far the engine's value at x may lie from the function's: the width
  // of the enclosure around x, and a few units in the last place.
  double Rounding(double x, double y) {
    const TEnclosure e = f_->Over(x, x);
    const double width = e.IsEmpty() ? 0 : e.Hull().Hi - e.Hull().Lo;
    const double ulp = std::nextafter(std::fabs(y), kInfinity) - std::fabs(y);
    return (std::isfinite(width) ? width : 0) + 4 * ulp;
  }

  void MendScan() {
    Rescan();
    FlatStretches();
    if (!f_->OnIntervals()) return;
    BetterExtrema();
    ExactIntercept();
    UnderflowRuns();
    OverflowEdges();
  }

  // Extrema that stand out from their scan neighbours by no more than the
  // rounding of f are one stretch where f is constant to rounding, not
  // hundreds of minima and maxima.
  void FlatStretches() {
    std::vector<TFeature> flats;
    const std::size_t n = scanX_.size();
    for (const TFinding& p : result_.Findings) {
      if (p.Kind != TFindingKind::Minimum && p.Kind != TFindingKind::Maximum) continue;
      if (AnyFeature(p.X, p.XTo, {TFeatureKind::Constant}) ||
          std::any_of(flats.begin(), flats.end(),
                      [&p](const TFeature& c) { return Overlaps(c.X, c.XTo, p.X, p.XTo); })) {
        continue;
      }
      const auto at = static_cast<std::size_t>(std::lower_bound(scanX_.begin(), scanX_.end(), p.X) -
                                               scanX_.begin());
      if (at == 0 || at >= n) continue;
      const std::size_t before = at - 1, after = std::min(at + 1, n - 1);
      if (!scanF_[before].Defined() || !scanF_[after].Defined()) continue;
      const double rise =
          std::max(std::fabs(scanF_[before].Y - p.Y), std::fabs(scanF_[after].Y - p.Y));
      const double rounding =
          f_->OnIntervals() ? Rounding(p.X, p.Y) + Rounding(scanX_[before], scanF_[before].Y) +
                                  Rounding(scanX_[after], scanF_[after].Y)
                            : 8 * (std::nextafter(std::fabs(p.Y), kInfinity) - std::fabs(p.Y));
      if (!(rise <= rounding)) continue;
      // The stretch: the scan points on both sides within the rounding of
      // the value, then its ends narrowed on the doubles.
      const double c = p.Y;
      auto within = [c, rounding](const TPointValue& v) {
        return v.Defined() && std::fabs(v.Y - c) <= rounding;
      };
      std::size_t first = before, last = after;
      while (first > 0 && within(scanF_[first - 1])) --first;
      while (last + 1 < n && within(scanF_[last + 1])) ++last;
      if (!within(scanF_[first]) || !within(scanF_[last])) continue;
      double from = scanX_[first], to = scanX_[last];
      if (first > 0) from = Narrow(scanX_[first - 1], scanX_[first], within);
      if (last + 1 < n) to = Narrow(scanX_[last + 1], scanX_[last], within);
      TFeature flat;
      flat.Kind = TFeatureKind::Constant;
      flat.X = from;
      flat.XTo = to;
      flat.Y = flat.YTo = c;
      flat.Within = rounding;
      flats.push_back(flat);
    }
    for (const TFeature& flat : flats) {
      std::erase_if(result_.Findings, [&flat](const TFinding& p) {
        return (p.Kind == TFindingKind::Minimum || p.Kind == TFindingKind::Maximum) &&
               Overlaps(flat.X, flat.XTo, p.X, p.XTo);
      });
      result_.Features.push_back(flat);
    }
  }

  // outside does not satisfy `inside`, in does: the last double of in's
  // side that does.
  template <class TInside>
  double Narrow(double outside, double in, TInside inside) {
    TOrder out = OrderOf(outside), at = OrderOf(in);
    while (Distance(std::min(out, at), std::max(out, at)) > 1) {
      const TOrder m = OrderMidpoint(std::min(out, at), std::max(out, at));
      (inside(f_->At(DoubleOf(m))) ? at : out) = m;
    }
    return DoubleOf(at);
  }

  // The scan's golden section runs over the doubles, whose halfway point
  // near 0 is 1e-154: a minimum of tiny x (at -5e-10) is lost on the
  // plateau of rounding there. Each extremum is sought again between its
  // scan neighbours by golden section over x itself, and moved where the
  // engine gives a better value.
  void BetterExtrema() {
    const double spacing = result_.Spacing;
    for (TFinding& p : result_.Findings) {
      if (p.Kind != TFindingKind::Minimum && p.Kind != TFindingKind::Maximum) continue;
      const bool maximum = p.Kind == TFindingKind::Maximum;
      auto better = [maximum](double y, double than) { return maximum ? y > than : y < than; };
      Extended a = std::max(lo_, p.X - spacing), b = std::min(hi_, p.XTo + spacing);
      double bestX = p.X, bestY = p.Y;
      constexpr Extended kGolden = 0.381966011250105151795L;
      for (int step = 0; step < 200; ++step) {
        const double c = static_cast<double>(a + kGolden * (b - a));
        const double d = static_cast<double>(b - kGolden * (b - a));
        if (!(c < d)) break;
        const TPointValue vc = f_->At(c), vd = f_->At(d);
        if (!vc.Defined() || !vd.Defined()) break;
        if (better(vc.Y, bestY)) bestX = c, bestY = vc.Y;
        if (better(vd.Y, bestY)) bestX = d, bestY = vd.Y;
        if (better(vc.Y, vd.Y) || vc.Y == vd.Y) {
          b = d;
        } else {
          a = c;
        }
      }
      if (!better(bestY, p.Y)) continue;
      // The run of doubles with exactly that value.
      auto same = [bestY](const TPointValue& v) { return v.Defined() && v.Y == bestY; };
      const double left = std::max(lo_, bestX - spacing), right = std::min(hi_, bestX + spacing);
      p.X = same(f_->At(left)) ? left : Narrow(left, bestX, same);
      p.XTo = same(f_->At(right)) ? right : Narrow(right, bestX, same);
      p.Y = p.YTo = bestY;
    }
  }

  // A y-intercept of exactly 0 is a zero, whatever the scan saw around it.
  void ExactIntercept() {
    for (const TFinding& p : result_.Findings) {
      if (p.Kind == TFindingKind::YIntercept && p.Y == 0 &&
          !AnyFinding(0, 0, {TFindingKind::Zero, TFindingKind::ZeroInterval})) {
        result_.Findings.push_back({TFindingKind::Zero, 0, 0, 0, 0, {}, 0});
        return;
      }
    }
  }

  // A run of exact zeros where the function is not proved 0 but tiny is
  // the engine's underflow: it is said so, and only a true zero in it (0
  // where f(0) is proved 0) stays a zero.
  void UnderflowRuns() {
    std::vector<TFinding> zeros;
    for (auto p = result_.Findings.begin(); p != result_.Findings.end();) {
      if (p->Kind != TFindingKind::ZeroInterval) {
        ++p;
        continue;
      }
      // Split at 0, where x*x over [-a, a] would be [-a^2, a^2].
      double bound = 0;
      bool zero = true, empty = true;
      const bool across = p->X < 0 && 0 < p->XTo;
      for (const auto& [from, to] :
           {std::pair{p->X, across ? 0.0 : p->XTo}, std::pair{across ? 0.0 : p->XTo, p->XTo}}) {
        if (!(from < to) && !(from == to && from == p->X)) continue;
        const TEnclosure e = f_->Over(from, to);
        if (e.IsEmpty()) continue;
        empty = false;
        const TInterval hull = e.Hull();
        zero = zero && hull == TInterval::Point(0);
        bound = std::max({bound, std::fabs(hull.Lo), std::fabs(hull.Hi)});
      }
      if (empty || zero || !(bound <= kSmallestNormal)) {
        ++p;
        continue;
      }
      TFeature underflow;
      underflow.Kind = TFeatureKind::Underflow;
      underflow.X = p->X;
      underflow.XTo = p->XTo;
      underflow.Y = underflow.YTo = 0;
      underflow.Within = bound;
      result_.Features.push_back(underflow);
      if (p->X <= 0 && 0 <= p->XTo && f_->Over(0, 0).Hull() == TInterval::Point(0)) {
        zeros.push_back({TFindingKind::Zero, 0, 0, 0, 0, {}, 0});
      }
      p = result_.Findings.erase(p);
    }
    result_.Findings.insert(result_.Findings.end(), zeros.begin(), zeros.end());
  }

  static bool IsFaultText(const std::string& text) {
    for (const TFaultKind kind :
         {TFaultKind::Overflow, TFaultKind::ZeroDivide, TFaultKind::InvalidOperation}) {
      if (text == std::string(FaultText(kind)) + ".") return true;
    }
    return false;
  }

  // Where the engine faults but the function is proved finite, its
  // intermediate values left the double range (exp(-200x) of a logistic
  // curve): no edge of the domain, but a stretch of the engine's overflow,
  // which the area steps through on the enclosures.
  void OverflowEdges() {
    std::vector<TFinding>& findings = result_.Findings;
    std::sort(findings.begin(), findings.end(),
              [](const TFinding& p, const TFinding& q) { return p.X < q.X; });
    std::vector<std::size_t> drop;
    for (std::size_t i = 0; i < findings.size(); ++i) {
      const TFinding& p = findings[i];
      if (p.Kind != TFindingKind::DefinedFrom || !IsFaultText(p.Text)) continue;
      // The fault's stretch: from the previous edge into it (or the range's
      // left end) to this one's X.
      std::optional<std::size_t> opening;
      for (std::size_t j = i; j-- > 0;) {
        if (findings[j].Kind == TFindingKind::UndefinedFrom) {
          if (findings[j].Text == p.Text) opening = j;
          break;
        }
        if (findings[j].Kind == TFindingKind::DefinedFrom) break;
      }
      const double from = opening ? findings[*opening].XTo : lo_;
      OverflowStretch(from, p.X, opening, i, drop);
    }
    for (std::size_t i = 0; i < findings.size(); ++i) {
      const TFinding& p = findings[i];
      if (p.Kind != TFindingKind::UndefinedFrom || !IsFaultText(p.Text)) continue;
      bool closed = false;
      for (std::size_t j = i + 1; j < findings.size(); ++j) {
        if (findings[j].Kind == TFindingKind::DefinedFrom) {
          closed = true;
          break;
        }
        if (findings[j].Kind == TFindingKind::UndefinedFrom) break;
      }
      if (!closed) OverflowStretch(p.XTo, hi_, i, std::nullopt, drop);
    }
    std::sort(drop.begin(), drop.end());
    drop.erase(std::unique(drop.begin(), drop.end()), drop.end());
    for (std::size_t k = drop.size(); k-- > 0;) {
      findings.erase(findings.begin() + static_cast<std::ptrdiff_t>(drop[k]));
    }
  }

  void OverflowStretch(double from, double to, std::optional<std::size_t> opening,
                       std::optional<std::size_t> closing, std::vector<std::size_t>& drop) {
    if (!(from <= to)) return;
    const TEnclosure e = f_->Over(from, to);
    if (e.IsEmpty() || e.Decoration() < TDecoration::Defined) return;
    const TInterval hull = e.Hull();
    if (!std::isfinite(hull.Lo) || !std::isfinite(hull.Hi)) return;
    TFeature overflow;
    overflow.Kind = TFeatureKind::Overflow;
    overflow.X = from;
    overflow.XTo = to;
    overflow.Y = hull.Lo;
    overflow.YTo = hull.Hi;
    result_.Features.push_back(overflow);
    if (opening) drop.push_back(*opening);
    if (closing) drop.push_back(*closing);
  }

  // ---- the area

  void Area() {
    TArea& area = result_.Area;
    area = {};
    area.From = request_.XFrom;
    area.To = request_.XTo;
    auto has = [this](TFindingKind kind) {
      return std::any_of(result_.Findings.begin(), result_.Findings.end(),
                         [kind](const TFinding& p) { return p.Kind == kind; });
    };
    bool fault = false, edge = false;
    for (const TFinding& p : result_.Findings) {
      if (p.Kind != TFindingKind::DefinedFrom && p.Kind != TFindingKind::UndefinedFrom) continue;
      // The engine's edges at a hole or a jump are the gap the area steps
      // over.
      if (std::any_of(gaps_.begin(), gaps_.end(),
                      [&p](const TGap& g) { return g.From <= p.X && p.XTo <= g.To; })) {
        continue;
      }
      (IsFaultText(p.Text) ? fault : edge) = true;
    }
    if (poleInRange_ ||
        AnyFeature(lo_, hi_, {TFeatureKind::VerticalAsymptote, TFeatureKind::Break})) {
      area.Refusal = QT_TRANSLATE_NOOP("TAnalysis", "pole or undecided break in the interval");
    } else if (has(TFindingKind::Pole)) {
      area.Refusal = QT_TRANSLATE_NOOP("TAnalysis", "pole or jump in the interval");
    } else if (fault) {
      area.Refusal = QT_TRANSLATE_NOOP("TAnalysis", "fault in the interval");
    } else if (edge) {
      area.Refusal = QT_TRANSLATE_NOOP("TAnalysis", "edge of the domain in the interval");
    }
    if (!area.Refusal.empty() || lo_ == hi_) return;
    // A zero's or an extremum's bracket is a point for the area: one split
    // in it, not a sliver of a piece between its ends. A run of zeros is
    // split at both ends: f may have a kink at each.
    std::vector<double> splits;
    for (const TFinding& p : result_.Findings) {
      if (p.Kind == TFindingKind::Zero || p.Kind == TFindingKind::Minimum ||
          p.Kind == TFindingKind::Maximum) {
        splits.push_back(p.X / 2 + p.XTo / 2);
      } else if (p.Kind == TFindingKind::ZeroInterval) {
        splits.push_back(p.X);
        splits.push_back(p.XTo);
      }
    }
    for (const TFeature& feature : result_.Features) {
      if (feature.Kind == TFeatureKind::Constant || feature.Kind == TFeatureKind::Overflow ||
          feature.Kind == TFeatureKind::Underflow || feature.Kind == TFeatureKind::Inflection) {
        splits.push_back(feature.X);
        splits.push_back(feature.XTo);
      }
    }
    std::erase_if(splits, [this](double x) { return !(lo_ < x && x < hi_); });
    std::sort(splits.begin(), splits.end());
    splits.erase(std::unique(splits.begin(), splits.end()), splits.end());
    ComputeArea(*f_, lo_, hi_, splits, gaps_, area);
    if (area.Refusal.empty() && request_.XTo < request_.XFrom) area.Value = -area.Value;
  }

  // ---- the findings in order

  void Tidy() {
    std::vector<TFinding>& findings = result_.Findings;
    std::sort(findings.begin(), findings.end(), [](const TFinding& p, const TFinding& q) {
      if (p.X != q.X) return p.X < q.X;
      if (p.Kind != q.Kind) return p.Kind < q.Kind;
      if (p.XTo != q.XTo) return p.XTo < q.XTo;
      return p.Other < q.Other;
    });
    // Runs of exact zeros that overlap or touch are one, as are brackets
    // found twice (by the scan and by a search).
    auto exactZero = [](const TFinding& p) {
      return (p.Kind == TFindingKind::Zero || p.Kind == TFindingKind::ZeroInterval) && p.Y == 0 &&
             p.YTo == 0;
    };
    std::vector<TFinding> kept;
    std::size_t lastZero = findings.size();
    for (TFinding& p : findings) {
      if (exactZero(p)) {
        if (lastZero < kept.size() && p.X <= kept[lastZero].XTo) {
          TFinding& run = kept[lastZero];
          run.XTo = std::max(run.XTo, p.XTo);
          run.Kind = run.X == run.XTo ? TFindingKind::Zero : TFindingKind::ZeroInterval;
          continue;
        }
        lastZero = kept.size();
      } else {
        // Sorted by x: a finding found twice is among those of its x.
        bool twice = false;
        for (auto q = kept.rbegin(); q != kept.rend() && q->X == p.X && !twice; ++q) {
          twice = q->Kind == p.Kind && q->XTo == p.XTo && q->Other == p.Other;
        }
        if (twice) continue;
      }
      kept.push_back(std::move(p));
    }
    findings = std::move(kept);
    std::stable_sort(result_.Features.begin(), result_.Features.end(),
                     [](const TFeature& p, const TFeature& q) { return p.X < q.X; });
    std::stable_sort(result_.Proof.Undecided.begin(), result_.Proof.Undecided.end(),
                     [](const TUndecided& p, const TUndecided& q) {
                       if (p.Kind != q.Kind) return p.Kind < q.Kind;
                       if (p.Other != q.Other) return p.Other < q.Other;
                       return p.From < q.From;
                     });
  }

  const TAnalysisRequest& request_;
  TSamplingWatch& watch_;
  TAnalysis& result_;
  bool intersectionsOnly_ = false;
  double lo_ = 0, hi_ = 0;
  double resolution_ = 0;
  std::int64_t share_ = 0;
  TProgress progress_;
  std::unique_ptr<TProgramCurve> f_;
  std::vector<double> scanX_;
  std::vector<TPointValue> scanF_;
  std::vector<TGap> gaps_;
  std::unique_ptr<TProgramCurve> fp_;
  // Where f' is not continuous (kinks of f), seen by the inflections' proof.
  std::vector<std::pair<double, double>> kinks_;
  bool poleInRange_ = false;
  bool stopped_ = false;
};

}  // namespace

void TakeDerivatives(TAnalysisRequest& request, const TStandardProgram& first,
                     const TStandardProgram& second) {
  request.Derivative.reset();
  request.SecondDerivative.reset();
  request.DerivativeRefusal = first.Error;
  request.SecondDerivativeRefusal = second.Error;
  if (!first.Error) request.Derivative = first.Program;
  if (!second.Error) request.SecondDerivative = second.Program;
}

void DeriveForAnalysis(TAnalysisRequest& request) {
  TPostfixProgram program{};
  if (request.Program) {
    program = *request.Program;
  } else {
    std::string error;
    try {
      ToPostfix(request.Expression, error, program);
    } catch (const FloatingPointFault&) {
      return;  // a number beyond the double range: the analysis tells it
    }
    if (!error.empty()) return;
  }
  TakeDerivatives(request, DeriveProgram(program, 1), DeriveProgram(program, 2));
}

std::string CompileAsDrawn(TAnalysisRequest& request, const TDrawSettings& own,
                           const std::vector<TDrawSettings>& others) {
  const bool classic = own.Notation == TNotation::Classic &&
                       std::all_of(others.begin(), others.end(), [](const TDrawSettings& s) {
                         return s.Notation == TNotation::Classic;
                       });
  if (classic) return {};
  // The record the Draws compile on, with the parameters' values in force.
  const auto plane = std::make_unique<TBitmapPlane>(1, 1);
  const auto plot = std::make_unique<TPlotRecord>(*plane);
  SetParameters(*plot, request.Parameters);
  const auto compile = [&](const TDrawSettings& settings, TPostfixProgram& program) {
    try {
      return CompileInNotation(*plot, settings, settings.Expression, 'x', program) &&
             plot->ErrorText.empty();
    } catch (const FloatingPointFault& fault) {
      plot->ErrorText = std::string(fault.what()) + ".";
      return false;
    }
  };
  TPostfixProgram program{};
  if (!compile(own, program)) return plot->ErrorText;
  request.Program = program;
  std::vector<std::string> kept;
  request.OtherPrograms.clear();
  for (std::size_t k = 0; k < others.size() && k < request.Others.size(); ++k) {
    if (!compile(others[k], program)) continue;
    kept.push_back(request.Others[k]);
    request.OtherPrograms.push_back(program);
  }
  request.Others = std::move(kept);
  DeriveForAnalysis(request);
  return {};
}

TAnalysis AnalyzeCurveCompletely(const TAnalysisRequest& request, TSamplingWatch& watch) {
  TAnalysis result;
  TCompleteAnalysis(request, watch, result).Run(false);
  return result;
}

TAnalysis AnalyzeIntersections(const TAnalysisRequest& request, TSamplingWatch& watch) {
  TAnalysis result;
  TCompleteAnalysis(request, watch, result).Run(true);
  return result;
}

TArea IntegrateCurveCompletely(const std::string& expression, double from, double to,
                               TSamplingWatch& watch, const TParameterTexts& parameters) {
  TAnalysisRequest request;
  request.Expression = expression;
  request.XFrom = from;
  request.XTo = to;
  request.Parameters = parameters;
  return AnalyzeCurveCompletely(request, watch).Area;
}

TArea IntegrateProgramCompletely(const TPostfixProgram& program, double from, double to,
                                 TSamplingWatch& watch) {
  TAnalysisRequest request;
  request.Program = program;
  request.XFrom = from;
  request.XTo = to;
  return AnalyzeCurveCompletely(request, watch).Area;
}

// ---- the texts

const char* FeatureKindName(TFeatureKind kind) {
  switch (kind) {
    case TFeatureKind::VerticalAsymptote:
      return "vertical-asymptote";
    case TFeatureKind::Hole:
      return "hole";
    case TFeatureKind::Jump:
      return "jump";
    case TFeatureKind::Break:
      return "break";
    case TFeatureKind::Inflection:
      return "inflection";
    case TFeatureKind::Constant:
      return "constant";
    case TFeatureKind::HorizontalAsymptote:
      return "horizontal-asymptote";
    case TFeatureKind::ObliqueAsymptote:
      return "oblique-asymptote";
    case TFeatureKind::Overflow:
      return "overflow";
    case TFeatureKind::Underflow:
      return "underflow";
  }
  return "?";
}

std::string ProofKindName(const TKindProof& kind, const std::vector<std::string>& others) {
  switch (kind.Kind) {
    case TProofKind::Zeros:
      return "zeros";
    case TProofKind::Breaks:
      return "breaks";
    case TProofKind::Extrema:
      return "extrema";
    case TProofKind::Inflections:
      return "inflections";
    case TProofKind::Intersections:
      return kind.Other < others.size() ? "intersections with " + others[kind.Other]
                                        : std::string("intersections");
  }
  return "?";
}

const char* ProofReasonName(TProofReason reason) {
  switch (reason) {
    case TProofReason::None:
      return "";
    case TProofReason::Budget:
      return "the budget ended";
    case TProofReason::Stopped:
      return "stopped";
    case TProofReason::Underflow:
      return "below the double range";
    case TProofReason::Unresolved:
      return "not resolved";
    case TProofReason::NoDerivative:
      return "no derivative given";
    case TProofReason::NotOnIntervals:
      return "not on intervals";
    case TProofReason::NotFormed:
      return "no derivative formed";
  }
  return "?";
}

namespace {

std::string Number(double value) {
  return std::isnan(value) ? std::string() : SignificantText(value);
}

const char* SidesText(TSides sides) {
  switch (sides) {
    case TSides::Both:
      return "on both sides";
    case TSides::Left:
      return "on the left";
    case TSides::Right:
      return "on the right";
  }
  return "";
}

}  // namespace

std::string FeatureNote(const TFeature& feature) {
  const std::string bound = SignificantText(feature.Bound);
  const std::string within = SignificantText(feature.Within);
  switch (feature.Kind) {
    case TFeatureKind::VerticalAsymptote:
      return "|f| grows to " + bound + " at " + within + " from it " + SidesText(feature.Sides);
    case TFeatureKind::Hole:
      return "both sides tend to " + SignificantText(feature.Y) + " (within " + within + ")";
    case TFeatureKind::Jump:
      return "the left side tends to " + SignificantText(feature.Y) + ", the right side to " +
             SignificantText(feature.YTo);
    case TFeatureKind::Break:
      return "the values do not settle";
    case TFeatureKind::Inflection:
      return "f'' changes sign";
    case TFeatureKind::Constant:
      return "the values differ by at most " + within;
    case TFeatureKind::HorizontalAsymptote:
      return "f lies within " + within + " of it for |x| >= " + bound;
    case TFeatureKind::ObliqueAsymptote:
      return "y = " + SignificantText(feature.Y) + "*x + " + SignificantText(feature.YTo) +
             "; f minus it lies within " + within + " of 0 for |x| >= " + bound + ", term by term";
    case TFeatureKind::Overflow:
      return "the engine overflows; f lies in [" + SignificantText(feature.Y) + ", " +
             SignificantText(feature.YTo) + "]";
    case TFeatureKind::Underflow:
      return "the engine gives 0; |f| <= " + within;
  }
  return {};
}

TAnalysisRow FeatureRow(const TFeature& p) {
  const bool point = p.X == p.XTo;
  std::string y = Number(p.Y), yTo = Number(p.YTo);
  switch (p.Kind) {
    case TFeatureKind::Hole:
    case TFeatureKind::Constant:
    case TFeatureKind::HorizontalAsymptote:
      yTo.clear();
      break;
    case TFeatureKind::Break:
    case TFeatureKind::Underflow:
      y.clear();
      yTo.clear();
      break;
    case TFeatureKind::Inflection:
      // At a point, as a finding at a point: its one value.
      if (point) yTo.clear();
      break;
    default:
      break;
  }
  return {FeatureKindName(p.Kind),
          SignificantText(p.X),
          y,
          point ? std::string() : SignificantText(p.XTo),
          yTo,
          FeatureNote(p)};
}

TAnalysisRow FindingRow(const TFinding& p, const std::vector<std::string>& others) {
  const bool point = p.X == p.XTo;
  const bool edge = p.Kind == TFindingKind::DefinedFrom || p.Kind == TFindingKind::UndefinedFrom;
  std::string note;
  if (edge) note = p.Text;
  if (p.Kind == TFindingKind::Intersection && p.Other < others.size()) {
    note = "with " + others[p.Other];
  }
  return {FindingKindName(p.Kind),
          SignificantText(p.X),
          SignificantText(p.Y),
          point ? std::string() : SignificantText(p.XTo),
          point || edge ? std::string() : SignificantText(p.YTo),
          note};
}

std::vector<TAnalysisRow> FeatureRows(const TAnalysis& analysis) {
  std::vector<TAnalysisRow> rows;
  if (!analysis.Proof.Done) return rows;
  for (const TFeature& p : analysis.Features) rows.push_back(FeatureRow(p));
  return rows;
}

namespace {

std::string Stretches(const std::vector<TSignRun>& runs, const char* plus, const char* minus,
                      const char* zero) {
  std::string text;
  for (const TSignRun& run : runs) {
    if (!text.empty()) text += "; ";
    text += run.Sign > 0 ? plus : (run.Sign < 0 ? minus : zero);
    text += " on [" + SignificantText(run.From) + ", " + SignificantText(run.To) + "]";
  }
  return text;
}

}  // namespace

std::vector<TAnalysisRow> ProofRows(const TAnalysis& analysis,
                                    const std::vector<std::string>& others) {
  std::vector<TAnalysisRow> rows;
  const TAnalysisProof& proof = analysis.Proof;
  if (!proof.Done || !analysis.Message.empty()) return rows;
  const std::string from = SignificantText(std::min(analysis.Area.From, analysis.Area.To));
  const std::string to = SignificantText(std::max(analysis.Area.From, analysis.Area.To));
  for (const TKindProof& kind : proof.Kinds) {
    std::string note = ProofKindName(kind, others);
    std::vector<const TUndecided*> open;
    for (const TUndecided& u : proof.Undecided) {
      if (u.Kind == kind.Kind && u.Other == kind.Other) open.push_back(&u);
    }
    switch (kind.Status) {
      case TProofStatus::Complete:
        note += ": all in the range";
        break;
      case TProofStatus::Undecided:
        note += ": not decided in " + std::to_string(open.size()) +
                (open.size() == 1 ? " interval" : " intervals");
        break;
      case TProofStatus::Unproved:
        note += ": not proved, ";
        if (kind.Refusal) {
          // The engine's message as a clause: "the derivative of fa ...".
          std::string refusal = EnglishText(kind.Refusal);
          if (!refusal.empty() && refusal[0] >= 'A' && refusal[0] <= 'Z') refusal[0] += 'a' - 'A';
          note += refusal;
        } else {
          note += ProofReasonName(kind.Reason);
        }
        break;
    }
    rows.push_back({"proof", from, {}, to, {}, note});
    for (const TUndecided* u : open) {
      rows.push_back({"not-decided",
                      SignificantText(u->From),
                      {},
                      SignificantText(u->To),
                      {},
                      ProofKindName(kind, others) + ", " + ProofReasonName(u->Reason)});
    }
  }
  if (!proof.Monotonic.empty()) {
    rows.push_back({"monotonic",
                    from,
                    {},
                    to,
                    {},
                    Stretches(proof.Monotonic, "increasing", "decreasing", "constant")});
  }
  if (!proof.Convexity.empty()) {
    rows.push_back({"convexity",
                    from,
                    {},
                    to,
                    {},
                    Stretches(proof.Convexity, "convex", "concave", "straight")});
  }
  if (proof.BudgetEnded) {
    rows.push_back({"budget",
                    std::to_string(proof.Budget),
                    {},
                    {},
                    {},
                    "the budget of subdivisions ended a proof"});
  }
  return rows;
}

std::string IntersectionLines(const TAnalysis& analysis, const std::vector<std::string>& others) {
  std::string text;
  if (!analysis.Message.empty()) return text;
  auto line = [&text](const TAnalysisRow& row) {
    text += row.Kind + '\t' + row.X + '\t' + row.Y + '\t' + row.XTo + '\t' + row.YTo + '\t' +
            row.Note + '\n';
  };
  for (const TFinding& p : analysis.Findings) {
    if (p.Kind == TFindingKind::Intersection) line(FindingRow(p, others));
  }
  if (analysis.Cancelled) line({"cancelled", {}, {}, {}, {}, "stopped; more may be missing"});
  for (const TAnalysisRow& row : ProofRows(analysis, others)) line(row);
  return text;
}
