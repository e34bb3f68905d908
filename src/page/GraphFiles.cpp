/*
 * Turns a graph scene into the bytes of a picture file: PNG, LaTeX, SVG or PDF. PNG and LaTeX both
 * go through GraphImage, the first for its pixels and the second for the samples that painting
 * leaves in TGraphDrawn. SVG and PDF run the same PaintGraph on a vector device that writes into a
 * memory buffer. A refusal leaves its text in reason. LabelAreas works on the meaning beforehand,
 * since painting is handed only the scene.
 */
#include "GraphFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

#include "GraphPgfplots.h"
#include "Interrupt.h"

namespace {

// Only marked for translation here; each use passes it through translate, so the language in force
// at that moment decides the text.
const char* const kStopped =
    QT_TRANSLATE_NOOP("TGraphFiles", "drawing the picture was cancelled, so nothing was written");

}  // namespace

QImage GraphImage(const TGraphScene& scene, const TGraphFrame& frame, TSamplingWatch& watch,
                  TGraphDrawn* drawn, TGraphCache* cache) {
  // A side of 0 would make a null QImage, on which no painter can start, hence at least 1 pixel.
  QImage image(std::max(1, frame.Width), std::max(1, frame.Height), QImage::Format_RGB32);
  image.setDevicePixelRatio(frame.PixelRatio);
  TGraphDrawn result = PaintGraph(image, scene, watch, cache);
  if (drawn != nullptr) *drawn = std::move(result);
  return image;
}

QByteArray GraphImageBytes(const TGraphScene& scene, const TGraphFrame& frame, TImageFormat format,
                           TSamplingWatch& watch, std::string& reason) {
  reason.clear();
  TGraphDrawn drawn;
  if (format == TImageFormat::Png) {
    const QImage image = GraphImage(scene, frame, watch, &drawn);
    if (!drawn.Completed && drawn.Message.empty()) {
      reason = QCoreApplication::translate("TGraphFiles", kStopped).toStdString();
      return {};
    }
    QImage plain = image.convertToFormat(QImage::Format_RGB888);
    plain.setDevicePixelRatio(1);
    return PngBytes(plain, reason);
  }
  if (format == TImageFormat::Tex) {
    // The picture is painted to learn what it drew; its samples are the
    // LaTeX picture's coordinates, so TeX computes nothing.
    GraphImage(scene, frame, watch, &drawn);
    if (!drawn.Completed) {
      reason = drawn.Message.empty()
                   ? QCoreApplication::translate("TGraphFiles", kStopped).toStdString()
                   : drawn.Message;
      return {};
    }
    const TPgfPicture picture = GraphPgfPicture(scene, drawn, frame);
    reason = PgfplotsRefusal(picture);
    if (!reason.empty()) return {};
    return PgfplotsText(picture);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const int resolution = static_cast<int>(std::lround(96 * frame.PixelRatio));
  if (format == TImageFormat::Svg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(frame.Width, frame.Height));
    generator.setViewBox(QRectF(0, 0, frame.Width, frame.Height));
    generator.setResolution(resolution);
    generator.setTitle(QStringLiteral("graph2d"));
    QPainter painter;
    if (!painter.begin(&generator)) {
      reason = "the SVG generator could not be started";
      return {};
    }
    drawn = PaintGraph(painter, frame, scene, watch);
    // The generator writes out its document when the painter ends, so this has to come before
    // bytes is returned.
    painter.end();
  } else {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("graph2d"));
    writer.setTitle(QStringLiteral("graph2d"));
    // 96 pixels of the layout to the inch: the painter's pixels are the
    // picture's.
    writer.setResolution(resolution);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At a ratio of 1, a width of 960 pixels gives 960 * 72 / 96 = 720 points, which is 10 inches,
    // and 10 inches at 96 to the inch are 960 painter units again.
    const double points = 72.0 / resolution;
    writer.setPageSize(QPageSize(QSizeF(frame.Width * points, frame.Height * points),
                                 QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer)) {
      reason = "the PDF writer could not be started";
      return {};
    }
    drawn = PaintGraph(painter, frame, scene, watch);
    painter.end();
  }
  // An incomplete drawing with no message of its own counts as cancelled, and the partly written
  // document is dropped.
  if (!drawn.Completed && drawn.Message.empty()) {
    reason = QCoreApplication::translate("TGraphFiles", kStopped).toStdString();
    return {};
  }
  return bytes;
}

void LabelAreas(TGraphMeaning& meaning, const TGraphState& state, TSamplingWatch& watch) {
  for (std::size_t i = 0; i < meaning.Scene.Areas.size(); ++i) {
    meaning.Scene.Areas[i].Label = AreaLabel(AreaValue(meaning, state, i, watch));
  }
}
