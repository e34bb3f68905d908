#include "PlaneExport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeySequence>
#include <QSaveFile>
#include <QString>

#include <memory>

#include "FaultGuard.h"
#include "Dialogs.h"
#include "Draw2D.h"
#include "Forms.h"

QImage PlaneImage(TDraw2D& plot) {
  // The bitmap keeps its bytes blue, green, red; PNG and the clipboard want
  // them the other way round, which a format conversion does without
  // touching a single colour value.
  return plot.Image1->Bitmap().Image().convertToFormat(QImage::Format_RGB888);
}

std::string WritePng(const QImage& image, QIODevice& device) {
  QImageWriter writer(&device, "png");
  if (writer.write(image)) return {};
  return writer.errorString().toStdString();
}

std::string CommitComplete(QSaveFile& file) {
  // commit() alone would rename a file whose buffered last bytes could not
  // be written (a full disk) over the old one: those bytes go out first.
  if (!file.flush()) {
    std::string reason = file.errorString().toStdString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString().toStdString();
  return {};
}

std::string SavePlane(TDraw2D& plot, const std::string& fileName) {
  const QString name = QString::fromStdString(fileName);
  // Written beside the target and renamed over it at the end, so a failed
  // save leaves an earlier picture of that name intact.
  QSaveFile file(name);
  std::string reason;
  if (!file.open(QIODevice::WriteOnly)) {
    reason = file.errorString().toStdString();
  } else {
    reason = WritePng(PlaneImage(plot), file);
    if (reason.empty()) reason = CommitComplete(file);
  }
  if (reason.empty()) return {};
  return "Cannot save the image to " + fileName + ": " + reason;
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
  auto* save = new QAction(QStringLiteral("Save Image\u2026"), &plot);
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  QObject::connect(save, &QAction::triggered, &plot, [&plot, lastFileName] {
    InvokeHandler([&plot, lastFileName] { SavePlaneImage(plot, *lastFileName); });
  });
  auto* copy = new QAction(QStringLiteral("Copy Image"), &plot);
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  QObject::connect(copy, &QAction::triggered, &plot,
                   [&plot] { InvokeHandler([&plot] { CopyPlaneImage(plot); }); });
  plot.addAction(save);
  plot.addAction(copy);
  // The control panel takes them too.
  ShareAction(save);
  ShareAction(copy);
  // A right click on the image is passed up to the window, which lists its
  // actions.
  plot.setContextMenuPolicy(Qt::ActionsContextMenu);
}
