#include "ImageFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>

#include <algorithm>
#include <cctype>

#include "Canvas.h"
#include "Interrupt.h"
#include "Png.h"
#include "ProgressWatch.h"

QImage PlaneImage(const TBitmap& plane) {
  // The bitmap keeps its bytes blue, green, red; PNG and the clipboard want
  // them the other way round, which a format conversion does without
  // touching a single colour value.
  return plane.Image().convertToFormat(QImage::Format_RGB888);
}

QByteArray PngBytes(const QImage& image, std::string& reason) {
  if (PngFileWrites(image)) return PngFile(image);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (writer.write(image)) return bytes;
  reason = writer.errorString().toStdString();
  return {};
}

std::optional<TImageFormat> ImageFormatOfName(const std::string& fileName) {
  const auto dot = fileName.find_last_of("./");
  if (dot == std::string::npos || fileName[dot] != '.') return std::nullopt;
  std::string extension = fileName.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "png") return TImageFormat::Png;
  if (extension == "svg") return TImageFormat::Svg;
  if (extension == "pdf") return TImageFormat::Pdf;
  if (extension == "tex") return TImageFormat::Tex;
  return std::nullopt;
}

QByteArray ImageBytes(const TBitmap& plane, const TPageRecording& record, TImageFormat format,
                      std::string& reason, const TPgfRecording& pgfplots) {
  if (format == TImageFormat::Png) return PngBytes(PlaneImage(plane), reason);
  if (format == TImageFormat::Tex) {
    const std::optional<TPgfPicture> picture = pgfplots ? pgfplots() : std::nullopt;
    if (!picture) {
      reason = QCoreApplication::translate("PlaneExport", kPictureStopped).toStdString();
      return {};
    }
    // Writing the text takes a few nanoseconds a coordinate: nothing to
    // watch once the page is recorded.
    reason = PgfplotsRefusal(*picture);
    if (!reason.empty()) return {};
    return PgfplotsText(*picture);
  }
  const std::optional<TVectorPicture> picture = record();
  if (!picture) {
    reason = QCoreApplication::translate("PlaneExport", kPictureStopped).toStdString();
    return {};
  }
  // Painted under the progress service's turns, as a Draw samples: a page
  // of many Draws shows its progress, and Cancel, a signal or a time limit
  // stops it.
  TJoinedWatch watch;
  try {
    return format == TImageFormat::Svg ? SvgBytes(*picture, reason, watch)
                                       : PdfBytes(*picture, reason, watch);
  } catch (const DrawInterrupted&) {
    reason = QCoreApplication::translate("PlaneExport", kPictureStopped).toStdString();
    return {};
  }
}
