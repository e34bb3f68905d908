#include "PlaneExport.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <memory>

#include "Dialogs.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "Files.h"
#include "Forms.h"

QImage PlaneImage(TDraw2D& plot) { return PlaneImage(plot.Picture->Bitmap()); }

std::optional<TVectorPicture> PagePicture(TDraw2D& plot) {
  if (plot.RecordPage) return plot.RecordPage();
  TVectorPicture picture;
  picture.Width = plot.PlaneWidth();
  picture.Height = plot.PlaneHeight();
  picture.PixelRatio = plot.PixelRatio();
  return picture;
}

QByteArray ImageBytes(TDraw2D& plot, TImageFormat format, std::string& reason) {
  return ImageBytes(
      plot.Picture->Bitmap(), [&plot] { return PagePicture(plot); }, format, reason,
      [&plot]() -> std::optional<TPgfPicture> {
        if (plot.RecordPgfplots) return plot.RecordPgfplots();
        return std::nullopt;
      });
}

std::string SavePlane(TDraw2D& plot, const std::string& fileName) {
  std::string reason;
  const QByteArray bytes =
      ImageBytes(plot, ImageFormatOfName(fileName).value_or(TImageFormat::Png), reason);
  if (reason.empty()) {
    reason = WriteWholeFile(fileName, std::string_view(bytes.data(), bytes.size()));
  }
  if (reason.empty()) return {};
  return QCoreApplication::translate("PlaneExport", "Cannot save the image to %1: %2")
      .arg(FileNameText(fileName), QString::fromStdString(reason))
      .toStdString();
}

void SavePlaneImage(TDraw2D& plot, std::string& lastFileName) {
  std::string fileName = lastFileName;
  if (!Dialogs().ExecuteSaveImageDialog(fileName)) return;
  lastFileName = fileName;
  const std::string error = SavePlane(plot, fileName);
  if (!error.empty()) Dialogs().ShowErrorMessage(error);
}

void PrintPage(TDraw2D& plot, TPrintScale& lastScale) {
  // Recorded once: the preview paints the page again whenever it changes.
  // A recording that was cancelled prints nothing.
  const std::optional<TVectorPicture> picture = PagePicture(plot);
  if (!picture) return;
  Dialogs().ExecutePrintDialog(lastScale, [&picture](QPrinter& printer, const TPrintScale& scale) {
    PrintVectorPicture(printer, *picture, scale);
  });
}

void CopyPlaneImage(TDraw2D& plot) { QGuiApplication::clipboard()->setImage(PlaneImage(plot)); }

void AddPlaneExport(TDraw2D& plot) {
  auto lastFileName = std::make_shared<std::string>("graph2d.png");
  auto* save = new QAction(QCoreApplication::translate("PlaneExport", "Save Image\u2026"), &plot);
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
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
