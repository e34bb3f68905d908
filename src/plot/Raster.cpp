// Raster lines and the curve polyline, written straight into the rows of the
// 24-bit plane. The curve is the hot path of a Draw: no platform call is made
// per pixel or per line; the rows' address is fetched once for the curve and
// a line steps from row to row by the rows' stride.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <utility>

#include "PlotRecord.h"

namespace {

struct TColorBytes {
  std::uint8_t blue, green, red;
};

inline void SetPixel(std::uint8_t* line, int column, TColorBytes color) {
  PutPixel(line + 3 * column, color.red, color.green, color.blue);
}

// Where lines are written: the plane's size within the bitmap's (the plane
// is the image's size; the bitmap's own size only guards memory), and its
// rows, fetched once for all the lines of a curve.
struct TRaster {
  TBitmap& bitmap;
  int width;
  int height;
  std::uint8_t* rows = nullptr;  // row 0; row r lies stride * r bytes on
  std::ptrdiff_t stride = 0;

  bool Holds(TPixel p) const { return p.X >= 0 && p.X < width && p.Y >= 0 && p.Y < height; }
};

TRaster RasterOf(TPlotPlane& plane) {
  TBitmap& bitmap = plane.PlaneBitmap();
  TRaster raster{bitmap, std::min(plane.PlaneWidth(), bitmap.Width()),
                 std::min(plane.PlaneHeight(), bitmap.Height())};
  if (raster.width > 0 && raster.height > 0) {
    raster.rows = bitmap.ScanLine(0);
    raster.stride = bitmap.Stride();
  }
  return raster;
}

// The line from `from` to `to`, both in the raster, both ends included;
// rowPtr follows the row being written.
void Trace(const TRaster& raster, TPixel from, TPixel to, TColorBytes color,
           std::uint8_t*& rowPtr) {
  // Traced from the left end, so that A-B and B-A set the same pixels; a
  // vertical line keeps the order it was given.
  if (to.X < from.X) std::swap(from, to);
  raster.bitmap.Changed(from.X, std::min(from.Y, to.Y), to.X + 1, std::max(from.Y, to.Y) + 1);
  const int dx = to.X - from.X;
  const int dy = to.Y - from.Y;
  const int ady = std::abs(dy);
  const std::ptrdiff_t rowStep = dy < 0 ? -raster.stride : raster.stride;

  int column = from.X;
  // A local copy of the row address: the byte stores could alias the
  // record's RowPtr and would force it to be reloaded after every pixel.
  std::uint8_t* line = rowPtr = raster.rows + raster.stride * from.Y;
  const auto nextRow = [&] {
    line += rowStep;
    rowPtr = line;
  };
  SetPixel(line, column, color);

  if (dy == 0) {  // horizontal run, one row
    for (int c = column + 1; c <= to.X; ++c) SetPixel(line, c, color);
    return;
  }
  if (dx == 0) {  // vertical run
    for (int i = 0; i < ady; ++i) {
      nextRow();
      SetPixel(line, column, color);
    }
    return;
  }
  if (dx == ady) {  // exact diagonal
    for (int i = 0; i < dx; ++i) {
      nextRow();
      SetPixel(line, ++column, color);
    }
    return;
  }

  // Midpoint rule on the decision value e; a tie (e == 0) keeps the minor
  // coordinate.
  if (dx > ady) {  // x major: the row changes at most ady times
    const int major = dx, minor = ady;
    int e = 2 * minor - major;
    for (int i = 0; i < major; ++i) {
      ++column;
      if (e > 0) {
        nextRow();
        e += 2 * (minor - major);
      } else {
        e += 2 * minor;
      }
      SetPixel(line, column, color);
    }
  } else {  // y major: every step is a new row
    const int major = ady, minor = dx;
    int e = 2 * minor - major;
    for (int i = 0; i < major; ++i) {
      nextRow();
      if (e > 0) {
        ++column;
        e += 2 * (minor - major);
      } else {
        e += 2 * minor;
      }
      SetPixel(line, column, color);
    }
  }
}

}  // namespace

void TPlotRecord::PutLine(TPixel from, TPixel to, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
  const TRaster raster = RasterOf(plane_);
  // No clipping: a line with an end off the plane is left out entirely.
  if (!raster.Holds(from) || !raster.Holds(to)) return;
  Trace(raster, from, to, TColorBytes{blue, green, red}, RowPtr);
}

void TPlotRecord::DrawPolyline(const TPointTable& points, std::uint16_t count, std::uint8_t red,
                               std::uint8_t green, std::uint8_t blue) {
  const int width = plane_.PlaneWidth();
  const int height = plane_.PlaneHeight();
  const auto inPlane = [width, height](TPixel p) {
    return p.X >= 0 && p.X < width && p.Y >= 0 && p.Y < height;
  };
  // The table holds 801 points; a larger count is cut to them rather than
  // read past the end.
  const int last = std::min<int>(count, static_cast<int>(points.size())) - 1;

  // Each point is mapped once, column before row, so a fault from PixelX or
  // PixelY stops the curve at that point with the earlier segments drawn.
  // Point 0 is mapped before the count is looked at. The points are mapped
  // in a loop of their own, before any segment is drawn, so that the
  // processor works on several at once; the fault, if any, is raised again
  // once the segments before it are drawn.
  // The unrounded column and row go to the plane's recorder, when it has
  // one, with the segments drawn.
  std::array<TPixel, MaxPointIndex + 1> pixels;
  std::array<double, MaxPointIndex + 1> columns, rows;
  int mapped = 0;  // points 0 .. mapped-1 have their pixels
  std::optional<FloatingPointFault> fault;
  try {
    for (; mapped <= std::max(last, 0); ++mapped) {
      const TPlotPoint& point = points[static_cast<std::size_t>(mapped)];
      const Extended column = ColumnOf(point.X);
      const std::int32_t x = RoundToInt(column);
      const Extended row = RowOf(point.Y);
      pixels[static_cast<std::size_t>(mapped)] = TPixel{x, RoundToInt(row)};
      columns[static_cast<std::size_t>(mapped)] = static_cast<double>(column);
      rows[static_cast<std::size_t>(mapped)] = static_cast<double>(row);
    }
  } catch (const FloatingPointFault& raised) {
    fault = raised;
  }

  TPlaneRecorder* const recorder = plane_.Recorder();
  const TRaster raster = RasterOf(plane_);
  const TColorBytes color{blue, green, red};
  for (int i = 1; i < mapped; ++i) {
    const TPixel previous = pixels[static_cast<std::size_t>(i - 1)];
    const TPixel next = pixels[static_cast<std::size_t>(i)];
    // A point off the plane takes both segments that touch it out of the
    // curve; the rest is drawn.
    if (!inPlane(previous) || !inPlane(next)) continue;
    // The raster is fetched once, not for every segment as PutLine would.
    if (raster.Holds(previous) && raster.Holds(next)) Trace(raster, previous, next, color, RowPtr);
    if (recorder != nullptr) {
      recorder->CurveSegment(i - 1, columns[static_cast<std::size_t>(i - 1)],
                             rows[static_cast<std::size_t>(i - 1)],
                             columns[static_cast<std::size_t>(i)],
                             rows[static_cast<std::size_t>(i)], RGBColor(red, green, blue));
    }
  }
  if (fault) throw *fault;
}
