/*
 * Decides for each pixel of a plane whether a curve surely passes through it, surely misses it or
 * stays undecided, using interval evaluation, and paints the outcome. ProveCurve hands the curve,
 * mapping and budget to a TProver, which works on a queue of pieces of x or t. Evaluating a piece
 * turns on the pixels its end values prove; a piece whose enclosure may still meet a pixel not on
 * is split, or marks those pixels unknown when it cannot be. A pixel is off only because no piece
 * left a mark on it, so every piece must be settled or marked before the states count as proved.
 */
#include "ProvedCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "Interrupt.h"
#include "PixelBands.h"

std::int64_t TPixelStates::Count(TPixelState state) const {
  // Byte by byte, which the compiler turns into vector compares.
  const auto wanted = static_cast<std::uint8_t>(state);
  std::int64_t count = 0;
  for (const TPixelState s : states_) count += static_cast<std::uint8_t>(s) == wanted ? 1 : 0;
  return count;
}

// XScale and YScale are not given here and so keep their default, Linear.
TPlaneMapping MappingOf(const TPlotRecord& plot) {
  return {plot.ScaleX,
          plot.OffsetX,
          plot.ScaleY,
          plot.OffsetY,
          plot.Plane().PlaneWidth(),
          plot.Plane().PlaneHeight()};
}

// X and T are filled in like the others, but the prover overwrites the one that the curve runs
// over.
TIntervalVariables ParameterIntervals(const TPlotRecord& plot) {
  TIntervalVariables v;
  v.K = TInterval::Point(plot.VarK);
  v.N = TInterval::Point(plot.VarN);
  v.R = TInterval::Point(plot.VarR);
  v.S = TInterval::Point(plot.VarS);
  v.T = TInterval::Point(plot.VarT);
  v.X = TInterval::Point(plot.VarX);
  v.Y = TInterval::Point(plot.VarY);
  v.Z = TInterval::Point(plot.VarZ);
  return v;
}

TColor UnknownTint(TColor color) {
  // The arithmetic is done in int, so nothing wraps: 100 becomes 100 + 155 * 3 / 4 = 216, and 255
  // stays 255.
  const auto tint = [](std::uint8_t c) { return static_cast<std::uint8_t>(c + (255 - c) * 3 / 4); };
  return RGBColor(tint(RedOf(color)), tint(GreenOf(color)), tint(BlueOf(color)));
}

namespace {

// A row's painted pixels from first to end, told to a vector picture as
// runs of one colour each.
void NoteRuns(TPlaneRecorder& recorder, const TPixelState* states, int row, int first, int end,
              TColor on, TColor tint) {
  int column = first;
  while (column < end) {
    const TPixelState state = states[column];
    int next = column + 1;
    if (state == TPixelState::Off) {
      column = next;
      continue;
    }
    const bool unknown = state == TPixelState::Unknown;
    // On and Inside are painted in the same colour, so they share a run; only a change to or from
    // Unknown, or an Off pixel, ends it.
    while (next < end && states[next] != TPixelState::Off &&
           (states[next] == TPixelState::Unknown) == unknown) {
      ++next;
    }
    recorder.PixelRun(column, row, next, unknown ? tint : on);
    column = next;
  }
}

}  // namespace

void PaintStates(TPlotPlane& plane, const TPixelStates& states, TColor color) {
  TBitmap& bitmap = plane.PlaneBitmap();
  // The plane, its bitmap and the states may differ in size; the smallest of each keeps all three
  // accesses within bounds.
  const int width = std::min({plane.PlaneWidth(), bitmap.Width(), states.Width()});
  const int height = std::min({plane.PlaneHeight(), bitmap.Height(), states.Height()});
  const TColor tint = UnknownTint(color);
  TPlaneRecorder* const recorder = plane.Recorder();
  // The skip in the loop below reads eight states as one integer and takes zero for eight Off
  // ones, which needs Off to be 0 and a state to be one byte.
  static_assert(static_cast<int>(TPixelState::Off) == 0 && sizeof(TPixelState) == 1);
  for (int row = 0; row < height; ++row) {
    std::uint8_t* line = bitmap.ScanLine(row);
    const TPixelState* rowStates = states.Row(row);
    int first = width;
    int last = -1;
    for (int column = 0; column < width; ++column) {
      // A curve covers few pixels of a row: eight off ones at a time.
      if (column + 8 <= width) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, rowStates + column, sizeof eight);
        if (eight == 0) {
          // The loop's own increment adds the eighth. The test slides with the column: with a
          // single painted pixel at column 3, columns 0 to 3 are looked at one by one and the
          // skipping resumes at 4.
          column += 7;
          continue;
        }
      }
      switch (rowStates[column]) {
        case TPixelState::On:
        case TPixelState::Inside:
          PutPixel(line + 3 * column, color);
          break;
        case TPixelState::Unknown:
          PutPixel(line + 3 * column, tint);
          break;
        case TPixelState::Off:
          // This continues the column loop, so that off pixels do not widen the range from first
          // to last.
          continue;
      }
      first = std::min(first, column);
      last = column;
    }
    // What ScanLine writes is not noted by itself.
    if (first <= last) bitmap.Changed(first, row, last + 1, row + 1);
    if (recorder != nullptr && first <= last)
      NoteRuns(*recorder, rowStates, row, first, last + 1, color, tint);
  }
}

namespace {

// The value of a program at a point, if it is proved to be defined there.
struct TPointValue {
  TInterval Value = TInterval::Empty();
  bool Defined = false;
};

// Proves one curve once: Prove moves the picture out at the end. All work is done in bands of the
// two axes, and PixelOf turns a band into a column or row only when states are written. The rows
// take ScaleY negated, since y grows upward while rows are counted from the top.
class TProver {
 public:
  TProver(const TProvedCurve& curve, const TPlaneMapping& mapping,
          const TIntervalVariables& parameters, const TProofBudget& budget, TSamplingWatch& watch)
      : curve_(curve),
        columns_(mapping.ScaleX, mapping.OffsetX, mapping.Width, mapping.XScale),
        rows_(-mapping.ScaleY, mapping.OffsetY, mapping.Height, mapping.YScale),
        variables_(parameters),
        budget_(budget),
        watch_(watch),
        states_(mapping.Width, mapping.Height) {}

  TPixelStates Prove() {
    const bool ready = CheckIntervalProgram(curve_.X) == TIntervalProgram::Ready &&
                       (curve_.Kind == TCurveKind::Function ||
                        CheckIntervalProgram(curve_.Y) == TIntervalProgram::Ready);
    if (!ready || !columns_.Valid() || !rows_.Valid()) {
      // Nothing was evaluated, so not even off may be claimed.
      return TPixelStates(states_.Width(), states_.Height(), TPixelState::Unknown);
    }
    if (curve_.Kind == TCurveKind::Function) {
      ProveFunction();
    } else {
      ProveParametric();
    }
    return std::move(states_);
  }

 private:
  // ---- evaluation
  TEnclosure Evaluate(const TPostfixProgram& program, TInterval box) {
    ++states_.Statistics.Evaluations;
    // A fresh copy of the parameters for each call, in which the box replaces the running
    // variable: X for y = f(x), T for the other kinds.
    TIntervalVariables v = variables_;
    (curve_.Kind == TCurveKind::Function ? v.X : v.T) = box;
    return EvaluateInterval(program, v);
  }
  // Defined is what allows a value to prove a pixel on; without it the hull only says where a
  // value would lie if there were one.
  TPointValue At(const TPostfixProgram& program, double point) {
    const TEnclosure e = Evaluate(program, TInterval::Point(point));
    return {e.Hull(), e.Decoration() >= TDecoration::Defined};
  }
  // Counts a subdivision against the unit's share; false when none is left.
  bool Spend() {
    // left_ is refilled for each column or piece of t. The Poll below may throw DrawInterrupted
    // out of the middle of a column or chunk, so the states must be fit to be completed by the
    // catch blocks at any split.
    if (left_ <= 0) return false;
    --left_;
    ++states_.Statistics.Subdivisions;
    if ((states_.Statistics.Subdivisions & 255) == 0) watch_.Poll();
    return true;
  }

  // ---- y = f(x), column by column
  struct TColumnPiece {
    // a and b bound what is evaluated, and may reach slightly past the column so that nothing of
    // it is missed; pa and pb are where f is taken to prove rows on.
    double a, b;    // the piece of x
    double pa, pb;  // points of the column at its ends (inside the column's own ends)
    TPointValue fa, fb;
    TEnclosure f;  // over [a, b]
  };

  // On overwrites Unknown, while MarkUnknown touches only Off rows, so a proof found by any piece
  // wins whatever the order. The clamping is needed because a value may lie above or below the
  // plane.
  void MarkRowsOn(int first, int last) {
    for (int k = std::max(first, 0); k <= std::min(last, rows_.Count() - 1); ++k) {
      column_[static_cast<std::size_t>(k)] = TPixelState::On;
    }
  }

  // What the piece proves on: its ends' values, and by continuity every
  // value between them.
  void ProveRows(const TColumnPiece& piece) {
    int first = 0, last = 0;
    for (const TPointValue* end : {&piece.fa, &piece.fb}) {
      if (end->Defined && rows_.Containing(end->Value, first, last)) MarkRowsOn(first, last);
    }
    if (piece.f.Decoration() == TDecoration::Continuous && piece.fa.Defined && piece.fb.Defined) {
      // From the lower of the upper bounds to the higher of the lower bounds. With end values in
      // [1, 1.1] and [3, 3.2] this is [1.1, 3]: f is at most 1.1 at one end and at least 3 at the
      // other, so it takes everything between. With [1, 2] and [1.5, 3] it is [2, 1.5], which is
      // empty and proves nothing.
      const TInterval between = {std::min(piece.fa.Value.Hi, piece.fb.Value.Hi),
                                 std::max(piece.fa.Value.Lo, piece.fb.Value.Lo)};
      if (between.Lo <= between.Hi && rows_.SurelyMet(between, first, last)) {
        MarkRowsOn(first, last);
      }
    }
  }

  // Calls visit(k) for every row the piece's enclosure may meet until it
  // returns true; whether it did.
  template <class TVisit>
  bool AnyPossibleRow(const TEnclosure& f, TVisit visit) const {
    // The pieces of an enclosure are visited separately, so rows in a gap between them, as between
    // two branches, are not held possible.
    for (int i = 0; i < f.Pieces(); ++i) {
      int first = 0, last = 0;
      if (!rows_.Possible(f.Piece(i), first, last)) continue;
      for (int k = std::max(first, 0); k <= std::min(last, rows_.Count() - 1); ++k) {
        if (visit(k)) return true;
      }
    }
    return false;
  }

  // A row already on, even through another piece, needs no further work, so a piece that can only
  // meet such rows is dropped. Rows marked Unknown still count as open and may yet be proved on.
  bool Unresolved(const TColumnPiece& piece) const {
    return AnyPossibleRow(
        piece.f, [this](int k) { return column_[static_cast<std::size_t>(k)] != TPixelState::On; });
  }

  void MarkUnknown(const TColumnPiece& piece) {
    AnyPossibleRow(piece.f, [this](int k) {
      TPixelState& state = column_[static_cast<std::size_t>(k)];
      if (state == TPixelState::Off) state = TPixelState::Unknown;
      return false;
    });
  }

  // Building a piece also marks column_ with what its ends and continuity prove, before anyone
  // asks whether it is resolved.
  TColumnPiece Piece(double a, double b, double pa, TPointValue fa, double pb, TPointValue fb) {
    TColumnPiece piece{a, b, pa, pb, fa, fb, Evaluate(curve_.X, {a, b})};
    ProveRows(piece);
    return piece;
  }

  // Proves column_ (all off when it begins).
  void ProveColumn(int band) {
    // Off needs an interval that covers the whole column, on needs points that surely belong to
    // it; hence Outer for the enclosure and Inner for the end values.
    const TInterval outer = columns_.Outer(band);
    const TInterval inner = columns_.Inner(band);
    std::vector<TColumnPiece> pieces = {Piece(outer.Lo, outer.Hi, inner.Lo, At(curve_.X, inner.Lo),
                                              inner.Hi, At(curve_.X, inner.Hi))};
    std::vector<TColumnPiece> next;
    // Breadth first, so that a budget that runs out leaves the column evenly
    // refined.
    while (!pieces.empty()) {
      next.clear();
      for (const TColumnPiece& piece : pieces) {
        if (!Unresolved(piece)) continue;
        const std::optional<double> m = SplitPoint(piece.a, piece.b);
        // The split point is tested first, so a piece too narrow to split costs no budget.
        if (!m || !Spend()) {
          MarkUnknown(piece);
          continue;
        }
        // Evaluated once and given to both halves, which share the end m and so leave no gap.
        const TPointValue fm = At(curve_.X, *m);
        next.push_back(Piece(piece.a, *m, piece.pa, piece.fa, *m, fm));
        next.push_back(Piece(*m, piece.b, *m, fm, piece.pb, piece.fb));
      }
      std::swap(pieces, next);
    }
    WriteColumn(band);
  }

  // The column's states into the picture, which is all off before.
  void WriteColumn(int band) {
    const int column = columns_.PixelOf(band);
    for (int k = 0; k < rows_.Count(); ++k) {
      const TPixelState state = column_[static_cast<std::size_t>(k)];
      if (state != TPixelState::Off) states_.Set(column, rows_.PixelOf(k), state);
    }
  }

  void ProveFunction() {
    const int width = columns_.Count();
    std::int32_t done = 0;
    // With the default budget and 500 columns each gets 4194304 / 500 = 8388 splits; what a column
    // does not use is not passed on. A share of 0 still evaluates each column once, unsplit.
    const std::int64_t share = std::max<std::int64_t>(budget_.Subdivisions / width, 0);
    TWatching watching(watch_, done, width);
    int band = 0;
    try {
      for (; band < width; ++band) {
        // Cleared before the Poll: if that throws, the catch block writes column_ for this band,
        // and it must not still hold the previous column's states.
        column_.assign(static_cast<std::size_t>(rows_.Count()), TPixelState::Off);
        watch_.Poll();
        left_ = share;
        ProveColumn(band);
        done = band + 1;
      }
    } catch (const DrawInterrupted&) {
      states_.Statistics.Stopped = true;
      // The column in progress keeps what it proved on; nothing else of it
      // or of the columns after it is proved.
      for (TPixelState& state : column_) {
        // Off becomes Unknown too, because pieces not yet looked at could still have met the row.
        // Columns finished earlier keep their off pixels.
        if (state != TPixelState::On) state = TPixelState::Unknown;
      }
      WriteColumn(band);
      for (int rest = band + 1; rest < width; ++rest) {
        column_.assign(column_.size(), TPixelState::Unknown);
        WriteColumn(rest);
      }
    }
  }

  // ---- parametric and polar curves, piece of t by piece of t
  struct TCurvePiece {
    double a, b;
    TPointValue xa, ya, xb, yb;
    TEnclosure x, y;  // over [a, b]
  };

  TPixelState& Pixel(int columnBand, int rowBand) {
    return pixels_[static_cast<std::size_t>(rowBand) * static_cast<std::size_t>(columns_.Count()) +
                   static_cast<std::size_t>(columnBand)];
  }

  // Both coordinates must be proved at the same t. This is the only way a pixel of a parametric
  // curve comes on; unlike ProveRows, nothing is concluded from continuity between the ends.
  void ProvePoint(const TPointValue& x, const TPointValue& y) {
    if (!x.Defined || !y.Defined) return;
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!columns_.Containing(x.Value, c0, c1) || !rows_.Containing(y.Value, r0, r1)) return;
    ForPixels(c0, c1, r0, r1, [this](int c, int r) {
      Pixel(c, r) = TPixelState::On;
      return false;
    });
  }

  // Calls visit(column band, row band) over a rectangle of bands clipped to
  // the plane until it returns true; whether it did.
  template <class TVisit>
  bool ForPixels(int c0, int c1, int r0, int r1, TVisit visit) {
    for (int r = std::max(r0, 0); r <= std::min(r1, rows_.Count() - 1); ++r) {
      for (int c = std::max(c0, 0); c <= std::min(c1, columns_.Count() - 1); ++c) {
        if (visit(c, r)) return true;
      }
    }
    return false;
  }

  // Tries every pair of an x piece and a y piece, since the enclosures do not tell which of them
  // belong together.
  template <class TVisit>
  bool AnyPossiblePixel(const TCurvePiece& piece, TVisit visit) {
    for (int i = 0; i < piece.x.Pieces(); ++i) {
      int c0 = 0, c1 = 0;
      if (!columns_.Possible(piece.x.Piece(i), c0, c1)) continue;
      for (int j = 0; j < piece.y.Pieces(); ++j) {
        int r0 = 0, r1 = 0;
        if (!rows_.Possible(piece.y.Piece(j), r0, r1)) continue;
        if (ForPixels(c0, c1, r0, r1, visit)) return true;
      }
    }
    return false;
  }

  TCurvePiece CurvePiece(double a, double b, TPointValue xa, TPointValue ya, TPointValue xb,
                         TPointValue yb) {
    TCurvePiece piece{a, b, xa, ya, xb, yb, Evaluate(curve_.X, {a, b}), {}};
    // Where x has no value there is no point of the curve, so y need not be evaluated and the
    // empty enclosure meets no pixel.
    piece.y = piece.x.IsEmpty() ? TEnclosure() : Evaluate(curve_.Y, {a, b});
    ProvePoint(piece.xa, piece.ya);
    ProvePoint(piece.xb, piece.yb);
    return piece;
  }

  void ProveChunk(double from, double to) {
    std::vector<TCurvePiece> pieces = {CurvePiece(from, to, At(curve_.X, from), At(curve_.Y, from),
                                                  At(curve_.X, to), At(curve_.Y, to))};
    std::vector<TCurvePiece> next;
    while (!pieces.empty()) {
      next.clear();
      for (const TCurvePiece& piece : pieces) {
        const bool unresolved = AnyPossiblePixel(
            piece, [this](int c, int r) { return Pixel(c, r) != TPixelState::On; });
        if (!unresolved) continue;
        const std::optional<double> m = SplitPoint(piece.a, piece.b);
        if (!m || !Spend()) {
          AnyPossiblePixel(piece, [this](int c, int r) {
            if (Pixel(c, r) == TPixelState::Off) Pixel(c, r) = TPixelState::Unknown;
            return false;
          });
          continue;
        }
        const TPointValue xm = At(curve_.X, *m);
        const TPointValue ym = At(curve_.Y, *m);
        next.push_back(CurvePiece(piece.a, *m, piece.xa, piece.ya, xm, ym));
        next.push_back(CurvePiece(*m, piece.b, xm, ym, piece.xb, piece.yb));
      }
      std::swap(pieces, next);
    }
  }

  void ProveParametric() {
    // The whole plane is kept until the end, because a later piece of t may come back to a pixel
    // and prove on what an earlier one left unknown.
    pixels_.assign(
        static_cast<std::size_t>(columns_.Count()) * static_cast<std::size_t>(rows_.Count()),
        TPixelState::Off);
    const double from = std::min(curve_.TFrom, curve_.TTo);
    const double to = std::max(curve_.TFrom, curve_.TTo);
    // As many pieces of t as the plane has columns and rows together, each
    // with its share of the budget.
    const int chunks = from < to ? columns_.Count() + rows_.Count() : 1;
    const std::int64_t share = std::max<std::int64_t>(budget_.Subdivisions / chunks, 0);
    const double step = (to - from) / chunks;
    std::int32_t done = 0;
    TWatching watching(watch_, done, chunks);
    try {
      double start = from;
      for (int i = 0; i < chunks; ++i) {
        watch_.Poll();
        left_ = share;
        // The last piece ends exactly at the range's end, which from + step * chunks might miss by
        // rounding. Each piece starts where the one before ended, and the max below keeps start
        // from moving backward.
        const double end = i + 1 == chunks ? to : std::min(from + step * (i + 1), to);
        ProveChunk(start, std::max(start, end));
        start = std::max(start, end);
        done = i + 1;
      }
    } catch (const DrawInterrupted&) {
      // Where the rest of the curve would go is not known: nothing is off.
      states_.Statistics.Stopped = true;
      for (TPixelState& state : pixels_) {
        if (state == TPixelState::Off) state = TPixelState::Unknown;
      }
    }
    for (int r = 0; r < rows_.Count(); ++r) {
      for (int c = 0; c < columns_.Count(); ++c) {
        states_.Set(columns_.PixelOf(c), rows_.PixelOf(r), Pixel(c, r));
      }
    }
  }

  // Ends the watch however the proof ends.
  class TWatching {
   public:
    // Takes the counter by reference because the proof goes on raising it after Begin. The counter
    // must therefore be declared before this object, and the object outside the try block, so that
    // End follows the catch block's completion of the picture.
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

  // Held by reference, like the watch: both must outlive the prover.
  const TProvedCurve& curve_;
  TPixelBands columns_;
  TPixelBands rows_;
  TIntervalVariables variables_;
  TProofBudget budget_;
  TSamplingWatch& watch_;
  TPixelStates states_;
  // Splits left to the current column or piece of t.
  std::int64_t left_ = 0;
  // y = f(x): the column in progress, by row band.
  std::vector<TPixelState> column_;
  // Parametric: every pixel, by column band and row band.
  std::vector<TPixelState> pixels_;
};

}  // namespace

TPixelStates ProveCurve(const TProvedCurve& curve, const TPlaneMapping& mapping,
                        const TIntervalVariables& parameters, const TProofBudget& budget,
                        TSamplingWatch& watch) {
  return TProver(curve, mapping, parameters, budget, watch).Prove();
}

TPixelStates ProveCurve(const TPlotRecord& plot, double tFrom, double tTo,
                        const TProofBudget& budget, TSamplingWatch& watch) {
  // A local is enough, since the proof is finished before this function returns. tFrom and tTo may
  // come in either order; ProveParametric sorts them, and a Function curve does not read them.
  TProvedCurve curve;
  curve.Kind = plot.Kind;
  curve.X = plot.Postfix;
  curve.Y = plot.PostfixY;
  curve.TFrom = tFrom;
  curve.TTo = tTo;
  return ProveCurve(curve, MappingOf(plot), ParameterIntervals(plot), budget, watch);
}
