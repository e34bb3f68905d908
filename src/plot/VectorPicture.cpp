#include "VectorPicture.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstdlib>

TRecordingPlane::TRecordingPlane(int width, int height, double pixelRatio) {
  bitmap_.SetWidth(width);
  bitmap_.SetHeight(height);
  picture_.Width = width;
  picture_.Height = height;
  picture_.PixelRatio = pixelRatio;
}

void TRecordingPlane::CurveSegment(std::int32_t from, double x1, double y1, double x2, double y2,
                                   TColor color) {
  std::vector<TVectorItem>& items = picture_.Items;
  // A Draw's first segment starts at index 0, which no run ends before, so
  // two Draws never share a run.
  if (!items.empty() && items.back().Kind == TVectorItem::TKind::Curve &&
      items.back().LastIndex == from && items.back().Color == color) {
    items.back().Points.append(QPointF(x2, y2));
    items.back().LastIndex = from + 1;
    return;
  }
  TVectorItem item;
  item.Kind = TVectorItem::TKind::Curve;
  item.Color = color;
  item.Points = QPolygonF{QPointF(x1, y1), QPointF(x2, y2)};
  item.LastIndex = from + 1;
  items.push_back(std::move(item));
}

void TRecordingPlane::CanvasLine(int x1, int y1, int x2, int y2, TColor color) {
  TVectorItem item;
  item.Kind = TVectorItem::TKind::Line;
  item.Color = color;
  item.Points = QPolygonF{QPointF(x1, y1), QPointF(x2, y2)};
  picture_.Items.push_back(std::move(item));
}

void TRecordingPlane::Text(int x, int y, const std::string& text, const QFont& font, TColor color) {
  TVectorItem item;
  item.Kind = TVectorItem::TKind::Text;
  item.Color = color;
  item.Points = QPolygonF{QPointF(x, y)};
  item.Text = QString::fromStdString(text);
  item.Font = font;
  picture_.Items.push_back(std::move(item));
}

TVectorPicture TRecordingPlane::Picture(const TPlotRecord& plot) const {
  TVectorPicture picture = picture_;
  picture.PixelsPerUnitX = std::fabs(plot.ScaleX);
  picture.PixelsPerUnitY = std::fabs(plot.ScaleY);
  return picture;
}

namespace {

// Paints in plane coordinates; `clip` for the devices that keep a clip
// (the SVG's view box is its clip already).
void PaintItems(QPainter& painter, const TVectorPicture& picture, bool clip) {
  const QRectF plane(0, 0, picture.Width, picture.Height);
  painter.fillRect(plane, Qt::white);
  if (clip) painter.setClipRect(plane, Qt::IntersectClip);
  const QPointF middle(0.5, 0.5);
  for (const TVectorItem& item : picture.Items) {
    const QColor color = ToQColor(item.Color);
    switch (item.Kind) {
      case TVectorItem::TKind::Curve: {
        // Both ends of a raster segment are drawn: round ends and joins.
        painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(item.Points.translated(middle));
        break;
      }
      case TVectorItem::TKind::Line: {
        // The canvas draws from the first pixel up to the last one, which
        // it leaves out: flat ends half a pixel back from the middles of
        // both, along the line's longer direction.
        const QPointF from = item.Points[0], to = item.Points[1];
        const QPointF d = to - from;
        const double major = std::max(std::fabs(d.x()), std::fabs(d.y()));
        if (major == 0) break;
        const QPointF back = middle - d * (0.5 / major);
        painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawLine(QLineF(from + back, to + back));
        break;
      }
      case TVectorItem::TKind::Text: {
        // The canvas writes with its baseline at the cell's top plus the
        // ascent; smoothed here, as a document's text is.
        // The family the plane's text was laid out in, named as it is
        // installed, so that a viewer finds the same one.
        QFont font = item.Font;
        font.setFamily(QFontInfo(item.Font).family());
        font.setStyleStrategy(QFont::PreferDefault);
        painter.setFont(font);
        painter.setPen(color);
        const QFontMetrics metrics(item.Font);
        painter.drawText(item.Points[0] + QPointF(0, metrics.ascent()), item.Text);
        break;
      }
    }
  }
}

// Paints the picture stretched over target.
void PaintInto(QPainter& painter, const TVectorPicture& picture, const QRectF& target, bool clip) {
  if (picture.Width <= 0 || picture.Height <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(target.topLeft());
  painter.scale(target.width() / picture.Width, target.height() / picture.Height);
  PaintItems(painter, picture, clip);
  painter.restore();
}

}  // namespace

void PaintVectorPicture(QPainter& painter, const TVectorPicture& picture, const QRectF& target) {
  PaintInto(painter, picture, target, true);
}

QByteArray SvgBytes(const TVectorPicture& picture, std::string& reason) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(picture.Width, picture.Height));
    generator.setViewBox(QRectF(0, 0, picture.Width, picture.Height));
    generator.setResolution(static_cast<int>(std::lround(96 * picture.PixelRatio)));
    generator.setTitle(QStringLiteral("graph2d"));
    QPainter painter;
    if (!painter.begin(&generator)) {
      reason = "the SVG generator could not be started";
      return {};
    }
    // Identity: the picture's coordinates are the plane's.
    PaintInto(painter, picture, QRectF(0, 0, picture.Width, picture.Height), false);
    painter.end();
  }
  return bytes;
}

QByteArray PdfBytes(const TVectorPicture& picture, std::string& reason) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("graph2d"));
    writer.setTitle(QStringLiteral("graph2d"));
    // 96 pixels of the layout to the inch: 72 points.
    const double points = 72.0 / 96.0 / picture.PixelRatio;
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QSizeF(picture.Width * points, picture.Height * points),
                                 QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer)) {
      reason = "the PDF writer could not be started";
      return {};
    }
    PaintVectorPicture(painter, picture, QRectF(0, 0, writer.width(), writer.height()));
    painter.end();
  }
  return bytes;
}

QRectF PrintVectorPicture(QPrinter& printer, const TVectorPicture& picture,
                          const TPrintScale& scale) {
  QPainter painter;
  if (!painter.begin(&printer)) return {};
  // The painter's origin is the printable area's top left corner.
  const QSizeF area(printer.width(), printer.height());
  QSizeF size;
  if (scale.TrueScale && scale.UnitCentimetres > 0 && picture.PixelsPerUnitX > 0 &&
      picture.PixelsPerUnitY > 0) {
    const double unit = scale.UnitCentimetres / 2.54 * printer.resolution();
    size = QSizeF(picture.Width / picture.PixelsPerUnitX * unit,
                  picture.Height / picture.PixelsPerUnitY * unit);
  } else {
    size = QSizeF(picture.Width, picture.Height).scaled(area, Qt::KeepAspectRatio);
  }
  const QRectF target(
      QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
  painter.setClipRect(QRectF(QPointF(0, 0), area));
  PaintVectorPicture(painter, picture, target);
  painter.end();
  return target;
}
