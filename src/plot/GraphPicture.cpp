/*
 * Samples a scene's rows, lays out axes, numbers, names and legend, and paints the result into a
 * QImage or through a QPainter. Both PaintGraph overloads run one TGraphPainting in a fixed order:
 * Sample, PaintUnder, and, when the sampling succeeded, PaintCurves and PaintOver. Sample fills
 * drawn_, the record handed back to the caller, and sets the two axis mappings the later steps
 * convert with. LayoutGraph measures and places without painting, so its boxes fit only if the
 * painting uses the same fonts and names. A TGraphCache carries samples and rasters from one
 * picture to the next. Positions are device pixels, with rows growing downwards.
 */
#include "GraphPicture.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Fault.h"
#include "PlotRecord.h"

namespace {

// Lengths of the layout, in pixels of the screen's layout (times the ratio
// on the device).
constexpr double kFontPixels = 12;
constexpr double kTickSpacing = 50;  // the least distance of two numbered ticks
constexpr double kNumberGap = 12;    // the least room between two numbers
constexpr double kLabelGap = 4;      // a number's distance from its axis
constexpr double kEdgePad = 3;       // a text's least distance from the edge
constexpr double kTickLength = 3;    // a tick mark, each side of its axis
constexpr double kLegendMargin = 8;  // the legend's distance from the corner
constexpr double kLegendPad = 6;
constexpr double kLegendSample = 24;    // the line that shows a row's colour
constexpr double kLegendWidest = 0.4;   // of the picture, for a row's name
constexpr double kLabelBackdrop = 0.8;  // opacity of the paper behind a number

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

QColor ColorOf(TColor color, double opacity = 1) {
  QColor qt = ToQColor(color);
  qt.setAlphaF(static_cast<float>(opacity));
  return qt;
}

// A line across the whole picture, whole device pixels thick and on whole
// pixels, so that it is as sharp as a pixel: the pixel a curve's point at
// that coordinate rounds to on the plane (halves to even), and its
// neighbours for a thicker line.
QRectF CrispLine(double at, int thickness, bool vertical, const TGraphFrame& frame) {
  const double first = std::nearbyint(at - 0.5 - (thickness - 1) / 2.0);
  return vertical ? QRectF(first, 0, thickness, frame.Height)
                  : QRectF(0, first, frame.Width, thickness);
}

// A ratio of 1.25 gives 1 pixel and 1.5 gives 2; the lower bound keeps lines visible at ratios
// below a half.
int Thickness(double ratio) { return std::max(1, static_cast<int>(std::lround(ratio))); }

// The pen of a row's curve, for the painter.
QPen CurvePen(const TGraphRow& row, double ratio) {
  QPen pen(ToQColor(row.Color), std::clamp(row.Width, kMinRowWidth, kMaxRowWidth) * ratio,
           Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // In widths, as the raster's strokes lay them.
  if (row.Style == TLineStyle::Dashed) pen.setDashPattern({4, 3});
  // The round caps add half a width at each end, so a dash of almost no length becomes a round
  // dot, and the dots follow each other every 0.01 + 2.49 = 2.5 widths. A length of 0 would leave
  // it to the paint engine whether a dot appears.
  if (row.Style == TLineStyle::Dotted) pen.setDashPattern({0.01, 2.49});
  return pen;
}

// Whether a row is drawn one plane pixel wide by the plane's own raster: one
// pixel of the layout, a device pixel, not smoothed.
bool PlaneRules(const TGraphRow& row, const TGraphOptions& options, double ratio) {
  // FrameOf passes this answer to the sampler, and PaintCurves uses it to send a row of an image
  // to PaintPlaneRow. Both must ask the same question, or samples taken for one raster would be
  // drawn by the other.
  return !options.Antialiasing && row.Width <= kMinRowWidth && row.Style == TLineStyle::Solid &&
         ratio == 1;
}

// The polyline cut to the rectangle: its runs inside, each end clipped where
// it leaves; a point that is not finite breaks it.
std::vector<QPolygonF> ClippedPolyline(const std::vector<QPointF>& points, const QRectF& rect) {
  // `open` tells whether the last part ends exactly at the point the next segment starts from, so
  // that the segment may continue it.
  std::vector<QPolygonF> parts;
  bool open = false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    QPointF a = points[i - 1], b = points[i];
    if (!ClipSegment(a, b, rect)) {
      open = false;
      continue;
    }
    // A start that the clipping moved means the line comes in from outside, so a new part begins
    // there even if the last one was open.
    if (!open || a != points[i - 1]) parts.push_back(QPolygonF{a});
    parts.back() << b;
    // An end that the clipping moved means the line left the rectangle; the next segment must not
    // be joined to it along the edge.
    open = b == points[i];
  }
  return parts;
}

// The box is widened by `room` on all sides before the test, so a gap smaller than that counts as
// meeting. Rectangles that only touch do not intersect, and an empty list meets nothing.
bool Meets(const QRectF& box, const std::vector<QRectF>& taken, double room) {
  const QRectF wide = box.adjusted(-room, -room, room, room);
  return std::any_of(taken.begin(), taken.end(),
                     [&wide](const QRectF& other) { return wide.intersects(other); });
}

}  // namespace

// LayoutGraph and TGraphPainting::Sample build their window and mappings from the same arguments.
// The three places have to stay in step, or positions computed from this mapping would miss what
// is painted.
TGraphMapping GraphMapping(const TGraphScene& scene, const TGraphFrame& frame) {
  const TGraphOptions& options = scene.Options;
  const TGraphView window = FitView(scene.View, frame.Width, frame.Height, options.EqualScale,
                                    options.XScale, options.YScale);
  return {TAxisMapping(window.XMin, window.XMax, frame.Width, false, options.XScale),
          TAxisMapping(window.YMin, window.YMax, frame.Height, true, options.YScale)};
}

TPlaneMapping ProofMapping(const TGraphMapping& mapping) {
  TPlaneMapping plane;
  plane.ScaleX = mapping.X.Factor();
  plane.OffsetX = mapping.X.Offset();
  // The plane's rows fall as y grows: its scale is the size of the factor.
  plane.ScaleY = -mapping.Y.Factor();
  // The offset is passed on unchanged: between the two mappings only the sign of the y factor
  // differs.
  plane.OffsetY = mapping.Y.Offset();
  plane.Width = mapping.X.Pixels();
  plane.Height = mapping.Y.Pixels();
  plane.XScale = mapping.X.Scale();
  plane.YScale = mapping.Y.Scale();
  return plane;
}

// On two linear axes the tangent stays straight and its two ends are enough. On a logarithmic axis
// it bends, so it is sampled, and the result may be empty when no part of it comes near the
// picture; callers must not take a first point from it unchecked there.
std::vector<QPointF> TangentPoints(const TGraphTangent& tangent, const TGraphMapping& mapping) {
  const double from = tangent.X - tangent.HalfWidth, to = tangent.X + tangent.HalfWidth;
  const auto at = [&tangent](double x) {
    return QPointF(x, tangent.Y + tangent.Slope * (x - tangent.X));
  };
  const TAxisMapping& x = mapping.X;
  if (!x.Logarithmic() && !mapping.Y.Logarithmic()) {
    // A tangent at (1, 2) with slope 3 and half width 0.5 gives (0.5, 0.5) and (1.5, 3.5).
    return {QPointF(from, tangent.Y - tangent.Slope * tangent.HalfWidth),
            QPointF(to, tangent.Y + tangent.Slope * tangent.HalfWidth)};
  }
  std::vector<QPointF> points;
  // Nothing at or below 0 has a place on a logarithmic axis. Written as a negation, the test also
  // catches an end that is not a number.
  if (x.Logarithmic() && !(to > 0)) return points;
  const double width = x.Pixels();
  // The samples reach one picture width beyond each side, the same range PaintOver clips to, so
  // the cut ends stay out of sight.
  double low = x.Mapped(x.ToWorld(-width));
  double high = x.Mapped(x.ToWorld(2 * width));
  // A left end at or below 0 has no logarithm; the line then starts at the limit one width left of
  // the picture.
  if (!x.Logarithmic() || from > 0) low = std::max(low, x.Mapped(from));
  high = std::min(high, x.Mapped(to));
  if (!(low < high)) return points;
  // One segment for every two device pixels: a tangent over all three widths of a picture 800 wide
  // takes 2400 / 2 = 1200 segments and 1201 points. At least one segment keeps the division by
  // `count` below defined, and the upper bound limits the cost.
  const int count =
      static_cast<int>(std::clamp(std::ceil((high - low) * x.PixelsPerUnit() / 2), 1.0, 4096.0));
  for (int i = 0; i <= count; ++i) points.push_back(at(x.Unmapped(low + (high - low) * i / count)));
  return points;
}

// LayoutGraph measures with this font and the painting sets its text in it, so both have to pass
// the same ratio. Pixel sizes are whole and must be above 0: a ratio of 1.5 gives 18, and a very
// small one is held at 1.
QFont GraphFont(double pixelRatio) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(kFontPixels * pixelRatio))));
  return font;
}

// LayoutGraph sizes the legend's name column from this text and PaintOver cuts the same text to
// that column, so both go through here instead of reading row.Name.
std::string RowName(const TGraphRow& row) {
  if (!row.Name.empty()) return row.Name;
  if (row.Kind == TGraphRow::TKind::Points) {
    return QCoreApplication::translate("TGraphPicture", "Points").toStdString();
  }
  return CurveText(row.Curve);
}

// ---- layout

TGraphLayout LayoutGraph(const TGraphScene& scene, const TGraphFrame& frame,
                         const std::vector<bool>& drawn) {
  // Order matters here: the window and the ticks come first, then legend, axis names and numbers,
  // each giving way to the boxes placed before it. `drawn` tells by row index whether the row has
  // something to show; a row beyond its end counts as not drawn.
  TGraphLayout layout;
  const TGraphOptions& options = scene.Options;
  layout.Window = FitView(scene.View, frame.Width, frame.Height, options.EqualScale, options.XScale,
                          options.YScale);
  const TGraphView& window = layout.Window;
  const double ratio = frame.PixelRatio;
  const double width = frame.Width, height = frame.Height;
  const TAxisMapping x(window.XMin, window.XMax, frame.Width, false, options.XScale);
  const TAxisMapping y(window.YMin, window.YMax, frame.Height, true, options.YScale);
  const QFont font = GraphFont(ratio);
  const QFontMetricsF metrics(font);
  QFont italic = font;
  italic.setItalic(true);
  const QFontMetricsF italicMetrics(italic);
  const double gap = kLabelGap * ratio, pad = kEdgePad * ratio;
  const double lineHeight = metrics.height();
  const auto textWidth = [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(ToQString(text));
  };

  // The x axis runs where y is 0, so its row comes from the y mapping, and the column of the y
  // axis from the x mapping. They stay empty when 0 is outside the window, which the code below
  // reads as an axis out of sight; a 0 exactly on the window's edge still counts as inside.
  if (window.YMin <= 0 && 0 <= window.YMax) layout.XAxisRow = y.ToDevice(0);
  if (window.XMin <= 0 && 0 <= window.XMax) layout.YAxisColumn = x.ToDevice(0);
  // The grid needs the ticks too, even when no axes are wanted and no numbers will be placed.
  if (options.Axes || options.Grid) {
    layout.XTicks =
        GraphTicks(x, kTickSpacing * ratio, options.PiTicksX, textWidth, kNumberGap * ratio);
    // Numbers on the y axis stand above each other, so what limits their density is the height of
    // a line and not the width of the text.
    layout.YTicks = GraphTicks(
        y, kTickSpacing * ratio, options.PiTicksY,
        [lineHeight](const std::string&) { return lineHeight; }, kNumberGap * ratio);
  }

  // What is placed first keeps its place; a number that would meet it is
  // left out. The legend and the names first, then the numbers.
  std::vector<QRectF> taken;
  const double room = 2 * ratio;

  // The legend.
  if (options.Legend != TLegendPlace::Hidden) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < scene.Rows.size(); ++i) {
      if (scene.Rows[i].Visible && i < drawn.size() && drawn[i]) rows.push_back(i);
    }
    if (!rows.empty()) {
      // A legend row is at least as high as the widest curve line, so that thick samples in
      // neighbouring rows do not run into each other.
      const double rowHeight = std::max(lineHeight, kMaxRowWidth * ratio) + 2 * ratio;
      const double padding = kLegendPad * ratio, margin = kLegendMargin * ratio;
      const double sample = kLegendSample * ratio;
      // A name takes at most a part of the picture, and what the box leaves
      // of the picture's width.
      const double widest =
          std::min(kLegendWidest * width, width - 2 * margin - 3 * padding - sample);
      // As many rows as the picture's height holds, the last line then
      // telling how many more there are.
      const auto fitting =
          static_cast<std::size_t>(std::max(0.0, (height - 2 * margin - 2 * padding) / rowHeight));
      // At a ratio of 1 a picture 80 wide leaves min(0.4 * 80, 80 - 16 - 18 - 24) = 22 for a name.
      // If not one row fits, or the room for names is narrower than a line is high, there is no
      // legend at all. A negative height is raised to 0 above, before the conversion to an
      // unsigned count.
      if (fitting >= 1 && widest >= lineHeight) {
        std::size_t shown = rows.size();
        if (shown > fitting) {
          // One line is given up for the note on the rest: with 10 rows and room for 4, 3 are
          // shown and 7 left out. With room for a single line no row is shown and only the note
          // remains, so LegendNames may be empty while a legend exists.
          shown = fitting - 1;
          layout.LegendLeftOut = static_cast<int>(rows.size() - shown);
        }
        double names = 0;
        for (std::size_t i = 0; i < shown; ++i) {
          // The column is as wide as its widest name, but no wider than `widest`; PaintOver elides
          // the names that are longer.
          names = std::max(names, std::min(widest, textWidth(RowName(scene.Rows[rows[i]]))));
        }
        if (layout.LegendLeftOut > 0) {
          const QString more = QCoreApplication::translate("TGraphPicture", "\u2026 and %n more",
                                                           nullptr, layout.LegendLeftOut);
          names = std::max(names, std::min(widest, metrics.horizontalAdvance(more)));
        }
        // The three paddings stand left of the sample, between sample and name, and right of the
        // name.
        const double boxWidth = 2 * padding + sample + padding + names;
        const double lines = static_cast<double>(shown) + (layout.LegendLeftOut > 0 ? 1 : 0);
        const double boxHeight = 2 * padding + lines * rowHeight;
        const bool left =
            options.Legend == TLegendPlace::TopLeft || options.Legend == TLegendPlace::BottomLeft;
        const bool top =
            options.Legend == TLegendPlace::TopLeft || options.Legend == TLegendPlace::TopRight;
        layout.Legend = QRectF(left ? margin : width - margin - boxWidth,
                               top ? margin : height - margin - boxHeight, boxWidth, boxHeight);
        for (std::size_t i = 0; i < shown; ++i) {
          // LegendRows and LegendNames grow together: PaintOver uses one index for both.
          layout.LegendRows.push_back(rows[i]);
          layout.LegendNames.emplace_back(
              layout.Legend.left() + 2 * padding + sample,
              layout.Legend.top() + padding + static_cast<double>(i) * rowHeight, names, rowHeight);
        }
        taken.push_back(layout.Legend);
      }
    }
  }

  // Without axes the ticks (for a grid) and the legend are kept, while names and numbers stay
  // empty.
  if (!options.Axes) return layout;

  // Where the numbers of each axis stand across it: beside its line, or at
  // the picture's edge nearest to it when it lies outside.
  double xNumbersTop = 0;
  if (layout.XAxisRow) {
    xNumbersTop = *layout.XAxisRow + gap;
    if (xNumbersTop + lineHeight > height - pad) xNumbersTop = *layout.XAxisRow - gap - lineHeight;
  } else {
    // With the window wholly above 0 the axis lies below the picture, so the numbers stand at the
    // lower edge; otherwise they stand at the upper one.
    xNumbersTop = window.YMin > 0 ? height - pad - lineHeight : pad;
  }
  // std::clamp needs a lower bound that is not above the upper one; the inner max ensures that in
  // a picture too low for a line of text.
  xNumbersTop = std::clamp(xNumbersTop, pad, std::max(pad, height - pad - lineHeight));
  // The widest label decides the side for the whole column, so the y numbers do not change sides
  // from tick to tick.
  double widestY = 0;
  for (const TGraphTick& tick : layout.YTicks.Major)
    widestY = std::max(widestY, textWidth(tick.Label));
  // The y numbers' right edge, or their left one when they go right of the
  // axis.
  bool yNumbersRight = false;
  double yNumbersEdge = 0;
  if (layout.YAxisColumn) {
    yNumbersEdge = *layout.YAxisColumn - gap;
    // With the axis at column 20 and a widest number of 18, the left side would begin at 20 - 4 -
    // 18 = -2, before the edge pad of 3; the numbers then start at column 24, right of the axis.
    if (yNumbersEdge - widestY < pad) {
      yNumbersRight = true;
      yNumbersEdge = *layout.YAxisColumn + gap;
    }
  } else if (window.XMin > 0) {
    // The axis lies left of the picture: the numbers are aligned to the left edge. In the branch
    // below it lies to the right, and they end at the right edge.
    yNumbersRight = true;
    yNumbersEdge = pad;
  } else {
    yNumbersEdge = width - pad;
  }

  // The names.
  if (!options.XName.empty()) {
    const QString name = ToQString(options.XName);
    const double w = italicMetrics.horizontalAdvance(name), h = italicMetrics.height();
    double top = 0;
    if (layout.XAxisRow) {
      // The name stands at the right end of the x axis, above the line, and goes below it only
      // when there is no room above. For an axis out of sight it stands on the inner side of the
      // numbers.
      top = *layout.XAxisRow - gap - h;
      if (top < pad) top = *layout.XAxisRow + gap;
    } else {
      top = window.YMin > 0 ? xNumbersTop - gap - h : xNumbersTop + lineHeight + gap;
    }
    const QRectF box(width - pad - w, std::clamp(top, pad, std::max(pad, height - pad - h)), w, h);
    // A name that meets the legend is dropped, not moved elsewhere, and XName stays empty.
    if (!Meets(box, taken, room)) {
      layout.XName = TGraphLabel{options.XName, box};
      taken.push_back(box);
    }
  }
  if (!options.YName.empty()) {
    const QString name = ToQString(options.YName);
    const double w = italicMetrics.horizontalAdvance(name), h = italicMetrics.height();
    double left = 0;
    if (layout.YAxisColumn) {
      // The name stands at the upper end of the y axis, right of the line, or left of it when it
      // would pass the right edge. This box is also tested against the name of the x axis, which
      // was placed before it.
      left = *layout.YAxisColumn + gap;
      if (left + w > width - pad) left = *layout.YAxisColumn - gap - w;
    } else {
      left = yNumbersRight ? yNumbersEdge : yNumbersEdge - w;
    }
    const QRectF box(std::clamp(left, pad, std::max(pad, width - pad - w)), pad, w, h);
    if (!Meets(box, taken, room)) {
      layout.YName = TGraphLabel{options.YName, box};
      taken.push_back(box);
    }
  }

  // A number is placed whole or not at all: one that sticks out of the padded picture or comes too
  // near to something placed earlier is skipped. Its tick mark and grid line are still drawn,
  // since they are painted from the ticks and not from Numbers.
  const auto place = [&](const std::string& text, const QRectF& box) {
    // The allowance of 0.01 keeps rounding from rejecting a box that was put exactly on the padded
    // edge.
    if (box.left() < pad - 0.01 || box.right() > width - pad + 0.01 || box.top() < pad - 0.01 ||
        box.bottom() > height - pad + 0.01) {
      return;
    }
    if (Meets(box, taken, room)) return;
    layout.Numbers.push_back({text, box});
    taken.push_back(box);
  };
  // An axis' 0 would stand on the other axis' line: where both cross in the
  // picture, one "0" stands below and left of the crossing instead.
  if (layout.XAxisRow && layout.YAxisColumn) {
    const double w = textWidth("0");
    place("0", QRectF(*layout.YAxisColumn - gap - w, *layout.XAxisRow + gap, w, lineHeight));
  }
  for (const TGraphTick& tick : layout.XTicks.Major) {
    // This 0 would stand on the y axis' line, so it is left out even when the x axis is out of
    // sight and no shared 0 was placed.
    if (layout.YAxisColumn && tick.Value == 0) continue;
    const double w = textWidth(tick.Label);
    place(tick.Label, QRectF(x.ToDevice(tick.Value) - w / 2, xNumbersTop, w, lineHeight));
  }
  for (const TGraphTick& tick : layout.YTicks.Major) {
    if (layout.XAxisRow && tick.Value == 0) continue;
    const double w = textWidth(tick.Label);
    const double left = yNumbersRight ? yNumbersEdge : yNumbersEdge - w;
    // Numbers left of the axis end at a common edge, those right of it start at one; each is
    // centred on its tick's row. They come last, so they give way to the x numbers.
    place(tick.Label, QRectF(left, y.ToDevice(tick.Value) - lineHeight / 2, w, lineHeight));
  }
  return layout;
}

// ---- the cache

// The plane's raster for rows drawn by the plane's rules: a black plane of
// the picture's size that the record's raster lines draw on in white; the
// pixels they set are then the row's.
struct TGraphCache::TRaster {
  // The plane has to be black whenever a row starts: PaintPlaneRow takes a pixel of another colour
  // for the row's, and sets it back to black once it is copied.
  TRaster(int width, int height) : plane(width, height) { plot.FillPlane(0, 0, 0); }
  // Members are built in the order they are declared, and `plot` is built on `plane`, so `plane`
  // must stay first.
  TBitmapPlane plane;
  TPlotRecord plot{plane};
};

// Constructor and destructor are defined here because the cache owns a TRaster through a
// unique_ptr, which needs the complete type to delete it.
TGraphCache::TGraphCache() = default;
TGraphCache::~TGraphCache() = default;

// ---- painting

// One picture being painted: samples the rows (through the cache), lays the
// picture out and paints it, into an image or with a painter.
class TGraphPainting {
 public:
  // Scene, frame, watch and cache are held by reference and must outlive the painting.
  TGraphPainting(const TGraphScene& scene, const TGraphFrame& frame, TSamplingWatch& watch,
                 TGraphCache& cache)
      : scene_(scene), frame_(frame), watch_(watch), cache_(cache) {}

  // Samples the rows; false when the watch stopped it or the view cannot be
  // drawn (drawn_ says which).
  bool Sample();
  // The painting, in the order things lie over each other: paper, grid,
  // areas, axes (only the paper when the rows were not all sampled);
  // curves; tangents, points, numbers, legend. `image` is the painter's
  // device when the curves are laid into it directly, nullptr when the
  // painter strokes them.
  void PaintUnder(QPainter& painter, bool sampled);
  void PaintCurves(QPainter* painter, QImage* image);
  void PaintOver(QPainter& painter);

  // PaintGraph moves this out as its result, so nothing may be painted afterwards.
  TGraphDrawn drawn_;

 private:
  // The watch sees Begin and End once for the picture, not once for every
  // call of the sampler.
  class TRowsWatch final : public TSamplingWatch {
   public:
    explicit TRowsWatch(TSamplingWatch& outer) : outer_(outer) {}
    void Begin(const std::int32_t&, std::int32_t) override {}
    // Polls still reach the caller's watch, so a long row can be stopped while it is being
    // sampled.
    void Poll() override { outer_.Poll(); }
    void End() override {}

   private:
    TSamplingWatch& outer_;
  };

  // Reads the window from drawn_, so Sample has to store it there before a row is sampled or a key
  // is made. The cache key and the sampler both take this frame.
  TSamplingFrame FrameOf(const TGraphRow& row) const {
    return {drawn_.Layout.Window,  frame_.Width,
            frame_.Height,         PlaneRules(row, scene_.Options, frame_.PixelRatio),
            scene_.Options.XScale, scene_.Options.YScale};
  }
  // Needs both mappings to be set, which Sample does only after it has accepted the view.
  QPointF ToDevice(QPointF world) const {
    return {x_->ToDevice(world.x()), y_->ToDevice(world.y())};
  }
  // Areas and tangents refer to rows by index. An index beyond the rows, a hidden row or one
  // without a sampled curve gives false, so the shape that hangs on it is left out.
  bool Drew(std::size_t row) const {
    return row < drawn_.Rows.size() && drawn_.Rows[row].Curve && scene_.Rows[row].Visible;
  }
  void PaintArea(QPainter& painter, std::size_t index);
  void PaintPlaneRow(QImage& image, const TGraphRow& row, const TCurveSampling& curve);
  void PaintText(QPainter& painter, const TGraphLabel& label, const QFont& font);

  const TGraphScene& scene_;
  const TGraphFrame& frame_;
  TSamplingWatch& watch_;
  TGraphCache& cache_;
  // Empty until Sample has accepted the view; PaintCurves and PaintOver return at once while they
  // are.
  std::optional<TAxisMapping> x_, y_;
  // Collected by PaintArea and painted in PaintOver, so that the curves do not cover them.
  std::vector<TGraphLabel> areaLabels_;
};

// Works in three stages: it refuses a view that cannot be drawn, gets each row's curve or relation
// from the cache or anew, and lays the picture out. A refusal or a stop leaves Completed false and
// the layout with no more than its window.
bool TGraphPainting::Sample() {
  const TGraphOptions& options = scene_.Options;
  const TGraphView window = FitView(scene_.View, frame_.Width, frame_.Height, options.EqualScale,
                                    options.XScale, options.YScale);
  // Done before any refusal, so the result has one entry for each row of the scene even when
  // nothing is drawn.
  drawn_.Rows.assign(scene_.Rows.size(), {});
  drawn_.Layout.Window = window;
  cache_.sampled_ = 0;
  // The view as asked for names what is wrong with it; its fitted window
  // can only be too wide.
  std::string refusal = AxesRefusal(scene_);
  if (refusal.empty()) refusal = AxesRefusal(window, options.XScale, options.YScale);
  if (frame_.Width <= 0 || frame_.Height <= 0 || !refusal.empty()) {
    drawn_.Completed = false;
    // A picture without pixels says what a view without a range says.
    drawn_.Message = refusal.empty() ? AxesRefusal(TGraphView{0, 0, 0, 0}, TAxisScale::Linear,
                                                   TAxisScale::Linear)
                                     : std::move(refusal);
    return false;
  }
  x_.emplace(window.XMin, window.XMax, frame_.Width, false, options.XScale);
  y_.emplace(window.YMin, window.YMax, frame_.Height, true, options.YScale);
  // The rows below mark the entries they use, and the others are dropped after the loop. That also
  // happens when the watch stops the picture, so samples that only later rows would have used are
  // then taken anew next time.
  for (TGraphCache::TEntry& entry : cache_.entries_) entry.Used = false;
  cache_.relations_.BeginPicture();

  // The watch counts rows.
  std::int32_t done = 0;
  watch_.Begin(done, static_cast<std::int32_t>(scene_.Rows.size()));
  // Ends the watch on every way out, exceptions included. `end` is declared after `done`, so the
  // watch, which was given `done` by reference, is ended while that count still exists.
  struct TEnd {
    TSamplingWatch& watch;
    ~TEnd() { watch.End(); }
  } end{watch_};
  TRowsWatch rows(watch_);
  bool completed = true;
  for (std::size_t i = 0; i < scene_.Rows.size() && completed; ++i) {
    const TGraphRow& row = scene_.Rows[i];
    TRowDrawn& drawn = drawn_.Rows[i];
    if (row.Kind == TGraphRow::TKind::Curve && row.Visible) {
      // The key is made from the same row, parameters and frame the sampler gets, so samples are
      // found again only where these agree in what the key compares.
      const TRowSamplingKey key = RowSamplingKey(row, scene_.Parameters, FrameOf(row));
      std::shared_ptr<const TCurveSampling> sampling;
      for (TGraphCache::TEntry& entry : cache_.entries_) {
        if (entry.Key == key) {
          entry.Used = true;
          sampling = entry.Sampling;
          break;
        }
      }
      if (!sampling) {
        auto sampled = std::make_shared<TCurveSampling>(
            cache_.sampler_.Sample(row, scene_.Parameters, FrameOf(row), rows));
        // Counts the curves this picture had to sample anew, a cancelled one included; it was set
        // to 0 at the start.
        ++cache_.sampled_;
        // A cancelled sampling is incomplete and must not get into the cache, where a later
        // picture would take it for the whole curve.
        if (sampled->End == TSamplingEnd::Cancelled) {
          completed = false;
        } else {
          sampling = sampled;
          // Entered as used, or the clean-up after the loop would drop it at once. A later row
          // with an equal key shares it.
          cache_.entries_.push_back({key, sampling, true});
        }
      }
      // A sampling that ended in a message is cached as well, so the failure is not computed
      // again. The row then carries the message and no curve, which Drew and the legend read as
      // not drawn.
      if (sampling && !sampling->Message.empty()) {
        drawn.Message = sampling->Message;
      } else {
        drawn.Curve = sampling;
      }
    } else if (row.Kind == TGraphRow::TKind::Relation && row.Visible && row.Message.empty()) {
      drawn.Relation = cache_.relations_.Layer(row, window, frame_.Width, frame_.Height, rows);
      if (drawn.Relation && !drawn.Relation->Completed) completed = false;
    } else if (row.Kind != TGraphRow::TKind::Curve && !row.Message.empty()) {
      // Points and relations bring their message with the scene, and it is passed on even for a
      // hidden row; a curve's message comes from its sampling.
      drawn.Message = row.Message;
    }
    done = static_cast<std::int32_t>(i + 1);
  }
  // Kept: the samples this picture used.
  std::erase_if(cache_.entries_, [](const TGraphCache::TEntry& entry) { return !entry.Used; });
  cache_.relations_.EndPicture();
  if (!completed) {
    drawn_.Completed = false;
    return false;
  }
  // Layout has to wait for the samples, because the legend lists only rows that have something to
  // show.
  std::vector<bool> drew(scene_.Rows.size());
  for (std::size_t i = 0; i < scene_.Rows.size(); ++i) {
    const TGraphRow& row = scene_.Rows[i];
    drew[i] =
        row.Visible && drawn_.Rows[i].Message.empty() &&
        (row.Kind == TGraphRow::TKind::Points || drawn_.Rows[i].Curve || drawn_.Rows[i].Relation);
  }
  drawn_.Layout = LayoutGraph(scene_, frame_, drew);
  return true;
}

// Paints what lies below the curves, and collects the area labels for PaintOver on the way.
void TGraphPainting::PaintUnder(QPainter& painter, bool sampled) {
  const TGraphOptions& options = scene_.Options;
  const TGraphLayout& layout = drawn_.Layout;
  const int thickness = Thickness(frame_.PixelRatio);
  painter.fillRect(QRectF(0, 0, frame_.Width, frame_.Height), ToQColor(kPaperColor));
  // The paper is all a refused or stopped picture gets. The mappings may be unset here, so nothing
  // below may run.
  if (!sampled) return;
  if (options.Grid) {
    // Minor lines come first, so that the major ones lie over them where they cross.
    if (options.MinorGrid) {
      for (const double value : layout.XTicks.Minor) {
        painter.fillRect(CrispLine(x_->ToDevice(value), thickness, true, frame_),
                         ToQColor(kMinorGridColor));
      }
      for (const double value : layout.YTicks.Minor) {
        painter.fillRect(CrispLine(y_->ToDevice(value), thickness, false, frame_),
                         ToQColor(kMinorGridColor));
      }
    }
    for (const TGraphTick& tick : layout.XTicks.Major) {
      painter.fillRect(CrispLine(x_->ToDevice(tick.Value), thickness, true, frame_),
                       ToQColor(kMajorGridColor));
    }
    for (const TGraphTick& tick : layout.YTicks.Major) {
      painter.fillRect(CrispLine(y_->ToDevice(tick.Value), thickness, false, frame_),
                       ToQColor(kMajorGridColor));
    }
  }
  // The smoothing is limited to the areas: grid and axes are filled as whole pixels.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, options.Antialiasing);
  for (std::size_t i = 0; i < scene_.Areas.size(); ++i) PaintArea(painter, i);
  painter.restore();
  // Relations' regions and curves, proved at these pixels, under the axes.
  for (std::size_t i = 0; i < scene_.Rows.size(); ++i) {
    if (scene_.Rows[i].Visible && drawn_.Rows[i].Relation) {
      painter.drawImage(QPointF(0, 0), drawn_.Rows[i].Relation->Layer);
    }
  }
  if (!options.Axes) return;
  const QColor axis = ToQColor(kAxisColor);
  const double tick = kTickLength * frame_.PixelRatio;
  if (layout.XAxisRow) {
    const QRectF line = CrispLine(*layout.XAxisRow, thickness, false, frame_);
    painter.fillRect(line, axis);
    // A mark reaches to both sides of the axis line: at a ratio of 1 it is 1 + 2 * 3 = 7 pixels
    // long.
    for (const TGraphTick& major : layout.XTicks.Major) {
      const QRectF mark = CrispLine(x_->ToDevice(major.Value), thickness, true, frame_);
      painter.fillRect(QRectF(mark.left(), std::round(line.top() - tick), mark.width(),
                              line.height() + 2 * std::round(tick)),
                       axis);
    }
  }
  if (layout.YAxisColumn) {
    const QRectF line = CrispLine(*layout.YAxisColumn, thickness, true, frame_);
    painter.fillRect(line, axis);
    for (const TGraphTick& major : layout.YTicks.Major) {
      const QRectF mark = CrispLine(y_->ToDevice(major.Value), thickness, false, frame_);
      painter.fillRect(QRectF(std::round(line.left() - tick), mark.top(),
                              line.width() + 2 * std::round(tick), mark.height()),
                       axis);
    }
  }
}

// Fills between a function's curve and another function's curve or the x axis. Both boundaries are
// sampled at common x values, cut into pieces where one is undefined, and filled as one path. The
// pieces go to drawn_.Areas and the label to areaLabels_. An area whose rows were not drawn or are
// no functions is skipped.
void TGraphPainting::PaintArea(QPainter& painter, std::size_t index) {
  const TGraphArea& area = scene_.Areas[index];
  if (!Drew(area.Row) || (area.Other && !Drew(*area.Other))) return;
  const TGraphRow& row = scene_.Rows[area.Row];
  if (row.Curve.Kind != TCurveKind::Function) return;
  if (area.Other && scene_.Rows[*area.Other].Curve.Kind != TCurveKind::Function) return;
  // Only the part in sight (and a pixel beyond), a sample a device pixel
  // (evenly in log10 x on a logarithmic x axis, where nothing at or below 0
  // is in sight).
  const TGraphView& window = drawn_.Layout.Window;
  // The width of one device pixel in mapped units, which are powers of ten on a logarithmic axis.
  const double unit = 1 / x_->PixelsPerUnit();
  double from =
      std::max(std::min(area.From, area.To), x_->Unmapped(x_->Mapped(window.XMin) - unit));
  const double to =
      std::min(std::max(area.From, area.To), x_->Unmapped(x_->Mapped(window.XMax) + unit));
  if (x_->Logarithmic() && !(from > 0)) from = window.XMin;
  // True when the area lies wholly out of sight, and also when a bound is not a number.
  if (!(from < to)) return;
  // An area from 0 to 10 in a window from -1 to 3 at 100 pixels a unit is cut to 0 to 3.01 and
  // takes about 301 segments. The upper bound also keeps the conversion to 32 bits in range.
  const auto segments = static_cast<std::int32_t>(
      std::clamp(std::ceil((x_->Mapped(to) - x_->Mapped(from)) * x_->PixelsPerUnit()), 1.0, 1e6));
  TRowsWatch rows(watch_);
  std::string message;
  // The samples of the row's own curve are not used here: the loop below pairs upper[i] with
  // lower[i], which needs both boundaries at the same x values.
  const std::vector<QPointF> upper = cache_.sampler_.SampleEvenly(
      row, scene_.Parameters, FrameOf(row), from, to, segments, rows, message);
  std::vector<QPointF> lower;
  if (area.Other) {
    const TGraphRow& other = scene_.Rows[*area.Other];
    lower = cache_.sampler_.SampleEvenly(other, scene_.Parameters, FrameOf(other), from, to,
                                         segments, rows, message);
    // Lists of different length cannot be paired by index, so the area is left out.
    if (lower.size() != upper.size()) return;
  }
  // Beyond the picture a shape only has to go on: its points are held a
  // little outside it, where the painter's numbers stay small. On a
  // logarithmic y axis a value at or below 0 (the x axis itself) lies below
  // the picture without end.
  const double reach = 4 * (frame_.Width + frame_.Height);
  // In a picture of 800 by 600 the reach is 5600, so rows are held between -5600 and 6200.
  const auto held = [&](QPointF world) {
    const QPointF device = ToDevice(world);
    const double at = std::isnan(device.y()) ? frame_.Height + reach : device.y();
    return QPointF(device.x(), std::clamp(at, -reach, frame_.Height + reach));
  };
  QPainterPath path;
  QPolygonF top, bottom;
  TAreaDrawn shape{index, {}, {}};
  // Ends a piece: the outline runs along the upper boundary and back along the lower one, which is
  // why the latter is added in reverse. A piece of a single sample encloses nothing and is
  // dropped. Everything is cleared for the next piece, so the shape is stored as a copy.
  const auto close = [&] {
    if (top.size() >= 2) {
      QPolygonF outline = top;
      for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) outline << *it;
      path.addPolygon(outline);
      path.closeSubpath();
      drawn_.Areas.push_back(shape);
    }
    top.clear();
    bottom.clear();
    shape.Upper.clear();
    shape.Lower.clear();
  };
  // The label stands in the middle of the part in sight, across and along.
  const double labelX = x_->Unmapped((x_->Mapped(from) + x_->Mapped(to)) / 2);
  // `nearest` stays infinite until a sample has both boundaries defined; the label is left out if
  // it still is at the end.
  double labelRow = 0, nearest = INFINITY;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const QPointF f = upper[i];
    const QPointF g = area.Other ? lower[i] : QPointF(f.x(), 0);
    // A gap in either boundary ends the piece, so the fill does not bridge a place where a
    // function is undefined.
    if (std::isnan(f.y()) || std::isnan(g.y())) {
      close();
      continue;
    }
    top << held(f);
    bottom << held(g);
    // The recorded shape keeps the points in the scene's coordinates, not the held device points
    // of the path. Lower stays empty when the area ends at the x axis.
    shape.Upper.push_back(f);
    if (area.Other) shape.Lower.push_back(g);
    if (std::fabs(f.x() - labelX) < nearest) {
      nearest = std::fabs(f.x() - labelX);
      // On a logarithmic y axis the middle is taken between device rows, with those below the
      // picture raised to its lower edge. With a height of 600, a curve at row 100 and the x axis
      // as lower boundary the label stands at (100 + 600) / 2 = 350.
      labelRow = y_->Logarithmic() ? (std::min(held(f).y(), frame_.Height * 1.0) +
                                      std::min(held(g).y(), frame_.Height * 1.0)) /
                                         2
                                   : y_->ToDevice((f.y() + g.y()) / 2);
    }
  }
  // The last piece has no gap after it to end it.
  close();
  painter.fillPath(path, ColorOf(row.Color, kGraphAreaOpacity));
  if (!area.Label.empty() && std::isfinite(nearest)) {
    const QFontMetricsF metrics(GraphFont(frame_.PixelRatio));
    const QString text = ToQString(area.Label);
    const double w = metrics.horizontalAdvance(text), h = metrics.height();
    const double pad = kEdgePad * frame_.PixelRatio;
    const QPointF middle(x_->ToDevice(labelX), labelRow);
    // The label is pushed back inside the padded picture when its middle lies near or beyond an
    // edge.
    const double left = std::clamp(middle.x() - w / 2, pad, std::max(pad, frame_.Width - pad - w));
    const double above =
        std::clamp(middle.y() - h / 2, pad, std::max(pad, frame_.Height - pad - h));
    areaLabels_.push_back({area.Label, QRectF(left, above, w, h)});
  }
}

// Draws the row's lines in white on the cached black plane, then copies the pixels that were set
// into the image in the row's colour. The image must hold 32-bit pixels, since they are written
// directly and without blending.
void TGraphPainting::PaintPlaneRow(QImage& image, const TGraphRow& row,
                                   const TCurveSampling& curve) {
  std::unique_ptr<TGraphCache::TRaster>& raster = cache_.raster_;
  // The raster is kept between rows and pictures and built again only when the picture's size
  // changes.
  if (!raster || raster->plane.PlaneWidth() != frame_.Width ||
      raster->plane.PlaneHeight() != frame_.Height) {
    raster = std::make_unique<TGraphCache::TRaster>(frame_.Width, frame_.Height);
  }
  TBitmap& bitmap = raster->plane.PlaneBitmap();
  // Discards the changes recorded so far, such as the fill of a new plane, so that the second call
  // below yields what this row's lines touched.
  bitmap.TakeChanges();
  TPlotRecord& plot = raster->plot;
  const TGraphView& window = drawn_.Layout.Window;
  try {
    // The plane's mapping of the window (of its logarithms, on a
    // logarithmic axis): the pixels the sampler's plane gave these samples.
    const TAxisMapping& x = *x_;
    const TAxisMapping& y = *y_;
    plot.SetWindow(x.Mapped(window.XMin), x.Mapped(window.XMax), y.Mapped(window.YMin),
                   y.Mapped(window.YMax));
    const auto pixel = [&](QPointF point) {
      return TPixel{plot.PixelX(x.Mapped(point.x())), plot.PixelY(y.Mapped(point.y()))};
    };
    for (const std::vector<QPointF>& run : curve.Runs) {
      // Starts at the second sample: a run of one sample draws nothing.
      for (std::size_t i = 1; i < run.size(); ++i) {
        plot.PutLine(pixel(run[i - 1]), pixel(run[i]), 255, 255, 255);
      }
    }
  } catch (const FloatingPointFault&) {
    // Joined samples lie in the plane; nothing else is drawn.
  }
  const QRgb ink = qRgb(RedOf(row.Color), GreenOf(row.Color), BlueOf(row.Color));
  for (const QRect& changed : bitmap.TakeChanges()) {
    for (int r = changed.top(); r <= changed.bottom(); ++r) {
      std::uint8_t* from = bitmap.ScanLine(r);
      auto* to = reinterpret_cast<QRgb*>(image.scanLine(r));
      for (int c = changed.left(); c <= changed.right(); ++c) {
        // The plane stores three bytes a pixel, the image four.
        std::uint8_t* pixel = from + 3 * c;
        if (PixelColor(pixel) == 0) continue;
        to[c] = ink;
        // Back to black, so that the next row does not take this pixel for its own.
        PutPixel(pixel, 0, 0, 0);
      }
    }
  }
}

// Rows are drawn in the scene's order, later ones over earlier ones. With an image, a row goes
// through the plane's raster or the stroke raster, and `painter` may be null; without one, the
// painter strokes all of them.
void TGraphPainting::PaintCurves(QPainter* painter, QImage* image) {
  if (!x_) return;
  const double ratio = frame_.PixelRatio;
  const bool smooth = scene_.Options.Antialiasing;
  TStrokeRaster& strokes = cache_.strokes_;
  if (image != nullptr) strokes.Reset(frame_.Width, frame_.Height);
  std::vector<QPointF> device;
  for (std::size_t i = 0; i < scene_.Rows.size(); ++i) {
    const TGraphRow& row = scene_.Rows[i];
    if (!row.Visible || row.Kind != TGraphRow::TKind::Curve || !drawn_.Rows[i].Curve) continue;
    const TCurveSampling& curve = *drawn_.Rows[i].Curve;
    if (image != nullptr && PlaneRules(row, scene_.Options, ratio)) {
      PaintPlaneRow(*image, row, curve);
      continue;
    }
    const double width = std::clamp(row.Width, kMinRowWidth, kMaxRowWidth) * ratio;
    if (image != nullptr) {
      for (const std::vector<QPointF>& run : curve.Runs) {
        device.clear();
        for (const QPointF& point : run) device.push_back(ToDevice(point));
        // All runs of a row are gathered first and then painted together, in a single call with
        // the row's colour.
        strokes.AddPolyline(device.data(), device.size(), width, row.Style);
      }
      strokes.Paint(*image, row.Color, 1, smooth);
      continue;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, smooth);
    painter->setPen(CurvePen(row, ratio));
    for (const std::vector<QPointF>& run : curve.Runs) {
      QPolygonF polyline;
      polyline.reserve(static_cast<qsizetype>(run.size()));
      for (const QPointF& point : run) polyline << ToDevice(point);
      painter->drawPolyline(polyline);
    }
    painter->restore();
  }
}

void TGraphPainting::PaintText(QPainter& painter, const TGraphLabel& label, const QFont& font) {
  // The paper behind the text is one pixel wider on each side and slightly transparent, so that
  // lines underneath stay visible without disturbing the reading.
  painter.fillRect(label.Box.adjusted(-1, 0, 1, 0), ColorOf(kPaperColor, kLabelBackdrop));
  painter.setFont(font);
  painter.setPen(ToQColor(kAxisColor));
  painter.drawText(label.Box, Qt::AlignCenter | Qt::TextDontClip, ToQString(label.Text));
}

// Paints what lies above the curves. Texts are held back until tangents and points are done, so
// that no dot covers a label, and the legend comes last, over everything else.
void TGraphPainting::PaintOver(QPainter& painter) {
  if (!x_) return;
  const TGraphOptions& options = scene_.Options;
  const TGraphLayout& layout = drawn_.Layout;
  const double ratio = frame_.PixelRatio;
  // The picture with its own size added on each side: for 800 by 600, columns -800 to 1600 and
  // rows -600 to 1200. Steep tangents are cut to it, so the painter gets moderate coordinates and
  // the cut ends stay out of sight.
  const QRectF around(-frame_.Width, -frame_.Height, 3.0 * frame_.Width, 3.0 * frame_.Height);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, options.Antialiasing);
  for (const TGraphTangent& tangent : scene_.Tangents) {
    if (!Drew(tangent.Row)) continue;
    const TGraphRow& row = scene_.Rows[tangent.Row];
    painter.setPen(QPen(ToQColor(row.Color), kGraphTangentWidth * ratio, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    const std::vector<QPointF> line = TangentPoints(tangent, {*x_, *y_});
    // On linear axes the list has exactly two points, so front and back exist. On the others it
    // may be empty, and the loop then draws nothing.
    if (!x_->Logarithmic() && !y_->Logarithmic()) {
      QPointF a = ToDevice(line.front()), b = ToDevice(line.back());
      if (ClipSegment(a, b, around)) painter.drawLine(QLineF(a, b));
    } else {
      std::vector<QPointF> device;
      for (const QPointF& point : line) device.push_back(ToDevice(point));
      for (const QPolygonF& part : ClippedPolyline(device, around)) painter.drawPolyline(part);
    }
    const QPointF at = ToDevice({tangent.X, tangent.Y});
    if (around.contains(at)) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(ToQColor(row.Color));
      // A row 2 wide gets a dot of radius (2 + 3) / 2 = 2.5 at a ratio of 1, so the dot stands out
      // from its line at any width.
      const double radius = (std::clamp(row.Width, kMinRowWidth, kMaxRowWidth) + 3) * ratio / 2;
      painter.drawEllipse(at, radius, radius);
    }
  }
  const QFont font = GraphFont(ratio);
  const QFontMetricsF metrics(font);
  std::vector<TGraphLabel> pointLabels;
  for (const TGraphRow& row : scene_.Rows) {
    if (!row.Visible || row.Kind != TGraphRow::TKind::Points || !row.Message.empty()) continue;
    const double radius = (std::clamp(row.Width, kMinRowWidth, kMaxRowWidth) + 4) * ratio / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(row.Color));
    for (const TGraphPoint& point : row.Points) {
      const QPointF at = ToDevice({point.X, point.Y});
      // A point without a place on a logarithmic axis has no finite position and is skipped. The
      // picture is widened by the radius, so a dot whose centre lies just outside still shows its
      // visible part.
      if (!std::isfinite(at.x()) || !std::isfinite(at.y()) ||
          !QRectF(0, 0, frame_.Width, frame_.Height)
               .adjusted(-radius, -radius, radius, radius)
               .contains(at)) {
        continue;
      }
      painter.drawEllipse(at, radius, radius);
      if (point.Label.empty()) continue;
      const QString text = ToQString(point.Label);
      const double w = metrics.horizontalAdvance(text), h = metrics.height();
      const double pad = kEdgePad * ratio;
      // The label goes above and right of the dot, to the left if it would pass the right edge,
      // and below if it would pass the upper one.
      double left = at.x() + radius + kLabelGap * ratio, top = at.y() - radius - h;
      if (left + w > frame_.Width - pad) left = at.x() - radius - kLabelGap * ratio - w;
      if (top < pad) top = at.y() + radius;
      pointLabels.push_back({point.Label, QRectF(left, top, w, h)});
    }
  }
  painter.restore();

  for (const TGraphLabel& label : pointLabels) PaintText(painter, label, font);
  for (const TGraphLabel& label : areaLabels_) PaintText(painter, label, font);
  for (const TGraphLabel& label : layout.Numbers) PaintText(painter, label, font);
  QFont italic = font;
  italic.setItalic(true);
  if (layout.XName) PaintText(painter, *layout.XName, italic);
  if (layout.YName) PaintText(painter, *layout.YName, italic);

  if (layout.Legend.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(ToQColor(kMajorGridColor), Thickness(ratio)));
  painter.setBrush(ColorOf(kPaperColor, 0.9));
  painter.drawRect(layout.Legend);
  painter.setFont(font);
  const double padding = kLegendPad * ratio, sample = kLegendSample * ratio;
  for (std::size_t i = 0; i < layout.LegendRows.size(); ++i) {
    // The index needs no check: LayoutGraph took it from the rows of this same scene.
    const TGraphRow& row = scene_.Rows[layout.LegendRows[i]];
    const QRectF& name = layout.LegendNames[i];
    const double middle = name.center().y();
    const double left = layout.Legend.left() + padding;
    painter.setRenderHint(QPainter::Antialiasing, options.Antialiasing);
    if (row.Kind == TGraphRow::TKind::Points) {
      const double radius = (std::clamp(row.Width, kMinRowWidth, kMaxRowWidth) + 4) * ratio / 2;
      painter.setPen(Qt::NoPen);
      painter.setBrush(ToQColor(row.Color));
      painter.drawEllipse(QPointF(left + sample / 2, middle), radius, radius);
    } else {
      painter.setPen(CurvePen(row, ratio));
      // The line stops one layout pixel short at both ends, leaving some room for its round caps.
      painter.drawLine(QPointF(left + ratio, middle), QPointF(left + sample - ratio, middle));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(ToQColor(kAxisColor));
    // The extra half pixel keeps rounding from eliding the very name that set the column's width.
    const QString text =
        metrics.elidedText(ToQString(RowName(row)), Qt::ElideRight, name.width() + 0.5);
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  if (layout.LegendLeftOut > 0) {
    // The note takes the line below the last name, or the first line of the box when no name was
    // shown. LayoutGraph counted this line in the box's height.
    const QRectF last =
        layout.LegendNames.empty()
            ? QRectF(layout.Legend.left() + padding, layout.Legend.top() + padding,
                     layout.Legend.width() - 2 * padding, metrics.height())
            : layout.LegendNames.back().translated(0, layout.LegendNames.back().height());
    const QString more = QCoreApplication::translate("TGraphPicture", "\u2026 and %n more", nullptr,
                                                     layout.LegendLeftOut);
    painter.setPen(ToQColor(kAxisColor));
    painter.drawText(QRectF(layout.Legend.left() + padding, last.top(),
                            layout.Legend.width() - 2 * padding, last.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, more);
  }
  painter.restore();
}

// Without a cache from the caller, a local one serves this picture and its samples are gone
// afterwards.
TGraphDrawn PaintGraph(QImage& image, const TGraphScene& scene, TSamplingWatch& watch,
                       TGraphCache* cache) {
  TGraphCache own;
  TGraphCache& used = cache != nullptr ? *cache : own;
  const TGraphFrame frame{image.width(), image.height(), image.devicePixelRatio()};
  if (image.isNull()) {
    TGraphPainting painting(scene, frame, watch, used);
    painting.Sample();  // says why nothing is drawn
    return std::move(painting.drawn_);
  }
  // The curves are laid straight into 32-bit pixels; an image of another
  // form is painted through such a copy.
  const QImage::Format format = image.format();
  // In other formats the painting goes to a converted copy, and the image is replaced from it at
  // the end.
  const bool direct =
      format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
  QImage work = direct ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage& target = direct ? image : work;
  // The same pixels seen at a ratio of 1: the painting is in device pixels.
  QImage device(target.bits(), target.width(), target.height(), target.bytesPerLine(),
                target.format());
  // `device` borrows the pixels of `target` and does not own them, so `target` must neither be
  // replaced nor resized until the last painter is done.
  TGraphPainting painting(scene, frame, watch, used);
  const bool sampled = painting.Sample();
  {
    // The block ends this painter before PaintCurves writes into the pixels directly; a second one
    // is opened for what lies above.
    QPainter painter(&device);
    painting.PaintUnder(painter, sampled);
  }
  if (sampled) {
    painting.PaintCurves(nullptr, &device);
    QPainter painter(&device);
    painting.PaintOver(painter);
  }
  if (!direct) {
    // The conversion puts a new image in place of the caller's, so its ratio is saved and set
    // again.
    const double ratio = image.devicePixelRatio();
    image = work.convertToFormat(format);
    image.setDevicePixelRatio(ratio);
  }
  return std::move(painting.drawn_);
}

// Paints with the caller's painter, whose units have to be the frame's device pixels. Curves are
// stroked with pens here, including rows that an image would draw through the plane's raster.
TGraphDrawn PaintGraph(QPainter& painter, const TGraphFrame& frame, const TGraphScene& scene,
                       TSamplingWatch& watch, TGraphCache* cache) {
  TGraphCache own;
  TGraphCache& used = cache != nullptr ? *cache : own;
  TGraphPainting painting(scene, frame, watch, used);
  const bool sampled = painting.Sample();
  painter.save();
  // Keeps strokes and labels inside the frame and within a clip the caller has set; the restore
  // below gives the caller's state back.
  painter.setClipRect(QRectF(0, 0, frame.Width, frame.Height), Qt::IntersectClip);
  painting.PaintUnder(painter, sampled);
  if (sampled) {
    painting.PaintCurves(&painter, nullptr);
    painting.PaintOver(painter);
  }
  painter.restore();
  return std::move(painting.drawn_);
}
