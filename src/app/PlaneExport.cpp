#include "PlaneExport.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QString>

#include <algorithm>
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

namespace {

// A text to lay out on paper: its beginning only when it is long, since Qt
// lays out the whole text it is given before eliding it.
QString PrintedText(const std::string& text) {
  constexpr qsizetype kLongest = 500;
  constexpr std::size_t kBytes = 4 * kLongest;  // enough for that many characters
  QString shown = QString::fromUtf8(
      text.data(), static_cast<qsizetype>(std::min<std::size_t>(text.size(), kBytes)));
  // A cut may have split the last character.
  if (text.size() > kBytes) shown.chop(1);
  if (text.size() > kBytes || shown.size() > kLongest) {
    return shown.left(kLongest) + QChar(0x2026);
  }
  return shown;
}

// The legend's last row when the curves do not all fit: it stands for two
// of them at least.
QString MoreCurves(int count) {
  return QCoreApplication::translate("PlaneExport", "and %n more curves", nullptr, count);
}

}  // namespace

QRectF PrintVectorPicture(QPrinter& printer, const TVectorPicture& picture,
                          const TPrintScale& scale) {
  QPainter painter;
  if (!painter.begin(&printer)) return {};
  // The painter's origin is the printable area's top left corner.
  const QSizeF area(printer.width(), printer.height());
  const double perCentimetre = printer.resolution() / 2.54;
  const double gap = 0.4 * perCentimetre;
  // The title stands above the picture and the legend below it, each in
  // room taken from the area; without them the picture has all of it.
  QFont titleFont = QGuiApplication::font();
  titleFont.setPointSizeF(14);
  titleFont.setBold(true);
  QFont legendFont = QGuiApplication::font();
  legendFont.setPointSizeF(10);
  const QFontMetricsF titleMetrics(titleFont, &printer), legendMetrics(legendFont, &printer);
  const double titleHeight = scale.Title.empty() ? 0 : titleMetrics.height() + gap;
  const double rowHeight = legendMetrics.height() * 1.2;
  // A legend of many curves takes at most a third of the area; its last
  // row then says how many more there are.
  const std::size_t curves = scale.Legend ? picture.Legend.size() : 0;
  const auto fitting = static_cast<std::size_t>(std::max(1.0, area.height() / 3 / rowHeight));
  const std::size_t rows = std::min(curves, fitting);
  const double legendHeight = rows == 0 ? 0 : gap + static_cast<double>(rows) * rowHeight;
  const QRectF room(0, titleHeight, area.width(),
                    std::max(0.0, area.height() - titleHeight - legendHeight));
  QSizeF size;
  if (scale.TrueScale && scale.UnitCentimetres > 0 && picture.PixelsPerUnitX > 0 &&
      picture.PixelsPerUnitY > 0) {
    const double unit = scale.UnitCentimetres * perCentimetre;
    size = QSizeF(picture.Width / picture.PixelsPerUnitX * unit,
                  picture.Height / picture.PixelsPerUnitY * unit);
  } else {
    size = QSizeF(picture.Width, picture.Height).scaled(room.size(), Qt::KeepAspectRatio);
  }
  const QRectF target(QPointF(room.left() + (room.width() - size.width()) / 2,
                              room.top() + (room.height() - size.height()) / 2),
                      size);
  painter.setClipRect(room);
  PaintVectorPicture(painter, picture, target);
  painter.setClipRect(QRectF(QPointF(0, 0), area));
  if (!scale.Title.empty()) {
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    const QString title =
        titleMetrics.elidedText(PrintedText(scale.Title), Qt::ElideRight, area.width());
    painter.drawText(QRectF(0, 0, area.width(), titleMetrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, title);
  }
  if (rows > 0) {
    // Each curve's colour as a short line, then its text, from the
    // picture's left edge (or the area's, for a picture wider than it).
    painter.setFont(legendFont);
    const double left = std::max(0.0, target.left());
    const double swatch = 1.0 * perCentimetre;
    const double textLeft = left + swatch + 0.3 * perCentimetre;
    const double width = std::max(0.0, area.width() - textLeft);
    double top = room.bottom() + gap;
    for (std::size_t row = 0; row < rows; ++row, top += rowHeight) {
      const double middle = top + rowHeight / 2;
      QString text;
      if (row + 1 == rows && rows < curves) {
        text = MoreCurves(static_cast<int>(curves - row));
      } else {
        const TLegendRow& curve = picture.Legend[row];
        painter.setPen(QPen(ToQColor(curve.Color), 0.6 / 25.4 * printer.resolution(), Qt::SolidLine,
                            Qt::FlatCap));
        painter.drawLine(QPointF(left, middle), QPointF(left + swatch, middle));
        text = PrintedText(curve.Text);
      }
      painter.setPen(Qt::black);
      painter.drawText(QRectF(textLeft, top, width, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       legendMetrics.elidedText(text, Qt::ElideRight, width));
    }
  }
  painter.end();
  return target;
}
