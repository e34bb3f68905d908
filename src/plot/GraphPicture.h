#pragma once
// The graph workspace's picture: a scene (GraphScene.h) painted with its
// grid, axes, curves, areas, tangents, points and legend. One function
// paints it for every use: into an image for the window, a PNG or the
// clipboard, and with a painter on an SVG generator, a PDF writer or a
// printer; graph2d-render paints the same. The control panel's plane is not
// touched by any of it.
//
// Every curve is sampled through the one sampler (GraphCurves.h). A row
// that does not read, or whose sampling ends in a message, draws nothing
// and says why; the others draw as if it were not there.

#include <QFont>
#include <QRectF>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GraphAxes.h"
#include "GraphCurves.h"
#include "GraphRelations.h"
#include "GraphScene.h"
#include "GraphStrokes.h"
#include "ProvedCurve.h"
#include "Sampler.h"

class QImage;
class QPainter;

/// A picture's size: Width x Height device pixels at PixelRatio device
/// pixels to a pixel of the screen's layout (2 on a screen at 200 %). Line
/// widths, fonts and spacings are given in the layout's pixels and grow by
/// the ratio; samples follow the device pixels.
struct TGraphFrame {
  int Width = 0;
  int Height = 0;
  double PixelRatio = 1;
};

/// How strongly an area's colour covers what lies below it, and a
/// tangent's width in pixels of the screen's layout.
inline constexpr double kGraphAreaOpacity = 0.25;
inline constexpr double kGraphTangentWidth = 1.5;

/// A number, a name or a note of the picture, and the box it is written in
/// (device pixels, the painter's coordinates).
struct TGraphLabel {
  std::string Text;
  QRectF Box;
};

/// Where the picture's parts stand.
struct TGraphLayout {
  /// The world window shown: the scene's view fitted to the picture.
  TGraphView Window;
  /// The device coordinate of the x axis' line (y = 0) and of the y axis'
  /// (x = 0), where they lie in the picture.
  std::optional<double> XAxisRow, YAxisColumn;
  TGraphTicks XTicks, YTicks;
  /// The ticks' numbers that are written (those that would meet another
  /// text, or leave the picture, are left out), the origin's "0" among them.
  std::vector<TGraphLabel> Numbers;
  std::optional<TGraphLabel> XName, YName;
  /// The legend's box (empty when there is none), its rows in order (the
  /// scene's indexes) with the box of each name, and how many rows did not
  /// fit (then the last line says so).
  QRectF Legend;
  std::vector<std::size_t> LegendRows;
  std::vector<QRectF> LegendNames;
  int LegendLeftOut = 0;
};

/// The mapping of the scene's picture on the frame: the scene's view fitted
/// to it (LayoutGraph's Window) on the scene's axes, linear or logarithmic.
/// Everything the picture draws is placed through it; so is whatever a
/// window draws over the picture (the analysis' points, a trace's mark),
/// and ToWorld reads the world point under the pointer. The scene's view
/// must be drawable once fitted (AxesRefusal says nothing).
TGraphMapping GraphMapping(const TGraphScene& scene, const TGraphFrame& frame);

/// The same mapping for the proofs (ProveCurve, ProveRelation): their
/// pixels are the picture's device pixels, each the world rectangle the
/// mapping sends to it ([10^a, 10^b] along a logarithmic axis).
TPlaneMapping ProofMapping(const TGraphMapping& mapping);

/// The world points a tangent's line is drawn through: its two ends on
/// linear axes. On a logarithmic axis the line is no straight line in the
/// picture: points of it about two device pixels apart along x (evenly in
/// log10 x on a logarithmic x axis), within the picture and a picture's
/// width beside it; a point at or below 0 on a logarithmic axis has no
/// place there and breaks it.
std::vector<QPointF> TangentPoints(const TGraphTangent& tangent, const TGraphMapping& mapping);

/// The font of the picture's numbers and names at the ratio.
QFont GraphFont(double pixelRatio);

/// What the legend calls a row: its name, or its curve's text.
std::string RowName(const TGraphRow& row);

/// The layout of the scene on the frame, with drawn[i] telling whether row
/// i drew (only those go into the legend). The scene's view must be
/// drawable once fitted (ViewDrawable).
TGraphLayout LayoutGraph(const TGraphScene& scene, const TGraphFrame& frame,
                         const std::vector<bool>& drawn);

/// What a picture drew of one row.
struct TRowDrawn {
  /// A curve's samples as drawn (nullptr for a row of points, a hidden row
  /// and one that drew nothing).
  std::shared_ptr<const TCurveSampling> Curve;
  /// A relation's proved picture (nullptr for the other kinds).
  std::shared_ptr<const TRelationLayer> Relation;
  /// Why the row draws nothing (the engine's message, or the fault's text);
  /// empty when it draws.
  std::string Message;
};

/// One shape of a shaded area as a picture painted it: the samples of its
/// upper boundary (the area's row) and of its lower one (the other row's,
/// index for index; empty: down to the x axis), in world coordinates.
struct TAreaDrawn {
  std::size_t Area = 0;  ///< the scene's index
  std::vector<QPointF> Upper, Lower;
};

/// What a picture drew.
struct TGraphDrawn {
  /// Index for index with the scene's rows.
  std::vector<TRowDrawn> Rows;
  /// The areas' shapes, a run of samples with values each, in the scene's
  /// order (none for an area out of sight).
  std::vector<TAreaDrawn> Areas;
  TGraphLayout Layout;
  /// False when the watch stopped the painting (the picture is unfinished)
  /// or the view could not be drawn (Message says why; the picture is
  /// paper only).
  bool Completed = true;
  std::string Message;
};

/// Samples kept from one picture to the next by row (see TRowSamplingKey),
/// with the room of the painting: a picture painted again after one row
/// changed samples only that row.
class TGraphCache {
 public:
  TGraphCache();
  ~TGraphCache();
  TGraphCache(const TGraphCache&) = delete;
  TGraphCache& operator=(const TGraphCache&) = delete;

  /// How many rows' samples are kept (those of the last picture).
  std::size_t Size() const { return entries_.size(); }
  /// How many rows the last picture sampled (the others it found here).
  std::size_t Sampled() const { return sampled_; }

 private:
  friend class TGraphPainting;
  struct TEntry {
    TRowSamplingKey Key;
    std::shared_ptr<const TCurveSampling> Sampling;
    bool Used = false;
  };
  std::vector<TEntry> entries_;
  std::size_t sampled_ = 0;
  TRowSampler sampler_;
  TStrokeRaster strokes_;
  TRelationLayers relations_;
  struct TRaster;
  std::unique_ptr<TRaster> raster_;
};

/// Paints the scene over the whole image (any format; at its device pixel
/// ratio) and returns what it drew. The watch is told Begin once, polled as
/// a Draw polls it while rows are sampled, and told End; when it stops the
/// painting, the image is left unfinished. With a cache, rows sampled for
/// an earlier picture of the same frame are not sampled again.
TGraphDrawn PaintGraph(QImage& image, const TGraphScene& scene, TSamplingWatch& watch,
                       TGraphCache* cache = nullptr);

/// Paints the scene with the painter over the rectangle (0, 0) .. (width,
/// height) of its coordinates, taken as device pixels at the ratio: for an
/// SVG generator, a PDF writer or a printer. The same picture as above,
/// but its curves stroked by the painter, so that they stay vectors.
TGraphDrawn PaintGraph(QPainter& painter, const TGraphFrame& frame, const TGraphScene& scene,
                       TSamplingWatch& watch, TGraphCache* cache = nullptr);
