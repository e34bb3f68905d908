/*
 * Turns the plot window's page into PNG, SVG or PDF bytes, a printout or a clipboard image, and
 * binds these commands to menu actions. Two sources feed them: the PNG and the clipboard copy the
 * bitmap already on the plane, while SVG, PDF and print first obtain a vector picture, which may
 * be stopped and then yields nothing. Failures travel upwards as a reason text that is empty on
 * success; the save path words it for the user, and only the menu-level function shows it. The
 * last file name and print scale belong to one window and live as long as its actions' handlers.
 */
#include "PlaneExport.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeySequence>
#include <QString>

#include <algorithm>
#include <cctype>
#include <memory>

#include "Dialogs.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "Files.h"
#include "Forms.h"
#include "Interrupt.h"
#include "ProgressWatch.h"

QImage PlaneImage(TDraw2D& plot) {
  // The bitmap keeps its bytes blue, green, red; PNG and the clipboard want
  // them the other way round, which a format conversion does without
  // touching a single colour value.
  return plot.Picture->Bitmap().Image().convertToFormat(QImage::Format_RGB888);
}

QByteArray PngBytes(const QImage& image, std::string& reason) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // The reason is left untouched on success, because SavePlane takes an empty reason, not the
  // bytes, as the sign that encoding worked.
  if (writer.write(image)) return bytes;
  reason = writer.errorString().toStdString();
  return {};
}

std::optional<TImageFormat> ImageFormatOfName(const std::string& fileName) {
  // Searching for the slash as well keeps a dot in a directory name from counting: "out.d/plot"
  // stops at the slash and has no extension, while "out.d/plot.PNG" gives "png".
  const auto dot = fileName.find_last_of("./");
  if (dot == std::string::npos || fileName[dot] != '.') return std::nullopt;
  std::string extension = fileName.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "png") return TImageFormat::Png;
  if (extension == "svg") return TImageFormat::Svg;
  if (extension == "pdf") return TImageFormat::Pdf;
  return std::nullopt;
}

std::optional<TVectorPicture> PagePicture(TDraw2D& plot) {
  if (plot.RecordPage) return plot.RecordPage();
  TVectorPicture picture;
  picture.Width = plot.PlaneWidth();
  picture.Height = plot.PlaneHeight();
  picture.PixelRatio = plot.PixelRatio();
  return picture;
}

QByteArray ImageBytes(TDraw2D& plot, TImageFormat format, std::string& reason) {
  // A PNG returns here, before anything is recorded, so the cancellation paths below concern SVG
  // and PDF only.
  if (format == TImageFormat::Png) return PngBytes(PlaneImage(plot), reason);
  const std::optional<TVectorPicture> picture = PagePicture(plot);
  if (!picture) {
    reason = QCoreApplication::translate("PlaneExport", kPictureStopped).toStdString();
    return {};
  }
  // Painted under the progress service's turns, as a Draw samples: a page
  // of many Draws shows its progress, and Cancel, a signal or a time limit
  // stops it.
  TJoinedWatch watch;
  // Only the painting throws into this handler; a stopped recording has already shown itself as
  // the missing picture above. Both end with the same reason.
  try {
    return format == TImageFormat::Svg ? SvgBytes(*picture, reason, watch)
                                       : PdfBytes(*picture, reason, watch);
  } catch (const DrawInterrupted&) {
    reason = QCoreApplication::translate("PlaneExport", kPictureStopped).toStdString();
    return {};
  }
}

std::string SavePlane(TDraw2D& plot, const std::string& fileName) {
  std::string reason;
  const QByteArray bytes =
      ImageBytes(plot, ImageFormatOfName(fileName).value_or(TImageFormat::Png), reason);
  // Nothing is written after a failed or cancelled encoding, so an existing file of that name
  // stays as it was.
  if (reason.empty()) {
    reason = WriteWholeFile(fileName, std::string_view(bytes.data(), bytes.size()));
  }
  if (reason.empty()) return {};
  // Both arguments go into one arg call, which fills the places in a single pass: a file name that
  // itself contains "%2" is not replaced by the reason.
  return QCoreApplication::translate("PlaneExport", "Cannot save the image to %1: %2")
      .arg(FileNameText(fileName), QString::fromStdString(reason))
      .toStdString();
}

void SavePlaneImage(TDraw2D& plot, std::string& lastFileName) {
  // The dialog edits a copy, so Cancel leaves the remembered name alone.
  std::string fileName = lastFileName;
  if (!Dialogs().ExecuteSaveImageDialog(fileName)) return;
  // Remembered before saving, so after a failure the next dialog proposes the same name again.
  lastFileName = fileName;
  const std::string error = SavePlane(plot, fileName);
  if (!error.empty()) Dialogs().ShowErrorMessage(error);
}

void PrintPage(TDraw2D& plot, TPrintScale& lastScale) {
  // Recorded once: the preview paints the page again whenever it changes.
  // A recording that was cancelled prints nothing.
  const std::optional<TVectorPicture> picture = PagePicture(plot);
  if (!picture) return;
  // The callback refers to the local picture, so it must not be kept or called once this function
  // has returned.
  Dialogs().ExecutePrintDialog(lastScale, [&picture](QPrinter& printer, const TPrintScale& scale) {
    PrintVectorPicture(printer, *picture, scale);
  });
}

void CopyPlaneImage(TDraw2D& plot) { QGuiApplication::clipboard()->setImage(PlaneImage(plot)); }

void AddPlaneExport(TDraw2D& plot) {
  // Shared ownership lets the name outlast this function: the handler holds a copy of the pointer,
  // and each window gets its own string.
  auto lastFileName = std::make_shared<std::string>("graph2d.png");
  auto* save = new QAction(QCoreApplication::translate("PlaneExport", "Save Image\u2026"), &plot);
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // With the plot as context object, the connection ends when the plot is destroyed, so the
  // captured reference is never used after it.
  QObject::connect(save, &QAction::triggered, &plot, [&plot, lastFileName] {
    InvokeHandler([&plot, lastFileName] { SavePlaneImage(plot, *lastFileName); });
  });
  auto lastScale = std::make_shared<TPrintScale>();
  auto* print = new QAction(QCoreApplication::translate("PlaneExport", "Print\u2026"), &plot);
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  QObject::connect(print, &QAction::triggered, &plot, [&plot, lastScale] {
    InvokeHandler([&plot, lastScale] { PrintPage(plot, *lastScale); });
  });
  auto* copy = new QAction(QCoreApplication::translate("PlaneExport", "Copy Image"), &plot);
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  QObject::connect(copy, &QAction::triggered, &plot,
                   [&plot] { InvokeHandler([&plot] { CopyPlaneImage(plot); }); });
  plot.AddMenuAction(TMenuPlace::FileImage, save);
  plot.AddMenuAction(TMenuPlace::FileImage, print);
  plot.AddMenuAction(TMenuPlace::EditCopy, copy);
  // The control panel takes them too.
  ShareAction(save);
  ShareAction(print);
  ShareAction(copy);
  // A right click on the image is passed up to the window, which lists its
  // actions.
  plot.setContextMenuPolicy(Qt::ActionsContextMenu);
}
