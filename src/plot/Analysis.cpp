#include "Analysis.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

#include "CompleteAnalysis.h"
#include "Expression.h"
#include "Interrupt.h"
#include "KronrodRule.h"
#include "Numeric.h"

namespace {

// ---- doubles as ordered integers
//
// Every narrowing works on the doubles themselves, not on their real
// values: a double maps to an integer that keeps their order (-0 and +0
// both to 0), so "the double halfway between" is the integer halfway
// between, and a bracket is down to two neighbouring doubles when the
// integers differ by one. A bisection then ends after at most 64 steps
// whatever the range, and never stalls on a midpoint that rounds to an end.

using TOrder = std::int64_t;

TOrder OrderOf(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto magnitude = static_cast<TOrder>(bits & 0x7FFF'FFFF'FFFF'FFFFu);
  return (bits >> 63) != 0 ? -magnitude : magnitude;
}

double DoubleOf(TOrder k) {
  return k >= 0 ? std::bit_cast<double>(static_cast<std::uint64_t>(k))
                : std::bit_cast<double>(static_cast<std::uint64_t>(-k) | 0x8000'0000'0000'0000u);
}

// How many steps from a to b (a <= b); unsigned, since it can exceed 2^63.
std::uint64_t Distance(TOrder a, TOrder b) {
  return static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

TOrder Advance(TOrder a, std::uint64_t steps) {
  return static_cast<TOrder>(static_cast<std::uint64_t>(a) + steps);
}

TOrder Midpoint(TOrder a, TOrder b) { return Advance(a, Distance(a, b) / 2); }

// ---- the texts of points without a value

// The distinct messages and fault texts met in one analysis, so that a point
// without a value is a small number and recording one allocates nothing
// after the first time that text is met.
class TTexts {
 public:
  int OfMessage(const std::string& message) {
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      if (!isFault_[i] && texts_[i] == message) return static_cast<int>(i);
    }
    return Add(message, false);
  }
  int OfFault(TFaultKind kind) {
    int& index = faults_[static_cast<std::size_t>(kind)];
    if (index < 0) index = Add(std::string(FaultText(kind)) + ".", true);
    return index;
  }
  const std::string& Text(int index) const { return texts_[static_cast<std::size_t>(index)]; }
  bool IsFault(int index) const { return isFault_[static_cast<std::size_t>(index)]; }
  bool IsFaultText(const std::string& text) const {
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      if (isFault_[i] && texts_[i] == text) return true;
    }
    return false;
  }

 private:
  int Add(const std::string& text, bool fault) {
    texts_.push_back(text);
    isFault_.push_back(fault);
    return static_cast<int>(texts_.size() - 1);
  }
  std::vector<std::string> texts_;
  std::vector<bool> isFault_;
  std::array<int, 3> faults_{-1, -1, -1};
};

// What the engine gives at a point: a value, or the index of the text that
// says why there is none.
struct TValue {
  double Y = 0;
  int Text = -1;
  bool Defined() const { return Text < 0; }
  bool IsZero() const { return Text < 0 && Y == 0; }
};

int SignOf(double y) { return y > 0 ? 1 : (y < 0 ? -1 : 0); }

// One curve, compiled once and evaluated as a Draw samples it. Every
// evaluation polls the watch first, so the scan, each narrowing step and the
// quadrature can all be stopped.
class TCurve {
 public:
  TCurve(TSamplingWatch& watch, TTexts& texts, const TParameterTexts& parameters)
      : watch_(watch), texts_(texts) {
    SetParameters(plot_, parameters);
  }

  // Compiles the expression; returns the message that refuses it (empty when
  // it compiled into a program that runs).
  std::string Compile(const std::string& expression) {
    plot_.Postfix = {};
    try {
      plot_.ToPostfix(expression, plot_.ErrorText, plot_.Postfix);
    } catch (const FloatingPointFault& fault) {
      return std::string(fault.what()) + ".";  // a number beyond the double range
    }
    return plot_.ErrorText;
  }
  // Takes a program compiled before.
  void SetProgram(const TPostfixProgram& program) {
    plot_.Postfix = program;
    plot_.ErrorText.clear();
  }

  TValue At(double x) {
    watch_.Poll();
    plot_.ErrorText.clear();
    double y = 0;
    try {
      y = SampleAt(plot_, x);
    } catch (const FloatingPointFault& fault) {
      return {0, texts_.OfFault(fault.Kind())};
    }
    if (!plot_.ErrorText.empty()) return {0, texts_.OfMessage(plot_.ErrorText)};
    return {y, -1};
  }
  TValue At(TOrder k) { return At(DoubleOf(k)); }

  const TTexts& Texts() const { return texts_; }

 private:
  TSamplingWatch& watch_;
  TTexts& texts_;
  // A plane is needed for a record; the analysis draws nothing on it.
  TBitmapPlane plane_{1, 1};
  TPlotRecord plot_{plane_};
};

// A point looked at: where (as an ordered integer) and what f gave there.
struct TProbe {
  TOrder K = 0;
  TValue F;
  double X() const { return DoubleOf(K); }
};

// Narrows lo < hi, where `same(lo.F)` holds and `same(hi.F)` does not, to two
// neighbouring doubles with that property.
template <class TSame>
void NarrowSplit(TCurve& f, TProbe& lo, TProbe& hi, TSame same) {
  while (Distance(lo.K, hi.K) > 1) {
    TProbe mid{Midpoint(lo.K, hi.K), {}};
    mid.F = f.At(mid.K);
    (same(mid.F) ? lo : hi) = mid;
  }
}

// ---- the scan and what is found from it

struct TScan {
  std::vector<double> X;
  std::vector<TValue> F;
};

constexpr std::int64_t kMaxScanPoints = std::int64_t{1} << 22;

std::int32_t ScanPointCount(int columns) {
  return static_cast<std::int32_t>(
      std::clamp(std::int64_t{columns} * kScanPointsPerColumn, std::int64_t{2}, kMaxScanPoints));
}

// The scan points: evenly spaced from lo to hi, both ends included, each
// placed in the extended type and stored once.
std::vector<double> ScanXs(double lo, double hi, std::int32_t count) {
  std::vector<double> xs(static_cast<std::size_t>(count));
  const Extended width = Extended{hi} - lo;
  for (std::int32_t i = 0; i < count; ++i) {
    xs[static_cast<std::size_t>(i)] = static_cast<double>(lo + width * i / (count - 1));
  }
  xs.back() = hi;
  return xs;
}

void Evaluate(TCurve& f, const std::vector<double>& xs, std::vector<TValue>& out) {
  out.resize(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) out[i] = f.At(xs[i]);
}

// Moves of an extremum to a better neighbour after narrowing (see
// TFinder::Extremum); a bound that ragged values never reach.
constexpr int kMaxExtremumMoves = 64;

class TFinder {
 public:
  TFinder(TCurve& f, std::vector<TFinding>& findings) : f_(f), findings_(findings) {}

  // Zeros, zero intervals, poles and edges of the domain between the scan
  // points.
  void ZerosPolesEdges(const TScan& scan) {
    const std::size_t n = scan.X.size();
    for (std::size_t i = 0; i < n; ++i) {
      const TProbe here{OrderOf(scan.X[i]), scan.F[i]};
      // A run of scan points where f is exactly 0: one zero (interval),
      // its ends narrowed towards the neighbouring scan points.
      if (here.F.IsZero() && (i == 0 || !scan.F[i - 1].IsZero())) {
        std::size_t j = i;
        while (j + 1 < n && scan.F[j + 1].IsZero()) ++j;
        TProbe left = here;
        if (i > 0) {
          TProbe outside{OrderOf(scan.X[i - 1]), scan.F[i - 1]};
          NarrowSplit(f_, outside, left, [](const TValue& v) { return !v.IsZero(); });
        }
        TProbe right{OrderOf(scan.X[j]), scan.F[j]};
        if (j + 1 < n) {
          TProbe outside{OrderOf(scan.X[j + 1]), scan.F[j + 1]};
          NarrowSplit(f_, right, outside, [](const TValue& v) { return v.IsZero(); });
        }
        AddZeroRun(left.K, right.K);
      }
      if (i + 1 == n) break;
      const TProbe next{OrderOf(scan.X[i + 1]), scan.F[i + 1]};
      if (here.F.Defined() != next.F.Defined()) {
        Edge(here, next);
      } else if (here.F.Defined() && SignOf(here.F.Y) * SignOf(next.F.Y) < 0) {
        SignChange(here, next);
      }
    }
  }

  // Local minima and maxima inside the range: a scan point (or a run of
  // equal ones) whose defined neighbours on both sides are both higher, or
  // both lower. The ends of the range are not extrema of the curve, only of
  // the window, and are not reported.
  void Extrema(const TScan& scan) {
    const std::size_t n = scan.X.size();
    std::size_t i = 1;
    while (i + 1 < n) {
      const TValue& v = scan.F[i];
      std::size_t j = i;
      if (!v.Defined()) {
        ++i;
        continue;
      }
      while (j + 1 < n && scan.F[j + 1].Defined() && scan.F[j + 1].Y == v.Y) ++j;
      const TValue& before = scan.F[i - 1];
      if (j + 1 < n && before.Defined() && scan.F[j + 1].Defined()) {
        const double y0 = before.Y, y1 = scan.F[j + 1].Y;
        if ((y0 > v.Y && y1 > v.Y) || (y0 < v.Y && y1 < v.Y)) {
          const bool maximum = y0 < v.Y;
          const std::size_t c = i + (j - i) / 2;
          Extremum({OrderOf(scan.X[i - 1]), before}, {OrderOf(scan.X[c]), scan.F[c]},
                   {OrderOf(scan.X[j + 1]), scan.F[j + 1]}, maximum);
        }
      }
      i = j + 1;
    }
  }

  // Where f and g swap order between scan points, or are equal at one.
  void Intersections(const TScan& scan, const std::vector<TValue>& g, TCurve& gCurve,
                     std::size_t other) {
    const std::size_t n = scan.X.size();
    auto order = [](const TValue& a, const TValue& b) {
      return a.Y > b.Y ? 1 : (a.Y < b.Y ? -1 : 0);
    };
    auto both = [](const TValue& a, const TValue& b) { return a.Defined() && b.Defined(); };
    for (std::size_t i = 0; i < n; ++i) {
      if (!both(scan.F[i], g[i])) continue;
      const int here = order(scan.F[i], g[i]);
      if (here == 0) {
        // Equal at a lone scan point: they meet there. Equal at two scan
        // points in a row: the curves run together, which is no meeting
        // point of theirs.
        const bool equalBefore =
            i > 0 && both(scan.F[i - 1], g[i - 1]) && order(scan.F[i - 1], g[i - 1]) == 0;
        const bool equalAfter =
            i + 1 < n && both(scan.F[i + 1], g[i + 1]) && order(scan.F[i + 1], g[i + 1]) == 0;
        if (!equalBefore && !equalAfter) {
          findings_.push_back({TFindingKind::Intersection,
                               scan.X[i],
                               scan.X[i],
                               scan.F[i].Y,
                               scan.F[i].Y,
                               {},
                               other});
        }
        continue;
      }
      if (i + 1 == n || !both(scan.F[i + 1], g[i + 1])) continue;
      if (here * order(scan.F[i + 1], g[i + 1]) >= 0) continue;
      // Bisect on the order of the two values. The gap between them is only
      // used to tell a meeting point (the gap shrank) from a pole or jump of
      // one curve that passes the other (it did not).
      auto gap = [](const TValue& a, const TValue& b) {
        return std::fabs(Extended{a.Y} - Extended{b.Y});
      };
      TOrder a = OrderOf(scan.X[i]), b = OrderOf(scan.X[i + 1]);
      TValue fa = scan.F[i], ga = g[i], fb = scan.F[i + 1], gb = g[i + 1];
      const Extended startGap = std::max(gap(fa, ga), gap(fb, gb));
      bool met = false;
      while (Distance(a, b) > 1) {
        const TOrder m = Midpoint(a, b);
        const TValue fm = f_.At(m), gm = gCurve.At(m);
        if (!both(fm, gm)) break;  // a gap in a domain: the curves' own findings
        const int o = order(fm, gm);
        if (o == 0) {
          findings_.push_back(
              {TFindingKind::Intersection, DoubleOf(m), DoubleOf(m), fm.Y, fm.Y, {}, other});
          met = true;
          break;
        }
        if (o == here) {
          a = m, fa = fm, ga = gm;
        } else {
          b = m, fb = fm, gb = gm;
        }
      }
      if (!met && Distance(a, b) == 1 && std::max(gap(fa, ga), gap(fb, gb)) < startGap) {
        findings_.push_back(
            {TFindingKind::Intersection, DoubleOf(a), DoubleOf(b), fa.Y, fb.Y, {}, other});
      }
    }
  }

 private:
  void AddZeroRun(TOrder from, TOrder to) {
    const double x = DoubleOf(from), xTo = DoubleOf(to);
    findings_.push_back(
        {from == to ? TFindingKind::Zero : TFindingKind::ZeroInterval, x, xTo, 0, 0, {}, 0});
  }

  // f is exactly 0 at m, which lies between lo and hi: the run of zeros
  // around m, as far as it goes within lo .. hi.
  void ZeroRunAround(TProbe m, TProbe lo, TProbe hi) {
    TProbe left = m, right = m;
    if (lo.F.IsZero()) {
      left = lo;
    } else {
      NarrowSplit(f_, lo, left, [](const TValue& v) { return !v.IsZero(); });
    }
    if (hi.F.IsZero()) {
      right = hi;
    } else {
      NarrowSplit(f_, right, hi, [](const TValue& v) { return v.IsZero(); });
    }
    AddZeroRun(left.K, right.K);
  }

  // One side of lo < hi has a value, the other none: the edge of the domain
  // between two neighbouring doubles. Where the value there is exactly 0
  // (the root of 16 - x*x at 4), that is a zero of the curve too.
  void Edge(TProbe lo, TProbe hi) {
    const TProbe outerLo = lo, outerHi = hi;
    const bool definedLo = lo.F.Defined();
    NarrowSplit(f_, lo, hi, [definedLo](const TValue& v) { return v.Defined() == definedLo; });
    if (definedLo) {
      findings_.push_back(
          {TFindingKind::UndefinedFrom, lo.X(), hi.X(), lo.F.Y, 0, f_.Texts().Text(hi.F.Text), 0});
      if (lo.F.IsZero()) ZeroRunAround(lo, outerLo, hi);
    } else {
      findings_.push_back(
          {TFindingKind::DefinedFrom, lo.X(), hi.X(), hi.F.Y, 0, f_.Texts().Text(lo.F.Text), 0});
      if (hi.F.IsZero()) ZeroRunAround(hi, lo, outerHi);
    }
  }

  // f has values of opposite signs at lo < hi: bisect to two neighbouring
  // doubles, unless a midpoint is exactly 0 (a zero there) or has no value
  // (a gap in the domain, whose two edges are narrowed instead: the engine
  // refuses 1/x for |x| < 1e-15, and tan within 1e-15 of pi/2).
  void SignChange(TProbe lo, TProbe hi) {
    const double start = std::max(std::fabs(lo.F.Y), std::fabs(hi.F.Y));
    const int signLo = SignOf(lo.F.Y);
    while (Distance(lo.K, hi.K) > 1) {
      TProbe mid{Midpoint(lo.K, hi.K), {}};
      mid.F = f_.At(mid.K);
      if (!mid.F.Defined()) {
        Edge(lo, mid);
        Edge(mid, hi);
        return;
      }
      if (mid.F.Y == 0) {
        ZeroRunAround(mid, lo, hi);
        return;
      }
      (SignOf(mid.F.Y) == signLo ? lo : hi) = mid;
    }
    // Near a zero |f| shrinks as the bracket narrows; near a pole or a jump
    // it does not.
    const double end = std::max(std::fabs(lo.F.Y), std::fabs(hi.F.Y));
    const TFindingKind kind = end < start ? TFindingKind::Zero : TFindingKind::Pole;
    findings_.push_back({kind, lo.X(), hi.X(), lo.F.Y, hi.F.Y, {}, 0});
  }

  // a < c < b with f(c) below (or, for a maximum, above) f(a) and f(b):
  // golden-section narrowing on the doubles until a, c and b are
  // neighbours, then the run of doubles around c with exactly f(c).
  void Extremum(TProbe a, TProbe c, TProbe b, bool maximum) {
    // The key is lower where f is better; a point without a value is worst.
    auto key = [maximum](const TValue& v) {
      if (!v.Defined()) return std::numeric_limits<double>::infinity();
      return maximum ? -v.Y : v.Y;
    };
    const TProbe outerA = a, outerB = b;
    while (Distance(a.K, b.K) > 2) {
      const std::uint64_t left = Distance(a.K, c.K), right = Distance(c.K, b.K);
      const bool toRight = right >= left;
      const std::uint64_t side = toRight ? right : left;
      // 0.381966 of the larger side, at least one double and short of its end.
      auto step = static_cast<std::uint64_t>(static_cast<double>(side) * 0.3819660112501051);
      step = std::clamp<std::uint64_t>(step, 1, side - 1);
      TProbe d{toRight ? Advance(c.K, step) : Advance(c.K, 0 - step), {}};
      d.F = f_.At(d.K);
      if (key(d.F) < key(c.F)) {
        (toRight ? a : b) = c;
        c = d;
      } else {
        (toRight ? b : a) = d;
      }
    }
    // Next to a point without a value, or a pole or jump, the curve only
    // breaks off: that is no minimum or maximum of it.
    if (!a.F.Defined() || !b.F.Defined()) return;
    // The run of doubles around c with exactly f(c), and the doubles just
    // outside it. Rounding makes a curve ragged near its extremum (4, 4 +
    // 1 ulp, 4, 4 - 1 ulp ... for (x-1)^2*(x+2) at -1): where a double just
    // outside is better, the search moves there and looks again, so that
    // what is reported is an extremum of the values the engine gives. Each
    // move betters the value by a rounding step, so there are few.
    TProbe left = c, right = c;
    for (int moves = 0;; ++moves) {
      const double y = c.F.Y;
      auto flat = [y](const TValue& v) { return v.Defined() && v.Y == y; };
      left = c;
      right = c;
      TProbe before{c.K - 1, f_.At(c.K - 1)}, after{c.K + 1, f_.At(c.K + 1)};
      if (flat(before.F)) {
        before = outerA;
        NarrowSplit(f_, before, left, [&flat](const TValue& v) { return !flat(v); });
      }
      if (flat(after.F)) {
        after = outerB;
        NarrowSplit(f_, right, after, flat);
      }
      if (!before.F.Defined() || !after.F.Defined()) return;
      if (moves == kMaxExtremumMoves) break;
      if (key(before.F) < key(c.F)) {
        c = before;
      } else if (key(after.F) < key(c.F)) {
        c = after;
      } else {
        break;
      }
    }
    const double y = c.F.Y;
    if (BesideBreak(left.X(), right.X())) return;
    findings_.push_back({maximum ? TFindingKind::Maximum : TFindingKind::Minimum,
                         left.X(),
                         right.X(),
                         y,
                         y,
                         {},
                         0});
    // A minimum or maximum of exactly 0 touches the axis: a zero that no sign
    // change shows.
    if (y == 0) AddZeroRun(left.K, right.K);
  }

  // Whether a pole or an edge of the domain found so far has one of its two
  // doubles right beside [from, to] or in it.
  bool BesideBreak(double from, double to) const {
    return std::any_of(findings_.begin(), findings_.end(), [from, to](const TFinding& p) {
      const bool isBreak = p.Kind == TFindingKind::Pole || p.Kind == TFindingKind::DefinedFrom ||
                           p.Kind == TFindingKind::UndefinedFrom;
      return isBreak && p.X <= to && p.XTo >= from;
    });
  }

  TCurve& f_;
  std::vector<TFinding>& findings_;
};

// Sorted by x, then by kind; exact duplicates dropped, and zeros found twice
// (by a sign change and by an extremum of 0, or by two neighbouring scan
// gaps) merged into one.
void Tidy(std::vector<TFinding>& findings) {
  auto before = [](const TFinding& p, const TFinding& q) {
    if (p.X != q.X) return p.X < q.X;
    if (p.Kind != q.Kind) return p.Kind < q.Kind;
    if (p.XTo != q.XTo) return p.XTo < q.XTo;
    return p.Other < q.Other;
  };
  // An exact zero: one double, or a run of them, where f is 0.
  auto exactZero = [](const TFinding& p) {
    return p.Kind == TFindingKind::ZeroInterval ||
           (p.Kind == TFindingKind::Zero && p.X == p.XTo && p.Y == 0);
  };
  std::sort(findings.begin(), findings.end(), before);
  std::vector<TFinding> kept;
  kept.reserve(findings.size());
  std::size_t lastZero = findings.size();  // index into kept
  for (TFinding& finding : findings) {
    if (exactZero(finding)) {
      if (lastZero < kept.size() && finding.X <= kept[lastZero].XTo) {
        TFinding& run = kept[lastZero];
        run.XTo = std::max(run.XTo, finding.XTo);
        run.Kind = run.X == run.XTo ? TFindingKind::Zero : TFindingKind::ZeroInterval;
        continue;
      }
      lastZero = kept.size();
    } else if (!kept.empty()) {
      const TFinding& last = kept.back();
      if (last.Kind == finding.Kind && last.X == finding.X && last.XTo == finding.XTo &&
          last.Other == finding.Other) {
        continue;
      }
    }
    kept.push_back(std::move(finding));
  }
  // Merging widened some runs to the right, which keeps them in order of X.
  findings = std::move(kept);
}

// ---- the area

// Subintervals the adaptive rule may make before it gives up.
constexpr std::size_t kMaxIntervals = 400;
// Wanted: the error estimate within this share of the integral of |f|.
constexpr double kRelativeTolerance = 1e-10;

struct TPiece {
  double From = 0, To = 0;
  double Value = 0, Error = 0, Absolute = 0;
};

// English, as the command line writes them; marked for the window, which
// translates them in the context "TAnalysis".
const char* const kRefusedMessage = QT_TRANSLATE_NOOP("TAnalysis", "message in the interval");
const char* const kRefusedFault = QT_TRANSLATE_NOOP("TAnalysis", "fault in the interval");
const char* const kRefusedPole = QT_TRANSLATE_NOOP("TAnalysis", "pole or jump in the interval");
const char* const kRefusedEdge =
    QT_TRANSLATE_NOOP("TAnalysis", "edge of the domain in the interval");
const char* const kRefusedConvergence = QT_TRANSLATE_NOOP("TAnalysis", "estimate did not converge");
const char* const kRefusedCancelled = kAreaRefusedCancelled;
const char* const kRefusedRange = QT_TRANSLATE_NOOP("TAnalysis", "range is not finite");
const char* const kRefusedMessageOfExpression =
    QT_TRANSLATE_NOOP("TAnalysis", "the expression has a message");

// The rule on one piece; the index of a text when f has no value at a node.
int GaussKronrod(TCurve& f, TPiece& piece) {
  const double centre = 0.5 * (piece.From + piece.To);
  const double half = 0.5 * (piece.To - piece.From);
  std::array<double, 8> below{}, above{};  // f at centre -+ half * node
  const TValue mid = f.At(centre);
  if (!mid.Defined()) return mid.Text;
  for (std::size_t j = 0; j < 7; ++j) {
    const double offset = half * kronrod::kNodes[j];
    const TValue lo = f.At(centre - offset);
    if (!lo.Defined()) return lo.Text;
    const TValue hi = f.At(centre + offset);
    if (!hi.Defined()) return hi.Text;
    below[j] = lo.Y;
    above[j] = hi.Y;
  }
  const kronrod::TSums sums = kronrod::Sums(mid.Y, below, above, half);
  piece.Value = sums.Value;
  piece.Absolute = sums.Absolute;
  piece.Error = sums.Estimate;
  return -1;
}

// Adaptive: the piece with the largest error estimate is halved until the
// estimates add up to within the tolerance. lo < hi.
void Quadrature(TCurve& f, double lo, double hi, TArea& area) {
  std::vector<TPiece> pieces;
  pieces.reserve(kMaxIntervals);
  pieces.push_back({lo, hi});
  auto refuse = [&](int text) {
    area.Refusal = f.Texts().IsFault(text) ? kRefusedFault : kRefusedMessage;
  };
  if (const int text = GaussKronrod(f, pieces[0]); text >= 0) return refuse(text);
  for (;;) {
    double value = 0, error = 0, absolute = 0;
    std::size_t worst = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      value += pieces[i].Value;
      error += pieces[i].Error;
      absolute += pieces[i].Absolute;
      if (pieces[i].Error > pieces[worst].Error) worst = i;
    }
    if (error <= kRelativeTolerance * absolute) {
      area.Value = value;
      area.ErrorEstimate = error;
      return;
    }
    const TPiece split = pieces[worst];
    const double middle = 0.5 * (split.From + split.To);
    if (pieces.size() == kMaxIntervals || !(split.From < middle && middle < split.To)) {
      area.Refusal = kRefusedConvergence;
      return;
    }
    pieces[worst] = {split.From, middle};
    pieces.push_back({middle, split.To});
    if (const int text = GaussKronrod(f, pieces[worst]); text >= 0) return refuse(text);
    if (const int text = GaussKronrod(f, pieces.back()); text >= 0) return refuse(text);
  }
}

// The area over lo .. hi of the scan, refused where the scan or its
// findings show a point without a value, a pole or an edge.
void AreaOfScan(TCurve& f, const TScan& scan, const std::vector<TFinding>& findings, TArea& area) {
  const TTexts& texts = f.Texts();
  auto has = [&findings](TFindingKind kind) {
    return std::any_of(findings.begin(), findings.end(),
                       [kind](const TFinding& p) { return p.Kind == kind; });
  };
  const bool edge = has(TFindingKind::DefinedFrom) || has(TFindingKind::UndefinedFrom);
  bool fault = std::any_of(findings.begin(), findings.end(), [&texts](const TFinding& p) {
    return !p.Text.empty() && texts.IsFaultText(p.Text);
  });
  bool message = false;
  for (const TValue& v : scan.F) {
    if (!v.Defined()) (texts.IsFault(v.Text) ? fault : message) = true;
  }
  // The most telling reason first: a pole, then a fault, then an edge.
  if (has(TFindingKind::Pole)) {
    area.Refusal = kRefusedPole;
  } else if (fault) {
    area.Refusal = kRefusedFault;
  } else if (edge) {
    area.Refusal = kRefusedEdge;
  } else if (message) {
    area.Refusal = kRefusedMessage;
  }
  if (!area.Refusal.empty()) return;
  const double lo = scan.X.front(), hi = scan.X.back();
  if (lo == hi) return;  // no width: 0
  Quadrature(f, lo, hi, area);
  if (area.Refusal.empty() && area.To < area.From) area.Value = -area.Value;
}

// A program with the wrong number of operands ("2x", "x+") is refused
// wherever it gets to its end: that is the expression's message, not a
// point of the curve without a value.
bool Malformed(const TTexts& texts, const TScan& scan) {
  return std::any_of(scan.F.begin(), scan.F.end(), [&texts](const TValue& v) {
    return !v.Defined() && texts.Text(v.Text) == msgMalformedProgram;
  });
}

}  // namespace

TAnalysis AnalyzeCurve(const TAnalysisRequest& request, TSamplingWatch& watch) {
  TAnalysis result;
  result.Area.From = request.XFrom;
  result.Area.To = request.XTo;
  const double lo = std::min(request.XFrom, request.XTo);
  const double hi = std::max(request.XFrom, request.XTo);
  result.ScanPoints = ScanPointCount(request.Columns);
  result.Spacing = static_cast<double>((Extended{hi} - lo) / (result.ScanPoints - 1));
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    result.Area.Refusal = kRefusedRange;
    return result;
  }
  TTexts texts;
  // The record is large (its point table): on the heap, not the stack of a
  // GUI thread.
  auto f = std::make_unique<TCurve>(watch, texts, request.Parameters);
  if (request.Program) {
    f->SetProgram(*request.Program);
  } else {
    result.Message = f->Compile(request.Expression);
  }
  if (!result.Message.empty()) {
    result.Area.Refusal = kRefusedMessageOfExpression;
    return result;
  }
  try {
    TScan scan;
    scan.X = ScanXs(lo, hi, result.ScanPoints);
    Evaluate(*f, scan.X, scan.F);
    if (Malformed(texts, scan)) {
      result.Message = msgMalformedProgram;
      result.Area.Refusal = kRefusedMessageOfExpression;
      return result;
    }
    TFinder finder(*f, result.Findings);
    finder.ZerosPolesEdges(scan);
    finder.Extrema(scan);
    if (lo <= 0 && 0 <= hi) {
      if (const TValue v = f->At(0.0); v.Defined()) {
        result.Findings.push_back({TFindingKind::YIntercept, 0, 0, v.Y, v.Y, {}, 0});
      }
    }
    auto g = std::make_unique<TCurve>(watch, texts, request.Parameters);
    std::vector<TValue> gs;
    const std::size_t others =
        request.OtherPrograms.empty() ? request.Others.size() : request.OtherPrograms.size();
    for (std::size_t k = 0; k < others; ++k) {
      if (request.OtherPrograms.empty()) {
        if (!g->Compile(request.Others[k]).empty()) continue;
      } else {
        g->SetProgram(request.OtherPrograms[k]);
      }
      Evaluate(*g, scan.X, gs);
      finder.Intersections(scan, gs, *g, k);
    }
    AreaOfScan(*f, scan, result.Findings, result.Area);
  } catch (const DrawInterrupted&) {
    result.Cancelled = true;
    result.Area.Refusal = kRefusedCancelled;
  }
  Tidy(result.Findings);
  return result;
}

TArea IntegrateCurve(const std::string& expression, double from, double to, TSamplingWatch& watch,
                     const TParameterTexts& parameters) {
  TArea area;
  area.From = from;
  area.To = to;
  const double lo = std::min(from, to), hi = std::max(from, to);
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    area.Refusal = kRefusedRange;
    return area;
  }
  TTexts texts;
  auto f = std::make_unique<TCurve>(watch, texts, parameters);
  if (!f->Compile(expression).empty()) {
    area.Refusal = kRefusedMessageOfExpression;
    return area;
  }
  // The same scan as an analysis of a plane's width over the interval: its
  // poles, edges and points without a value refuse the area.
  try {
    TScan scan;
    scan.X = ScanXs(lo, hi, ScanPointCount(500));
    Evaluate(*f, scan.X, scan.F);
    if (Malformed(texts, scan)) {
      area.Refusal = kRefusedMessageOfExpression;
      return area;
    }
    std::vector<TFinding> findings;
    TFinder(*f, findings).ZerosPolesEdges(scan);
    AreaOfScan(*f, scan, findings, area);
  } catch (const DrawInterrupted&) {
    area.Refusal = kRefusedCancelled;
  }
  return area;
}

const char* FindingKindName(TFindingKind kind) {
  switch (kind) {
    case TFindingKind::Zero:
      return "zero";
    case TFindingKind::ZeroInterval:
      return "zero-interval";
    case TFindingKind::Pole:
      return "pole";
    case TFindingKind::Minimum:
      return "minimum";
    case TFindingKind::Maximum:
      return "maximum";
    case TFindingKind::Intersection:
      return "intersection";
    case TFindingKind::DefinedFrom:
      return "defined-from";
    case TFindingKind::UndefinedFrom:
      return "undefined-from";
    case TFindingKind::YIntercept:
      return "y-intercept";
  }
  return "?";
}

std::string SignificantText(double value) {
  std::array<char, 40> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::general, 17);
  if (error != std::errc()) return {};
  return std::string(buffer.data(), end);
}

std::string AnalysisTable(const TAnalysis& analysis, const std::vector<std::string>& others) {
  std::string text = "kind\tx\ty\tx_to\ty_to\tnote\n";
  auto line = [&text](std::string_view kind, const std::string& x, const std::string& y,
                      const std::string& xTo, const std::string& yTo, std::string_view note) {
    text.append(kind).append("\t").append(x).append("\t").append(y).append("\t");
    text.append(xTo).append("\t").append(yTo).append("\t").append(note).append("\n");
  };
  if (!analysis.Message.empty()) {
    line("message", {}, {}, {}, {}, analysis.Message);
    return text;
  }
  for (const TFinding& p : analysis.Findings) {
    const TAnalysisRow row = FindingRow(p, others);
    line(row.Kind, row.X, row.Y, row.XTo, row.YTo, row.Note);
  }
  for (const TAnalysisRow& row : FeatureRows(analysis)) {
    line(row.Kind, row.X, row.Y, row.XTo, row.YTo, row.Note);
  }
  if (analysis.Cancelled) line("cancelled", {}, {}, {}, {}, "stopped; more may be missing");
  const TArea& area = analysis.Area;
  const bool refused = !area.Refusal.empty();
  line("area", SignificantText(area.From), refused ? std::string() : SignificantText(area.Value),
       SignificantText(area.To), {},
       refused ? area.Refusal : "error " + SignificantText(area.ErrorEstimate));
  line("scan", SignificantText(analysis.Spacing), {}, {}, {},
       "zeros closer than this may be missed");
  for (const TAnalysisRow& row : ProofRows(analysis, others)) {
    line(row.Kind, row.X, row.Y, row.XTo, row.YTo, row.Note);
  }
  return text;
}
