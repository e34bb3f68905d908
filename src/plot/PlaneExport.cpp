#include "PlaneExport.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeySequence>
#include <QString>

#include <memory>

#include "Dialogs.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "Files.h"
#include "Forms.h"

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
  if (writer.write(image)) return bytes;
  reason = writer.errorString().toStdString();
  return {};
}

std::string SavePlane(TDraw2D& plot, const std::string& fileName) {
  std::string reason;
  const QByteArray png = PngBytes(PlaneImage(plot), reason);
  if (reason.empty()) reason = WriteWholeFile(fileName, std::string_view(png.data(), png.size()));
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

void CopyPlaneImage(TDraw2D& plot) { QGuiApplication::clipboard()->setImage(PlaneImage(plot)); }

void AddPlaneExport(TDraw2D& plot) {
  auto lastFileName = std::make_shared<std::string>("graph2d.png");
  auto* save = new QAction(QCoreApplication::translate("PlaneExport", "Save Image\u2026"), &plot);
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  QObject::connect(save, &QAction::triggered, &plot, [&plot, lastFileName] {
    InvokeHandler([&plot, lastFileName] { SavePlaneImage(plot, *lastFileName); });
  });
  auto* copy = new QAction(QCoreApplication::translate("PlaneExport", "Copy Image"), &plot);
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  QObject::connect(copy, &QAction::triggered, &plot,
                   [&plot] { InvokeHandler([&plot] { CopyPlaneImage(plot); }); });
  plot.AddMenuAction(TMenuPlace::FileImage, save);
  plot.AddMenuAction(TMenuPlace::EditCopy, copy);
  // The control panel takes them too.
  ShareAction(save);
  ShareAction(copy);
  // A right click on the image is passed up to the window, which lists its
  // actions.
  plot.setContextMenuPolicy(Qt::ActionsContextMenu);
}
