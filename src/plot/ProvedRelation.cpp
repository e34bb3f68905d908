#include "ProvedRelation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "Interrupt.h"
#include "PixelBands.h"

std::int64_t TRelationStates::UnknownCount() const {
  std::vector<const TPixelStates*> layers;
  if (Region.Width() > 0) layers.push_back(&Region);
  for (const TPixelStates& curve : Curves) layers.push_back(&curve);
  if (layers.empty()) return 0;
  if (layers.size() == 1) return layers.front()->UnknownCount();
  // Row by row, byte by byte over the layers, which the compiler turns into
  // vector compares.
  const int width = layers.front()->Width();
  std::vector<std::uint8_t> unknown(static_cast<std::size_t>(width));
  std::int64_t count = 0;
  for (int row = 0; row < layers.front()->Height(); ++row) {
    std::fill(unknown.begin(), unknown.end(), std::uint8_t{0});
    for (const TPixelStates* layer : layers) {
      const TPixelState* states = layer->Row(row);
      for (std::size_t c = 0; c < unknown.size(); ++c) {
        unknown[c] |= states[c] == TPixelState::Unknown ? 1 : 0;
      }
    }
    for (const std::uint8_t u : unknown) count += u;
  }
  return count;
}

namespace {

constexpr std::size_t kMaxLinks = kMaxRelationSigns;
constexpr std::size_t kMaxSides = kMaxLinks + 1;
// Blocks are proved a tile at a time, the watch told after each.
constexpr int kTile = 64;

enum class TTruth : std::uint8_t { False, True, Unknown };
enum class TSign : std::uint8_t { Unknown, Negative, Zero, Positive };

// What the enclosures of two sides F and G over a box say of one link.
struct TLinkFacts {
  bool Defined = false;            // both sides are defined at every point
  bool Continuous = false;         // and continuous on the box
  bool Below = false;              // F < G wherever both are defined
  bool AtMost = false;             // F <= G likewise
  bool Above = false;              // F > G
  bool AtLeast = false;            // F >= G
  bool ZeroFree = false;           // F != G: no point of the curve F = G
  bool ZeroEverywhere = false;     // both are one and the same number at every point
  TTruth Truth = TTruth::Unknown;  // the link's comparison at every point, or at none
};

struct TBoxFacts {
  std::array<TLinkFacts, kMaxLinks> Links{};
  TTruth Region = TTruth::Unknown;  // the whole chain
};

struct TPointFacts {
  std::array<TSign, kMaxLinks> Signs{};  // of F - G
  TTruth Holds = TTruth::Unknown;
};

template <class TTest>
bool AllPairs(const TEnclosure& a, const TEnclosure& b, TTest test) {
  for (int i = 0; i < a.Pieces(); ++i) {
    for (int j = 0; j < b.Pieces(); ++j) {
      if (!test(a.Piece(i), b.Piece(j))) return false;
    }
  }
  return true;
}

TLinkFacts LinkFacts(TRelationSign sign, const TEnclosure& f, const TEnclosure& g) {
  TLinkFacts facts;
  if (f.IsEmpty() || g.IsEmpty()) {
    // Defined nowhere: no point of the curve, none of the region.
    facts.ZeroFree = true;
    facts.Truth = TTruth::False;
    return facts;
  }
  facts.Defined = f.Decoration() >= TDecoration::Defined && g.Decoration() >= TDecoration::Defined;
  facts.Continuous =
      f.Decoration() == TDecoration::Continuous && g.Decoration() == TDecoration::Continuous;
  facts.Below = AllPairs(f, g, [](TInterval p, TInterval q) { return p.Hi < q.Lo; });
  facts.AtMost = AllPairs(f, g, [](TInterval p, TInterval q) { return p.Hi <= q.Lo; });
  facts.Above = AllPairs(f, g, [](TInterval p, TInterval q) { return p.Lo > q.Hi; });
  facts.AtLeast = AllPairs(f, g, [](TInterval p, TInterval q) { return p.Lo >= q.Hi; });
  facts.ZeroFree =
      AllPairs(f, g, [](TInterval p, TInterval q) { return p.Hi < q.Lo || q.Hi < p.Lo; });
  facts.ZeroEverywhere = facts.Defined && AllPairs(f, g, [](TInterval p, TInterval q) {
                           return p.IsPoint() && q.IsPoint() && p.Lo == q.Lo;
                         });
  bool holds = false;
  bool fails = false;
  switch (sign) {
    case TRelationSign::Equal:
      holds = facts.ZeroEverywhere;
      fails = facts.ZeroFree;
      break;
    case TRelationSign::Less:
      holds = facts.Below;
      fails = facts.AtLeast;
      break;
    case TRelationSign::LessEqual:
      holds = facts.AtMost;
      fails = facts.Above;
      break;
    case TRelationSign::Greater:
      holds = facts.Above;
      fails = facts.AtMost;
      break;
    case TRelationSign::GreaterEqual:
      holds = facts.AtLeast;
      fails = facts.Below;
      break;
  }
  facts.Truth = fails ? TTruth::False : (holds && facts.Defined ? TTruth::True : TTruth::Unknown);
  return facts;
}

// The sign of F - G at a point, from the link's facts there.
TSign SignOf(const TLinkFacts& facts) {
  if (!facts.Defined) return TSign::Unknown;
  if (facts.Below) return TSign::Negative;
  if (facts.Above) return TSign::Positive;
  if (facts.ZeroEverywhere) return TSign::Zero;
  return TSign::Unknown;
}

bool ReadsXOrY(const TPostfixProgram& program) {
  for (const TPostfixItem& item : program) {
    if (item.Kind == kindEnd) break;
    if (item.Kind == 'X' || item.Kind == 'Y') return true;
  }
  return false;
}

// Ends the watch however the proof ends.
class TWatching {
 public:
  TWatching(TSamplingWatch& watch, const std::int32_t& done, std::int32_t expected)
      : watch_(watch) {
    watch_.Begin(done, expected);
  }
  ~TWatching() { watch_.End(); }
  TWatching(const TWatching&) = delete;
  TWatching& operator=(const TWatching&) = delete;

 private:
  TSamplingWatch& watch_;
};

std::uint32_t Bit(std::size_t link) { return std::uint32_t{1} << link; }

class TRelationProver {
 public:
  TRelationProver(const TRelation& relation, const TPlaneMapping& mapping,
                  const TIntervalVariables& parameters, const TProofBudget& budget,
                  TSamplingWatch& watch)
      : relation_(relation),
        columns_(mapping.ScaleX, mapping.OffsetX, mapping.Width, mapping.XScale),
        rows_(-mapping.ScaleY, mapping.OffsetY, mapping.Height, mapping.YScale),
        variables_(parameters),
        watch_(watch),
        left_(budget.Subdivisions),
        links_(relation.Signs.size()),
        inequality_(!relation.IsEquation()) {
    const int width = std::max(mapping.Width, 0);
    const int height = std::max(mapping.Height, 0);
    if (inequality_) states_.Region = TPixelStates(width, height, TPixelState::Unknown);
    for (std::size_t i = 0; i < links_; ++i) {
      states_.Curves.emplace_back(width, height, TPixelState::Unknown);
      states_.Dashed.push_back(inequality_ && relation.IsStrict(i));
    }
  }

  TRelationStates Prove() {
    if (!Ready() || !columns_.Valid() || !rows_.Valid()) return std::move(states_);
    for (std::size_t s = 0; s < relation_.Sides.size(); ++s) {
      // A side without x and y is one enclosure for the whole plane.
      if (!ReadsXOrY(relation_.Sides[s])) {
        constant_[s] = EvaluateInterval(relation_.Sides[s], variables_);
        ++states_.Statistics.Evaluations;
      }
    }
    const int tileColumns = (columns_.Count() + kTile - 1) / kTile;
    const int tileRows = (rows_.Count() + kTile - 1) / kTile;
    std::int32_t done = 0;
    TWatching watching(watch_, done, tileColumns * tileRows);
    const std::uint32_t allCurves = Bit(links_) - 1;
    try {
      for (int tileRow = 0; tileRow < tileRows; ++tileRow) {
        for (int tileColumn = 0; tileColumn < tileColumns; ++tileColumn) {
          watch_.Poll();
          const int c0 = tileColumn * kTile;
          const int r0 = tileRow * kTile;
          ProveBlock(c0, std::min(c0 + kTile, columns_.Count()), r0,
                     std::min(r0 + kTile, rows_.Count()), inequality_, allCurves);
          ++done;
        }
      }
    } catch (const DrawInterrupted&) {
      // What was proved is written; every other pixel is still unknown.
      states_.Statistics.Stopped = true;
    }
    return std::move(states_);
  }

 private:
  bool Ready() const {
    if (links_ < 1 || links_ > kMaxLinks || relation_.Sides.size() != links_ + 1) return false;
    for (const TPostfixProgram& side : relation_.Sides) {
      if (CheckIntervalProgram(side) != TIntervalProgram::Ready) return false;
    }
    return true;
  }

  // ---- evaluation
  TBoxFacts Facts(TInterval x, TInterval y) {
    std::array<TEnclosure, kMaxSides> sides;
    TIntervalVariables v = variables_;
    v.X = x;
    v.Y = y;
    for (std::size_t s = 0; s <= links_; ++s) {
      if (constant_[s]) {
        sides[s] = *constant_[s];
      } else {
        sides[s] = EvaluateInterval(relation_.Sides[s], v);
        ++states_.Statistics.Evaluations;
      }
    }
    TBoxFacts facts;
    facts.Region = TTruth::True;
    for (std::size_t i = 0; i < links_; ++i) {
      facts.Links[i] = LinkFacts(relation_.Signs[i], sides[i], sides[i + 1]);
      if (facts.Links[i].Truth == TTruth::False) {
        facts.Region = TTruth::False;
      } else if (facts.Links[i].Truth == TTruth::Unknown && facts.Region == TTruth::True) {
        facts.Region = TTruth::Unknown;
      }
    }
    if (!inequality_) facts.Region = TTruth::Unknown;
    return facts;
  }

  TPointFacts PointFacts(double x, double y) {
    const TBoxFacts facts = Facts(TInterval::Point(x), TInterval::Point(y));
    TPointFacts point;
    for (std::size_t i = 0; i < links_; ++i) point.Signs[i] = SignOf(facts.Links[i]);
    point.Holds = facts.Region;
    return point;
  }

  // Where another link is false throughout a box, the curve of this one
  // bounds no part of the region: it is not drawn there.
  bool CurvePossible(const TBoxFacts& facts, std::size_t link) const {
    if (facts.Links[link].ZeroFree) return false;
    for (std::size_t j = 0; j < links_; ++j) {
      if (j != link && facts.Links[j].Truth == TTruth::False) return false;
    }
    return true;
  }

  bool OthersHold(const TBoxFacts& facts, std::size_t link) const {
    for (std::size_t j = 0; j < links_; ++j) {
      if (j != link && facts.Links[j].Truth != TTruth::True) return false;
    }
    return true;
  }

  // Counts a split against the budget; false when none is left.
  bool Spend() {
    if (left_ <= 0) return false;
    --left_;
    ++states_.Statistics.Subdivisions;
    if ((states_.Statistics.Subdivisions & 63) == 0) watch_.Poll();
    return true;
  }

  // ---- the picture
  void Fill(TPixelStates& layer, int c0, int c1, int r0, int r1, TPixelState state) {
    const int firstColumn = std::min(columns_.PixelOf(c0), columns_.PixelOf(c1 - 1));
    const int lastColumn = std::max(columns_.PixelOf(c0), columns_.PixelOf(c1 - 1));
    const int firstRow = std::min(rows_.PixelOf(r0), rows_.PixelOf(r1 - 1));
    const int lastRow = std::max(rows_.PixelOf(r0), rows_.PixelOf(r1 - 1));
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = firstColumn; column <= lastColumn; ++column) layer.Set(column, row, state);
    }
  }
  void Set(TPixelStates& layer, int band, int rowBand, TPixelState state) {
    layer.Set(columns_.PixelOf(band), rows_.PixelOf(rowBand), state);
  }

  // ---- blocks of pixels, bands c0 .. c1-1 by r0 .. r1-1
  void ProveBlock(int c0, int c1, int r0, int r1, bool regionOpen, std::uint32_t curvesOpen) {
    const TInterval x = {columns_.Outer(c0).Lo, columns_.Outer(c1 - 1).Hi};
    const TInterval y = {rows_.Outer(r0).Lo, rows_.Outer(r1 - 1).Hi};
    const TBoxFacts facts = Facts(x, y);
    if (regionOpen && facts.Region != TTruth::Unknown) {
      Fill(states_.Region, c0, c1, r0, r1,
           facts.Region == TTruth::True ? TPixelState::Inside : TPixelState::Off);
      regionOpen = false;
    }
    for (std::size_t i = 0; i < links_; ++i) {
      if ((curvesOpen & Bit(i)) == 0) continue;
      if (!CurvePossible(facts, i)) {
        Fill(states_.Curves[i], c0, c1, r0, r1, TPixelState::Off);
        curvesOpen &= ~Bit(i);
      } else if (facts.Links[i].ZeroEverywhere && OthersHold(facts, i)) {
        // Every point a solution, and no pixel of the block can be left out.
        Fill(states_.Curves[i], c0, c1, r0, r1, TPixelState::On);
        curvesOpen &= ~Bit(i);
      }
    }
    if (!regionOpen && curvesOpen == 0) return;
    if (c1 - c0 == 1 && r1 - r0 == 1) {
      ProvePixel(c0, r0, facts, regionOpen, curvesOpen);
      return;
    }
    if (!Spend()) return;
    const int cm = c1 - c0 > 1 ? c0 + (c1 - c0) / 2 : c1;
    const int rm = r1 - r0 > 1 ? r0 + (r1 - r0) / 2 : r1;
    for (const auto& [ra, rb] : {std::pair{r0, rm}, std::pair{rm, r1}}) {
      for (const auto& [ca, cb] : {std::pair{c0, cm}, std::pair{cm, c1}}) {
        if (ca < cb && ra < rb) ProveBlock(ca, cb, ra, rb, regionOpen, curvesOpen);
      }
    }
  }

  // ---- one pixel, split into boxes
  struct TBox {
    TInterval X, Y;    // the box, evaluated
    TInterval PX, PY;  // its points that lie in the pixel
    // At (PX.Lo, PY.Lo), (PX.Hi, PY.Lo), (PX.Lo, PY.Hi), (PX.Hi, PY.Hi).
    std::array<TPointFacts, 4> Corners;
    TBoxFacts Facts;
    // For each link, the signs seen in the widest box around this one on
    // which both sides are continuous (an index into signs_), or -1.
    std::array<std::int16_t, kMaxLinks> Slots;
  };

  // What a point or a box of the pixel shows.
  void NotePoint(const TPointFacts& point) {
    if (point.Holds == TTruth::True) sawIn_ = true;
    if (point.Holds == TTruth::False) sawOut_ = true;
    for (std::size_t i = 0; i < links_; ++i) {
      if (point.Signs[i] == TSign::Zero) on_ |= Bit(i);
    }
  }
  void NoteBox(const TBoxFacts& facts) {
    if (facts.Region == TTruth::True) sawIn_ = true;
    if (facts.Region == TTruth::False) sawOut_ = true;
    for (std::size_t i = 0; i < links_; ++i) {
      if (facts.Links[i].ZeroEverywhere) on_ |= Bit(i);
    }
  }
  // A sign of F - G seen in a box on which both sides are continuous: once
  // both signs are seen there, the curve passes between them.
  void NoteSign(std::int16_t slot, std::size_t link, TSign sign) {
    if (slot < 0) return;
    std::uint8_t& seen = signs_[static_cast<std::size_t>(slot)];
    if (sign == TSign::Negative) seen |= 1;
    if (sign == TSign::Positive) seen |= 2;
    if (seen == 3) on_ |= Bit(link);
  }
  std::int16_t NewSlot() {
    signs_.push_back(0);
    return static_cast<std::int16_t>(signs_.size() - 1);
  }

  bool RegionSettled() const { return !regionOpen_ || (sawIn_ && sawOut_); }
  std::uint32_t CurvesLeft() const { return curvesOpen_ & ~on_; }

  // Whether splitting the box could decide more.
  bool Open(const TBox& box) const {
    if (!RegionSettled() && box.Facts.Region == TTruth::Unknown) return true;
    for (std::size_t i = 0; i < links_; ++i) {
      if ((CurvesLeft() & Bit(i)) != 0 && !box.Facts.Links[i].ZeroFree) return true;
    }
    return false;
  }

  // Splits the box in four into next; false when it cannot be split.
  bool Split(const TBox& box, std::vector<TBox>& next) {
    const std::optional<double> mx = SplitPoint(box.X.Lo, box.X.Hi);
    const std::optional<double> my = SplitPoint(box.Y.Lo, box.Y.Hi);
    if (!mx || !my || !(box.PX.Lo < *mx && *mx < box.PX.Hi) ||
        !(box.PY.Lo < *my && *my < box.PY.Hi) || !Spend()) {
      return false;
    }
    // The five new points: the middles of the four edges and the centre.
    const TPointFacts bottom = PointFacts(*mx, box.PY.Lo);
    const TPointFacts top = PointFacts(*mx, box.PY.Hi);
    const TPointFacts left = PointFacts(box.PX.Lo, *my);
    const TPointFacts right = PointFacts(box.PX.Hi, *my);
    const TPointFacts centre = PointFacts(*mx, *my);
    for (const TPointFacts* point : {&bottom, &top, &left, &right, &centre}) {
      NotePoint(*point);
      for (std::size_t i = 0; i < links_; ++i) NoteSign(box.Slots[i], i, point->Signs[i]);
    }
    const auto child = [&](TInterval x, TInterval px, TInterval y, TInterval py,
                           std::array<TPointFacts, 4> corners) {
      TBox part{x, y, px, py, corners, Facts(x, y), box.Slots};
      NoteBox(part.Facts);
      for (std::size_t i = 0; i < links_; ++i) {
        if (part.Slots[i] >= 0 || !part.Facts.Links[i].Continuous) continue;
        part.Slots[i] = NewSlot();
        for (const TPointFacts& corner : part.Corners) NoteSign(part.Slots[i], i, corner.Signs[i]);
      }
      next.push_back(part);
    };
    const TInterval xl{box.X.Lo, *mx}, xh{*mx, box.X.Hi};
    const TInterval yl{box.Y.Lo, *my}, yh{*my, box.Y.Hi};
    const TInterval pxl{box.PX.Lo, *mx}, pxh{*mx, box.PX.Hi};
    const TInterval pyl{box.PY.Lo, *my}, pyh{*my, box.PY.Hi};
    const std::array<TPointFacts, 4>& c = box.Corners;
    child(xl, pxl, yl, pyl, {c[0], bottom, left, centre});
    child(xh, pxh, yl, pyl, {bottom, c[1], centre, right});
    child(xl, pxl, yh, pyh, {left, centre, c[2], top});
    child(xh, pxh, yh, pyh, {centre, right, top, c[3]});
    return true;
  }

  void ProvePixel(int band, int rowBand, const TBoxFacts& facts, bool regionOpen,
                  std::uint32_t curvesOpen) {
    regionOpen_ = regionOpen;
    curvesOpen_ = curvesOpen;
    sawIn_ = sawOut_ = false;
    on_ = 0;
    signs_.clear();
    const TInterval px = columns_.Inner(band);
    const TInterval py = rows_.Inner(rowBand);
    TBox root{columns_.Outer(band), rows_.Outer(rowBand), px, py, {}, facts, {}};
    root.Slots.fill(-1);
    root.Corners = {PointFacts(px.Lo, py.Lo), PointFacts(px.Hi, py.Lo), PointFacts(px.Lo, py.Hi),
                    PointFacts(px.Hi, py.Hi)};
    // Beside the corners, the simplest point of the pixel, where an isolated
    // solution such as the origin of x^2+y^2=0 is met exactly.
    const TPointFacts simplest = PointFacts(SimplestIn(px.Lo, px.Hi), SimplestIn(py.Lo, py.Hi));
    NoteBox(facts);
    for (std::size_t i = 0; i < links_; ++i) {
      if (facts.Links[i].Continuous) root.Slots[i] = NewSlot();
    }
    const std::array<const TPointFacts*, 5> points = {
        &root.Corners[0], &root.Corners[1], &root.Corners[2], &root.Corners[3], &simplest};
    for (const TPointFacts* point : points) {
      NotePoint(*point);
      for (std::size_t i = 0; i < links_; ++i) NoteSign(root.Slots[i], i, point->Signs[i]);
    }

    // Breadth first, so that the pixel's share is spread over all of it.
    leaves_.assign(1, root);
    int spent = 0;
    while (!(RegionSettled() && CurvesLeft() == 0) && spent < kPixelSubdivisions) {
      next_.clear();
      bool split = false;
      for (const TBox& box : leaves_) {
        if (spent < kPixelSubdivisions && Open(box) && Split(box, next_)) {
          ++spent;
          split = true;
        } else {
          next_.push_back(box);
        }
      }
      std::swap(leaves_, next_);
      if (!split) break;
    }

    if (regionOpen) {
      bool allTrue = true;
      bool allFalse = true;
      for (const TBox& box : leaves_) {
        allTrue = allTrue && box.Facts.Region == TTruth::True;
        allFalse = allFalse && box.Facts.Region == TTruth::False;
      }
      TPixelState state = TPixelState::Unknown;
      if (sawIn_ && sawOut_) {
        state = TPixelState::On;
      } else if (allTrue) {
        state = TPixelState::Inside;
      } else if (allFalse) {
        state = TPixelState::Off;
      } else if (sawIn_) {
        state = TPixelState::On;
      }
      Set(states_.Region, band, rowBand, state);
    }
    for (std::size_t i = 0; i < links_; ++i) {
      if ((curvesOpen & Bit(i)) == 0) continue;
      TPixelState state = TPixelState::Off;
      if ((on_ & Bit(i)) != 0) {
        state = TPixelState::On;
      } else {
        for (const TBox& box : leaves_) {
          if (!box.Facts.Links[i].ZeroFree) state = TPixelState::Unknown;
        }
      }
      Set(states_.Curves[i], band, rowBand, state);
    }
  }

  const TRelation& relation_;
  TPixelBands columns_;
  TPixelBands rows_;
  TIntervalVariables variables_;
  TSamplingWatch& watch_;
  std::int64_t left_;
  std::size_t links_;
  bool inequality_;
  std::array<std::optional<TEnclosure>, kMaxSides> constant_{};
  TRelationStates states_;
  // The pixel in progress.
  bool regionOpen_ = false;
  std::uint32_t curvesOpen_ = 0;
  bool sawIn_ = false;    // a point or box of it proved in the region
  bool sawOut_ = false;   // one proved outside
  std::uint32_t on_ = 0;  // the curves proved to pass through it
  std::vector<std::uint8_t> signs_;
  std::vector<TBox> leaves_, next_;
};

}  // namespace

TRelationStates ProveRelation(const TRelation& relation, const TPlaneMapping& mapping,
                              const TIntervalVariables& parameters, const TProofBudget& budget,
                              TSamplingWatch& watch) {
  return TRelationProver(relation, mapping, parameters, budget, watch).Prove();
}

TRelationStates ProveRelation(const TPlotRecord& plot, const TRelation& relation,
                              const TProofBudget& budget, TSamplingWatch& watch) {
  return ProveRelation(relation, MappingOf(plot), ParameterIntervals(plot), budget, watch);
}

TPixelStates DashedCurve(const TPixelStates& curve) {
  TPixelStates dashed = curve;
  const int width = curve.Width();
  const int height = curve.Height();
  std::vector<std::uint8_t> reached(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  const auto index = [width](int column, int row) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(column);
  };
  struct TReached {
    int Column, Row, Steps;
  };
  std::vector<TReached> queue;
  for (int row = 0; row < height; ++row) {
    const TPixelState* states = curve.Row(row);
    for (int column = 0; column < width; ++column) {
      // A curve covers few pixels of a row.
      column =
          static_cast<int>(std::find(states + column, states + width, TPixelState::On) - states);
      if (column == width) break;
      if (reached[index(column, row)] != 0) continue;
      queue.clear();
      queue.push_back({column, row, 0});
      reached[index(column, row)] = 1;
      for (std::size_t next = 0; next < queue.size(); ++next) {
        const TReached step = queue[next];
        if (step.Steps % kDashPeriod >= kDashLength) {
          dashed.Set(step.Column, step.Row, TPixelState::Off);
        }
        for (int dr = -1; dr <= 1; ++dr) {
          for (int dc = -1; dc <= 1; ++dc) {
            const int c = step.Column + dc;
            const int r = step.Row + dr;
            if (c < 0 || c >= width || r < 0 || r >= height) continue;
            if (curve.At(c, r) != TPixelState::On || reached[index(c, r)] != 0) continue;
            reached[index(c, r)] = 1;
            queue.push_back({c, r, step.Steps + 1});
          }
        }
      }
    }
  }
  return dashed;
}

namespace {

// The region's tint over what the plane holds: each byte of a pixel that
// many sixteenths of the way to the colour's, from a table by byte.
class TTint {
 public:
  TTint(TColor color, int sixteenths) {
    for (int v = 0; v < 256; ++v) {
      const auto toward = [v, sixteenths](std::uint8_t to) {
        return static_cast<std::uint8_t>(v + (to - v) * sixteenths / 16);
      };
      const auto at = static_cast<std::size_t>(v);
      red_[at] = toward(RedOf(color));
      green_[at] = toward(GreenOf(color));
      blue_[at] = toward(BlueOf(color));
    }
  }
  void Paint(std::uint8_t* pixel) const {
    PutPixel(pixel, red_[pixel[2]], green_[pixel[1]], blue_[pixel[0]]);
  }

 private:
  std::array<std::uint8_t, 256> red_{}, green_{}, blue_{};
};

void PaintRegion(TPlotPlane& plane, const TPixelStates& region, TColor color) {
  TBitmap& bitmap = plane.PlaneBitmap();
  const int width = std::min({plane.PlaneWidth(), bitmap.Width(), region.Width()});
  const int height = std::min({plane.PlaneHeight(), bitmap.Height(), region.Height()});
  const TTint inside(color, 6);
  const TTint edge(color, 3);
  TPlaneRecorder* const recorder = plane.Recorder();
  for (int row = 0; row < height; ++row) {
    std::uint8_t* line = bitmap.ScanLine(row);
    const TPixelState* states = region.Row(row);
    int first = width;
    int last = -1;
    for (int column = 0; column < width; ++column) {
      switch (states[column]) {
        case TPixelState::Inside:
          inside.Paint(line + 3 * column);
          break;
        case TPixelState::On:
        case TPixelState::Unknown:
          edge.Paint(line + 3 * column);
          break;
        case TPixelState::Off:
          continue;
      }
      first = std::min(first, column);
      last = column;
    }
    if (first <= last) bitmap.Changed(first, row, last + 1, row + 1);
    // A vector picture takes the colours painted, which blend with what lay
    // beneath them: runs of pixels of one colour.
    if (recorder == nullptr) continue;
    int column = first;
    while (column <= last) {
      if (states[column] == TPixelState::Off) {
        ++column;
        continue;
      }
      const std::uint8_t* pixel = line + 3 * column;
      const TColor painted = RGBColor(pixel[2], pixel[1], pixel[0]);
      int next = column + 1;
      while (next <= last && states[next] != TPixelState::Off &&
             std::memcmp(line + 3 * next, pixel, 3) == 0) {
        ++next;
      }
      recorder->PixelRun(column, row, next, painted);
      column = next;
    }
  }
}

}  // namespace

void PaintRelation(TPlotPlane& plane, const TRelationStates& states, TColor color) {
  PaintRegion(plane, states.Region, color);
  for (std::size_t i = 0; i < states.Curves.size(); ++i) {
    const bool dashed = i < states.Dashed.size() && states.Dashed[i];
    PaintStates(plane, dashed ? DashedCurve(states.Curves[i]) : states.Curves[i], color);
  }
}
