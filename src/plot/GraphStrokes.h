#pragma once
// Smooth lines of any width painted straight into a 32-bit image: the
// curves of the graph workspace's picture on the screen, in a PNG and on the
// clipboard.
//
// Qt's painter strokes a wide antialiased polyline of a thousand short
// segments in about a millisecond and a half at 1000 x 1000 pixels, four at
// 2000 x 2000: twenty of them take longer than a frame. Here a line is the
// set of pixels within half its width of the polyline, each pixel covered
// by as much as its middle lies inside that (a box filter across the line):
// every segment adds its coverage, joined to its neighbours' by taking the
// larger of two, so joins and ends are round and nothing is painted twice;
// then the colour is laid over the image once, by that coverage. Vector
// pictures (SVG, PDF, a printer) are painted by Qt's painter, which keeps
// them vectors.
//
// Coordinates are the painter's: pixel (c, r) covers [c, c + 1) x [r, r + 1),
// its middle at (c + 0.5, r + 0.5).

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GraphScene.h"

/// Cuts the segment from a to b to the rectangle; false when nothing of it
/// lies inside (or an end is not finite).
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& rectangle);

/// Coverage of lines and dots over an image's pixels, then laid over the
/// image in one colour. Keeps its room from one picture to the next.
class TStrokeRaster {
 public:
  /// Makes room for images of width x height pixels, with nothing covered.
  void Reset(int width, int height);

  /// Adds a polyline of that width (device pixels) in the style: solid, in
  /// dashes of four widths with gaps of three, or in round dots one width
  /// across with their middles two and a half widths apart; dashes and dots
  /// run on along the whole polyline.
  void AddPolyline(const QPointF* points, std::size_t count, double width, TLineStyle style);
  /// Adds a round dot of that diameter.
  void AddDot(QPointF centre, double diameter);

  /// Lays the colour over the image (Format_RGB32 or
  /// Format_ARGB32_Premultiplied, of the size Reset was given) where
  /// something was added, by its coverage times opacity (0 .. 1), and
  /// forgets what was added. Not smooth: a pixel covered at least half is
  /// painted wholly, any other not at all.
  void Paint(QImage& image, TColor color, double opacity, bool smooth);

 private:
  // Coverage of the pixels within radius + 0.5 of the segment from a to b.
  void AddSegment(QPointF a, QPointF b, double radius);
  // Notes that pixels of columns first .. last, rows top .. bottom may be
  // covered.
  void Mark(int first, int last, int top, int bottom);
  // The polyline with the points left out that lie within a small fraction
  // of a pixel of the line between the points kept around them.
  const std::vector<QPointF>& Flattened(const QPointF* points, std::size_t count);

  int width_ = 0;
  int height_ = 0;
  // Row r's coverage starts at r * stride_; a row has room for four pixels
  // past its end, so that the pixels are visited four at a time.
  std::size_t stride_ = 0;
  std::vector<float> coverage_;
  // The pixels covered since the last Paint lie in the tiles listed (each
  // kTileRows x kTileColumns pixels, marked once).
  int tileColumns_ = 0;
  std::vector<std::uint8_t> marked_;
  std::vector<std::uint32_t> tiles_;
  std::vector<QPointF> flattened_;
};
