#pragma once
// The classic page as a pgfplots picture (PgfplotsText.h): what its Draws
// joined, noted while they draw it, in world coordinates straight from the
// sampler's point table, so that every coordinate in the file is a sample
// the Draw computed and no curve is sampled a second time.
//
// A branch is a run of segments that the raster joined: the curve breaks
// where a Draw broke it (a message ends a Draw before any curve, a fault
// after the segments before it, a Draw Where Defined skips a sample) and
// where the raster left a segment out because an end lay off the plane.
// The picture's view is that of the last Draw (the view in force, when one
// is); a Draw of another world window is carried over into it through the
// plane, so that it stands where it stands on the plane.

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "PgfplotsText.h"
#include "PlotRecord.h"

/// What a recording plane noted of one Draw's curve: its world window and
/// colour and its runs of joined samples.
struct TPgfDrawnCurve {
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  TColor Color = 0;
  std::vector<std::vector<TPgfPoint>> Branches;
  /// The point-table index of the last point of the last branch.
  std::int32_t LastIndex = -1;
};

/// A bitmap plane (white, of the size given) that notes beside its pixels
/// the world coordinates of every curve segment a Draw on it joins, read
/// from the point table of the record it follows while the segment is
/// drawn, and where the axes were drawn. Its pixels are those of any plane.
class TPgfRecordingPlane final : public TPlotPlane, public TPlaneRecorder {
 public:
  TPgfRecordingPlane(int width, int height, double pixelRatio = 1.0);
  TBitmap& PlaneBitmap() override { return bitmap_; }
  TCanvas& PlaneCanvas() override { return canvas_; }
  int PlaneWidth() const override { return bitmap_.Width(); }
  int PlaneHeight() const override { return bitmap_.Height(); }
  /// Ends the current Draw's curve: a Draw shows the plane once its curve
  /// is drawn.
  void ShowPlane() override {
    ended_ = true;
    open_.clear();
  }
  double PixelRatio() const override { return pixelRatio_; }
  TPlaneRecorder* Recorder() override { return this; }

  /// The record whose Draws draw on this plane; its point table and world
  /// window are read as each segment is noted. Before a Draw.
  void Follow(const TPlotRecord& record) { record_ = &record; }

  void CurveSegment(std::int32_t from, double x1, double y1, double x2, double y2,
                    TColor color) override;
  /// The axes are the only canvas lines a Draw draws: the world window of
  /// each is noted as one with axes.
  void CanvasLine(int x1, int y1, int x2, int y2, TColor color) override;
  void Text(int, int, const std::string&, const QFont&, TColor) override {}
  /// A proved picture's pixels are noted as plane pixels: they stand where
  /// they stand on the plane whatever the Draw's window.
  void PixelRun(int x1, int row, int x2, TColor color) override;

  /// Every Draw's curve that joined a segment, in the order drawn.
  const std::vector<TPgfDrawnCurve>& Curves() const { return curves_; }
  /// Whether axes were drawn in the world window given.
  bool AxesDrawnIn(double xMin, double xMax, double yMin, double yMax) const;

  /// Pixels X1 .. X2-1 of rows Row .. LastRow painted in one colour by one
  /// Draw's proved picture (a curve's, a relation's, their dots).
  struct TPixelBlock {
    int X1 = 0, X2 = 0, Row = 0, LastRow = 0;
    TColor Color = 0;
  };
  /// Every proved picture's pixels, the runs of one column span on
  /// consecutive rows joined, in the order the Draws painted them.
  const std::vector<TPixelBlock>& PixelBlocks() const { return blocks_; }

 private:
  TBitmap bitmap_;
  TCanvas canvas_{bitmap_, nullptr};
  double pixelRatio_;
  const TPlotRecord* record_ = nullptr;
  std::vector<TPgfDrawnCurve> curves_;
  struct TWindow {
    double XMin, XMax, YMin, YMax;
    friend bool operator==(const TWindow&, const TWindow&) = default;
  };
  std::vector<TWindow> axes_;
  bool ended_ = true;
  std::vector<TPixelBlock> blocks_;
  // The blocks of the Draw being painted that the next row may extend, by
  // their columns and colour: a block grows only within its Draw, so that
  // the order in which Draws overlap is kept.
  std::map<std::tuple<int, int, TColor>, std::size_t> open_;
};

/// The size of a picture of the page: its width in the unit, its height
/// in the plane's proportion.
struct TPgfPageSize {
  double Width = 12;
  TPgfUnit Unit = TPgfUnit::Cm;
};

/// The page recorded on the plane as a picture, in the world window
/// xMin .. xMax, yMin .. yMax (the last Draw's, or the view's): every
/// curve a Draw joined, one TPgfCurve each in its colour, one plane pixel
/// wide; every proved picture's pixels as opaque rectangles of the world
/// boxes the proof covered (a pixel's column c spans c - 1/2 .. c + 1/2 of
/// the plane's mapping), under the curves; the axes when a Draw drew them in that window, in red
/// through the origin, with their ticks where the plane's axes put them, labelled by their
/// multiples of the spacing and the power of ten noted at the far end. Nothing shows where the axes
/// could not be drawn (a reversed range, ticks beyond the integer range).
TPgfPicture ClassicPgfPicture(const TPgfRecordingPlane& plane, double xMin, double xMax,
                              double yMin, double yMax, const TPgfPageSize& size = {});

/// The same for the window of the record that drew on the plane last.
TPgfPicture ClassicPgfPicture(const TPgfRecordingPlane& plane, const TPlotRecord& record,
                              const TPgfPageSize& size = {});
