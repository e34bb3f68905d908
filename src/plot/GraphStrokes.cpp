#include "GraphStrokes.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A segment longer than this many pixels is covered piece by piece, so that
// the pixels looked at stay near it whatever its direction.
constexpr double kPieceLength = 8;
// A point that lies this near (pixels) to the line between its neighbours
// adds nothing a pixel would show.
constexpr double kFlatness = 0.05;
// The most points a piece of the flattened line stands for (the test of
// each against the line grows with their square).
constexpr std::size_t kFlattestRun = 24;
// The tiles in which covered pixels are looked for.
constexpr int kTileRowShift = 3;
constexpr int kTileColumnShift = 5;
constexpr int kTileRows = 1 << kTileRowShift;
constexpr int kTileColumns = 1 << kTileColumnShift;

}  // namespace

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& rectangle) {
  // Liang and Barsky's: the part of the line's parameter 0 .. 1 that lies
  // on the inner side of all four edges.
  if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
      !std::isfinite(b.y())) {
    return false;
  }
  const double left = rectangle.left(), right = rectangle.right();
  const double top = rectangle.top(), bottom = rectangle.bottom();
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  double enter = 0, leave = 1;
  const auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > leave) return false;
      enter = std::max(enter, r);
    } else {
      if (r < enter) return false;
      leave = std::min(leave, r);
    }
    return true;
  };
  if (!edge(-dx, a.x() - left) || !edge(dx, right - a.x()) || !edge(-dy, a.y() - top) ||
      !edge(dy, bottom - a.y())) {
    return false;
  }
  const QPointF start = a;
  a = start + QPointF(dx, dy) * enter;
  b = start + QPointF(dx, dy) * leave;
  return true;
}

void TStrokeRaster::Reset(int width, int height) {
  // What was added and never painted (a picture stopped half way) goes.
  for (const std::uint32_t tile : tiles_) {
    const int top = static_cast<int>(tile / static_cast<std::uint32_t>(tileColumns_)) * kTileRows;
    const int left =
        static_cast<int>(tile % static_cast<std::uint32_t>(tileColumns_)) * kTileColumns;
    for (int row = top; row < std::min(top + kTileRows, height_); ++row) {
      float* cover = coverage_.data() + stride_ * static_cast<std::size_t>(row);
      std::fill(cover + left, cover + std::min(left + kTileColumns, width_), 0.0f);
    }
    marked_[tile] = 0;
  }
  tiles_.clear();
  if (width == width_ && height == height_) return;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  stride_ = (static_cast<std::size_t>(width_) + 3) / 4 * 4 + 4;
  coverage_.assign(stride_ * static_cast<std::size_t>(height_), 0.0f);
  tileColumns_ = (width_ + kTileColumns - 1) / kTileColumns;
  marked_.assign(static_cast<std::size_t>(tileColumns_) *
                     static_cast<std::size_t>((height_ + kTileRows - 1) / kTileRows),
                 0);
}

void TStrokeRaster::Mark(int first, int last, int top, int bottom) {
  for (int tileRow = top >> kTileRowShift; tileRow <= bottom >> kTileRowShift; ++tileRow) {
    for (int tileColumn = first >> kTileColumnShift; tileColumn <= last >> kTileColumnShift;
         ++tileColumn) {
      const auto tile = static_cast<std::uint32_t>(tileRow * tileColumns_ + tileColumn);
      if (marked_[tile] != 0) continue;
      marked_[tile] = 1;
      tiles_.push_back(tile);
    }
  }
}

void TStrokeRaster::AddSegment(QPointF a, QPointF b, double radius) {
  const double reach = radius + 0.5;
  const QRectF around(-reach - 1, -reach - 1, width_ + 2 * reach + 2, height_ + 2 * reach + 2);
  if (!ClipSegment(a, b, around)) return;
  const double length =
      std::sqrt((b.x() - a.x()) * (b.x() - a.x()) + (b.y() - a.y()) * (b.y() - a.y()));
  if (length > kPieceLength) {
    const int pieces = static_cast<int>(std::ceil(length / kPieceLength));
    QPointF from = a;
    for (int i = 1; i <= pieces; ++i) {
      const QPointF to = i == pieces ? b : a + (b - a) * (static_cast<double>(i) / pieces);
      AddSegment(from, to, radius);
      from = to;
    }
    return;
  }
  const int firstRow = std::max(0, static_cast<int>(std::floor(std::min(a.y(), b.y()) - reach)));
  const int lastRow =
      std::min(height_ - 1, static_cast<int>(std::floor(std::max(a.y(), b.y()) + reach)));
  // The first column a multiple of four: the pixels go four at a time.
  const int firstColumn =
      std::max(0, static_cast<int>(std::floor(std::min(a.x(), b.x()) - reach))) & ~3;
  const int lastColumn =
      std::min(width_ - 1, static_cast<int>(std::floor(std::max(a.x(), b.x()) + reach)));
  if (firstRow > lastRow || firstColumn > lastColumn) return;

  // Distances in floats from a: the nearest point of the segment to a
  // pixel's middle p is a + t (b - a), t = (p - a)·(b - a) / |b - a|², held
  // to 0 .. 1.
  const auto dx = static_cast<float>(b.x() - a.x());
  const auto dy = static_cast<float>(b.y() - a.y());
  const float squared = dx * dx + dy * dy;
  const float inverse = squared > 0 ? 1.0f / squared : 0.0f;
  const auto outer = static_cast<float>(reach);
#if defined(__SSE2__)
  // Four at a time: up to three pixels past the last are written too, and
  // must be painted and cleared with the others (those past the row's end
  // lie in its room beyond it and are never painted).
  const int written = std::min(width_ - 1, firstColumn + (lastColumn - firstColumn) / 4 * 4 + 3);
#else
  const int written = lastColumn;
#endif
  Mark(firstColumn, written, firstRow, lastRow);
  for (int row = firstRow; row <= lastRow; ++row) {
    float* cover = coverage_.data() + stride_ * static_cast<std::size_t>(row);
    const auto py = static_cast<float>(row + 0.5 - a.y());
#if defined(__SSE2__)
    const __m128 vdx = _mm_set1_ps(dx), vdy = _mm_set1_ps(dy), vinverse = _mm_set1_ps(inverse);
    const __m128 vouter = _mm_set1_ps(outer), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 vpy = _mm_set1_ps(py);
    const __m128 lanes = _mm_set_ps(3.5f, 2.5f, 1.5f, 0.5f);
    for (int column = firstColumn; column <= lastColumn; column += 4) {
      const __m128 px = _mm_add_ps(_mm_set1_ps(static_cast<float>(column - a.x())), lanes);
      __m128 t = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(px, vdx), _mm_mul_ps(vpy, vdy)), vinverse);
      t = _mm_min_ps(_mm_max_ps(t, zero), one);
      const __m128 ex = _mm_sub_ps(px, _mm_mul_ps(t, vdx));
      const __m128 ey = _mm_sub_ps(vpy, _mm_mul_ps(t, vdy));
      const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)));
      const __m128 covered = _mm_min_ps(_mm_sub_ps(vouter, distance), one);
      _mm_storeu_ps(cover + column, _mm_max_ps(_mm_loadu_ps(cover + column), covered));
    }
#else
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const auto px = static_cast<float>(column + 0.5 - a.x());
      const float t = std::clamp((px * dx + py * dy) * inverse, 0.0f, 1.0f);
      const float ex = px - t * dx, ey = py - t * dy;
      const float covered = std::min(outer - std::sqrt(ex * ex + ey * ey), 1.0f);
      cover[column] = std::max(cover[column], covered);
    }
#endif
  }
}

void TStrokeRaster::AddDot(QPointF centre, double diameter) {
  AddSegment(centre, centre, diameter / 2);
}

const std::vector<QPointF>& TStrokeRaster::Flattened(const QPointF* points, std::size_t count) {
  flattened_.clear();
  if (count == 0) return flattened_;
  flattened_.push_back(points[0]);
  std::size_t from = 0;
  while (from + 1 < count) {
    // The farthest point that the line from `from` reaches without passing
    // any point between them by more than kFlatness, within a piece's
    // length.
    std::size_t to = from + 1;
    for (std::size_t next = from + 2; next < count && next - from <= kFlattestRun; ++next) {
      const QPointF chord = points[next] - points[from];
      const double length = std::sqrt(chord.x() * chord.x() + chord.y() * chord.y());
      if (!(length <= kPieceLength)) break;
      bool near = true;
      for (std::size_t k = from + 1; k < next && near; ++k) {
        const QPointF off = points[k] - points[from];
        near = std::fabs(off.x() * chord.y() - off.y() * chord.x()) <= kFlatness * length &&
               off.x() * chord.x() + off.y() * chord.y() >= 0 &&
               off.x() * chord.x() + off.y() * chord.y() <= length * length;
      }
      if (!near) break;
      to = next;
    }
    flattened_.push_back(points[to]);
    from = to;
  }
  return flattened_;
}

void TStrokeRaster::AddPolyline(const QPointF* points, std::size_t count, double width,
                                TLineStyle style) {
  if (count == 0) return;
  const double radius = width / 2;
  const std::vector<QPointF>& line = Flattened(points, count);
  points = line.data();
  count = line.size();
  if (style == TLineStyle::Solid) {
    if (count == 1) AddSegment(points[0], points[0], radius);
    for (std::size_t i = 1; i < count; ++i) AddSegment(points[i - 1], points[i], radius);
    return;
  }
  // The pattern is laid along the polyline by its length: `along` is how
  // far the current segment's start lies into the pattern's period.
  const bool dots = style == TLineStyle::Dotted;
  const double on = dots ? 0 : 4 * width;
  const double period = dots ? 2.5 * width : 7 * width;
  double along = 0;
  for (std::size_t i = 1; i < count; ++i) {
    const QPointF a = points[i - 1], b = points[i];
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (!std::isfinite(length)) {
      along = 0;
      continue;
    }
    const auto at = [&](double s) { return length > 0 ? a + (b - a) * (s / length) : a; };
    // The pattern's periods that meet this segment: from the one it starts
    // in, each period's dash (or dot) where it overlaps the segment.
    for (double start = -along; start < length; start += period) {
      if (dots) {
        if (start >= 0) AddSegment(at(start), at(start), radius);
        continue;
      }
      const double from = std::max(start, 0.0), to = std::min(start + on, length);
      if (from < to) AddSegment(at(from), at(to), radius);
    }
    along = std::fmod(along + length, period);
  }
}

void TStrokeRaster::Paint(QImage& image, TColor color, double opacity, bool smooth) {
  const int red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
  const auto strength = static_cast<float>(std::clamp(opacity, 0.0, 1.0) * 256);
  uchar* const bits = image.bits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  for (const std::uint32_t tile : tiles_) {
    marked_[tile] = 0;
    const int top = static_cast<int>(tile / static_cast<std::uint32_t>(tileColumns_)) * kTileRows;
    const int left =
        static_cast<int>(tile % static_cast<std::uint32_t>(tileColumns_)) * kTileColumns;
    const int right = std::min(left + kTileColumns, width_);
    for (int row = top; row < std::min(top + kTileRows, height_); ++row) {
      float* cover = coverage_.data() + stride_ * static_cast<std::size_t>(row);
      auto* line = reinterpret_cast<QRgb*>(bits + bytesPerLine * row);
      for (int column = left; column < right; ++column) {
#if defined(__SSE2__)
        // Most of a tile is not covered: four pixels are passed over at once.
        if ((column & 3) == 0 && column + 4 <= right &&
            _mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(cover + column), _mm_setzero_ps())) == 0) {
          column += 3;
          continue;
        }
#endif
        const float covered = cover[column];
        if (covered <= 0) continue;
        cover[column] = 0;
        const float share = smooth ? covered : (covered >= 0.5f ? 1.0f : 0.0f);
        const int alpha = static_cast<int>(share * strength + 0.5f);
        if (alpha == 0) continue;
        // Premultiplied: every channel, alpha too, moves towards the opaque
        // colour's by the share.
        const QRgb was = line[column];
        const auto mix = [alpha](int from, int to) { return from + (((to - from) * alpha) >> 8); };
        line[column] = qRgba(mix(qRed(was), red), mix(qGreen(was), green), mix(qBlue(was), blue),
                             mix(qAlpha(was), 255));
      }
    }
  }
  tiles_.clear();
}
