#include "GraphPgfplots.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

TPgfScale PgfScale(TAxisScale scale) {
  return scale == TAxisScale::Logarithmic ? TPgfScale::Log : TPgfScale::Linear;
}

TPgfLineStyle PgfStyle(TLineStyle style) {
  switch (style) {
    case TLineStyle::Dashed:
      return TPgfLineStyle::Dashed;
    case TLineStyle::Dotted:
      return TPgfLineStyle::Dotted;
    case TLineStyle::Solid:
      break;
  }
  return TPgfLineStyle::Solid;
}

TPgfLegendPlace PgfLegendPlace(TLegendPlace place) {
  switch (place) {
    case TLegendPlace::TopLeft:
      return TPgfLegendPlace::NorthWest;
    case TLegendPlace::BottomLeft:
      return TPgfLegendPlace::SouthWest;
    case TLegendPlace::BottomRight:
      return TPgfLegendPlace::SouthEast;
    case TLegendPlace::TopRight:
    case TLegendPlace::Hidden:
      break;
  }
  return TPgfLegendPlace::NorthEast;
}

// A tick's label as the writer sets a number: the true minus as "-" (the
// writer sets it as a minus sign again) and the thin spaces between the
// thousands left out. Empty for a label that is no plain decimal (a power
// of ten, the scientific form, a multiple of π).
std::string PlainLabel(const std::string& label) {
  constexpr std::string_view kMinus = "\u2212", kThinSpace = "\u2009";
  std::string text;
  for (std::size_t i = 0; i < label.size();) {
    if (label.compare(i, kMinus.size(), kMinus) == 0) {
      text += '-';
      i += kMinus.size();
    } else if (label.compare(i, kThinSpace.size(), kThinSpace) == 0) {
      i += kThinSpace.size();
    } else {
      text += label[i++];
    }
  }
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
  return plain ? text : std::string();
}

TPgfAxis PgfAxis(const TAxisMapping& mapping, const TGraphTicks& ticks, const std::string& name) {
  TPgfAxis axis;
  axis.Min = mapping.From();
  axis.Max = mapping.To();
  axis.Scale = PgfScale(mapping.Scale());
  axis.Name = name;
  std::vector<double> values;
  std::vector<std::string> labels;
  bool plain = true;
  for (const TGraphTick& tick : ticks.Major) {
    values.push_back(tick.Value);
    labels.push_back(PlainLabel(tick.Label));
    plain = plain && !labels.back().empty();
  }
  axis.Ticks = std::move(values);
  // One form along the whole axis: ours where every label is a plain
  // decimal, pgfplots' own at the same ticks where one is not.
  if (plain) axis.TickLabels = std::move(labels);
  return axis;
}

std::vector<TPgfPoint> PgfPoints(const std::vector<QPointF>& points) {
  std::vector<TPgfPoint> out;
  out.reserve(points.size());
  for (const QPointF& p : points) out.push_back({p.x(), p.y()});
  return out;
}

// A curve's run with the samples that fall in one device column after each
// other reduced to the first, the lowest, the highest and the last of them,
// in their order: the same pixels to within one, and a wave so dense that
// the picture shows a band (sin x far out on a logarithmic x axis) costs TeX
// four points a column instead of thousands, more than its memory holds.
std::vector<TPgfPoint> ThinnedRun(const std::vector<QPointF>& run, const TGraphMapping& mapping) {
  std::vector<TPgfPoint> out;
  out.reserve(run.size());
  std::size_t first = 0;
  while (first < run.size()) {
    const double column = std::floor(mapping.X.ToDevice(run[first].x()));
    std::size_t last = first, low = first, high = first;
    while (last + 1 < run.size() && std::floor(mapping.X.ToDevice(run[last + 1].x())) == column) {
      ++last;
      // Rows grow downwards: the lowest point has the largest row.
      const double row = mapping.Y.ToDevice(run[last].y());
      if (row > mapping.Y.ToDevice(run[low].y())) low = last;
      if (row < mapping.Y.ToDevice(run[high].y())) high = last;
    }
    std::size_t kept[] = {first, std::min(low, high), std::max(low, high), last};
    for (std::size_t i = 0; i < 4; ++i) {
      if (i > 0 && kept[i] == kept[i - 1]) continue;
      out.push_back({run[kept[i]].x(), run[kept[i]].y()});
    }
    first = last + 1;
  }
  return out;
}

}  // namespace

TPgfPicture GraphPgfPicture(const TGraphScene& scene, const TGraphDrawn& drawn,
                            const TGraphFrame& frame, const TPgfPageSize& size) {
  TPgfPicture picture;
  const TGraphOptions& options = scene.Options;
  const TGraphLayout& layout = drawn.Layout;
  const TGraphView& window = layout.Window;
  const TAxisMapping x(window.XMin, window.XMax, frame.Width, false, options.XScale);
  const TAxisMapping y(window.YMin, window.YMax, frame.Height, true, options.YScale);
  picture.X = PgfAxis(x, layout.XTicks, options.XName);
  picture.Y = PgfAxis(y, layout.YTicks, options.YName);
  picture.Width = size.Width;
  picture.Height = frame.Width > 0 ? size.Width * frame.Height / frame.Width : size.Width;
  picture.Unit = size.Unit;
  // Lengths of the layout in TeX points: a device pixel is the picture's
  // width in points over its pixels.
  const double widthPt = size.Unit == TPgfUnit::Cm ? size.Width * 72.27 / 2.54 : size.Width;
  const double pointsPerPixel = frame.Width > 0 ? widthPt / frame.Width : 1;
  const double layoutPixel = frame.PixelRatio * pointsPerPixel;

  const TGraphMapping mapping{x, y};
  const bool origin = !x.Logarithmic() && !y.Logarithmic() && window.XMin <= 0 &&
                      0 <= window.XMax && window.YMin <= 0 && 0 <= window.YMax;
  picture.AxisLines = !options.Axes ? TPgfAxisLines::None
                      : origin      ? TPgfAxisLines::Origin
                                    : TPgfAxisLines::Border;
  picture.AxisColor = kAxisColor;
  picture.Grid = options.Grid;
  picture.Legend = options.Legend != TLegendPlace::Hidden && !layout.LegendRows.empty();
  picture.LegendPlace = PgfLegendPlace(options.Legend);

  for (const TAreaDrawn& shape : drawn.Areas) {
    if (shape.Area >= scene.Areas.size() || scene.Areas[shape.Area].Row >= scene.Rows.size()) {
      continue;
    }
    const TGraphRow& row = scene.Rows[scene.Areas[shape.Area].Row];
    picture.Areas.push_back(
        {PgfPoints(shape.Upper), PgfPoints(shape.Lower), row.Color, kGraphAreaOpacity});
  }

  for (std::size_t i = 0; i < scene.Rows.size() && i < drawn.Rows.size(); ++i) {
    const TGraphRow& row = scene.Rows[i];
    if (!row.Visible) continue;
    const bool named =
        std::find(layout.LegendRows.begin(), layout.LegendRows.end(), i) != layout.LegendRows.end();
    if (row.Kind == TGraphRow::TKind::Points) {
      if (!row.Message.empty()) continue;
      for (const TGraphPoint& point : row.Points) {
        picture.Marks.push_back({{point.X, point.Y}, point.Label, row.Color});
      }
      continue;
    }
    if (!drawn.Rows[i].Curve) continue;
    TPgfCurve curve;
    if (named) curve.Name = RowName(row);
    curve.Color = row.Color;
    curve.LineWidth = std::clamp(row.Width, kMinRowWidth, kMaxRowWidth) * layoutPixel;
    curve.Style = PgfStyle(row.Style);
    for (const std::vector<QPointF>& run : drawn.Rows[i].Curve->Runs) {
      curve.Branches.push_back(ThinnedRun(run, mapping));
    }
    picture.Curves.push_back(std::move(curve));
  }

  for (const TGraphTangent& tangent : scene.Tangents) {
    if (tangent.Row >= scene.Rows.size() || tangent.Row >= drawn.Rows.size() ||
        !scene.Rows[tangent.Row].Visible || !drawn.Rows[tangent.Row].Curve) {
      continue;
    }
    const TColor color = scene.Rows[tangent.Row].Color;
    picture.Curves.push_back({"",
                              color,
                              kGraphTangentWidth * layoutPixel,
                              TPgfLineStyle::Solid,
                              {PgfPoints(TangentPoints(tangent, mapping))}});
    picture.Marks.push_back({{tangent.X, tangent.Y}, "", color});
  }
  return picture;
}
