#pragma once
// The page as a vector picture: what the Draws put on a plane, noted while
// they draw it (PlotRecord.h's TPlaneRecorder), and painted again with
// Qt's own generators as SVG or PDF (and on a printer, by the window).
//
// The curves keep their unrounded plane coordinates, so a picture scaled up
// stays smooth; the axes keep the pixels the canvas drew, so a picture
// rasterised at the plane's size has its axis lines on the plane's rows and
// columns. A plane pixel (c, r) is the unit square from (c, r) to (c + 1,
// r + 1) of the picture, and a point of the plane at column c, row r lies at
// (c + 0.5, r + 0.5), the middle of the pixel it rounds to.

#include <QByteArray>
#include <QFont>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "Color.h"
#include "PlotRecord.h"
#include "Sampler.h"

class QPainter;

/// One thing drawn on the plane, in plane coordinates (see above).
struct TVectorItem {
  enum class TKind {
    Curve,   ///< a run of joined curve segments: Points are the unrounded ends
    Line,    ///< a canvas line: Points are its two pixels, the second excluded
    Text,    ///< Text in Font with its cell's top left at Points[0]
    Pixels,  ///< runs of a proved picture's pixels: each pair of Points (x1, row), (x2, row)
             ///< covers pixels x1 .. x2-1 of the row
  };
  TKind Kind = TKind::Curve;
  TColor Color = 0;
  QPolygonF Points;
  QString Text;
  QFont Font;
  /// Curve: the index in the Draw's point table of the last point.
  std::int32_t LastIndex = 0;
};

/// A curve as a printout's legend lists it: its text and its colour.
struct TLegendRow {
  std::string Text;
  TColor Color = 0;
  friend bool operator==(const TLegendRow&, const TLegendRow&) = default;
};

/// The page as drawn: a white plane of Width x Height pixels at PixelRatio
/// plane pixels to a pixel of the screen's layout, and what was drawn on it
/// in order.
struct TVectorPicture {
  int Width = 0;
  int Height = 0;
  double PixelRatio = 1.0;
  /// Plane pixels per unit of x and of y in the mapping of the last Draw
  /// (its world window on this plane); 0 before any Draw.
  double PixelsPerUnitX = 0;
  double PixelsPerUnitY = 0;
  std::vector<TVectorItem> Items;
  /// The curves drawn, in the order drawn, for a legend beside the
  /// picture; never painted into the picture itself.
  std::vector<TLegendRow> Legend;
};

/// A bitmap plane that notes what is drawn on it: a Draw or a replay on it
/// draws the same pixels as on any plane, and gives the picture beside them.
class TRecordingPlane final : public TPlotPlane, public TPlaneRecorder {
 public:
  /// A white plane of width x height pixels at the pixel ratio.
  TRecordingPlane(int width, int height, double pixelRatio);
  TBitmap& PlaneBitmap() override { return bitmap_; }
  TCanvas& PlaneCanvas() override { return canvas_; }
  int PlaneWidth() const override { return bitmap_.Width(); }
  int PlaneHeight() const override { return bitmap_.Height(); }
  void ShowPlane() override {}
  double PixelRatio() const override { return picture_.PixelRatio; }
  TPlaneRecorder* Recorder() override { return this; }

  /// Segments that continue the curve run before them (the next index, the
  /// same colour) join it.
  void CurveSegment(std::int32_t from, double x1, double y1, double x2, double y2,
                    TColor color) override;
  void CanvasLine(int x1, int y1, int x2, int y2, TColor color) override;
  void Text(int x, int y, const std::string& text, const QFont& font, TColor color) override;
  /// Runs of the same colour one after another join one item.
  void PixelRun(int x1, int row, int x2, TColor color) override;

  /// What was drawn so far; the scale is that of the record given.
  TVectorPicture Picture(const TPlotRecord& plot) const;

 private:
  TBitmap bitmap_;
  TCanvas canvas_{bitmap_, nullptr};
  TVectorPicture picture_;
};

/// Paints the picture into the rectangle of the painter's coordinates given
/// by target (the plane stretched to fill it): a white plane, clipped to
/// its rectangle, and the items in their colours. The stretch applies to
/// the geometry only: lines are one plane pixel wide and texts keep their
/// shape at the smaller of the two stretches, each text centred where the
/// geometry puts its cell's middle.
void PaintVectorPicture(QPainter& painter, const TVectorPicture& picture, const QRectF& target);

/// The picture as the bytes of an SVG file whose view box is the plane
/// (Width x Height), or an empty array when it could not be made (reason
/// says why). A page of many Draws takes seconds, so the painting is
/// watched as a Draw's sampling is: Begin with the points to paint, Poll
/// often, End however it ends. When Poll throws DrawInterrupted the
/// painting stops and the exception passes on. It is painted on a thread
/// of its own: the generator's last step (writing the whole document out)
/// cannot be interrupted, so when the watch stops, that thread is left to
/// finish on its own and its bytes are dropped. The application waits for
/// such a thread as it quits.
QByteArray SvgBytes(const TVectorPicture& picture, std::string& reason, TSamplingWatch& watch);

/// The picture as the bytes of a one-page PDF file, the page the plane's
/// size at 96 pixels of the screen's layout to the inch, or an empty array
/// when it could not be made (reason says why). Watched and painted as
/// SvgBytes is (the writer's last step compresses the whole page).
QByteArray PdfBytes(const TVectorPicture& picture, std::string& reason, TSamplingWatch& watch);

/// Whether an SVG or PDF painting that a watch stopped is still finishing
/// on its own thread; a program that ends without quitting its
/// application's event loop ends at once (std::_Exit) while it is.
bool PaintingLeftRunning();
