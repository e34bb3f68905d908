#include "Graphics.h"

#include "Application.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

__extension__ typedef __int128 Wide;  // exact products of 33-bit spans

QColor ToQColor(TColor color) {
  return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                static_cast<int>((color >> 16) & 0xFFu));
}

}  // namespace

// ---------------------------------------------------------------- TBitmap

void TBitmap::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  QImage resized(width, height, QImage::Format_BGR888);
  resized.fill(Qt::white);
  const int keepW = std::min(width, image_.width());
  const int keepH = std::min(height, image_.height());
  for (int r = 0; r < keepH; ++r) {
    std::copy_n(image_.constScanLine(r), 3 * keepW, resized.scanLine(r));
  }
  image_ = std::move(resized);
}

void TBitmap::SetWidth(int width) { Resize(width, height_); }

void TBitmap::SetHeight(int height) { Resize(width_, height); }

// ---------------------------------------------------------------- TCanvas

void TCanvas::Changed() {
  if (owner_ != nullptr) owner_->update();
}

void TCanvas::Plot(std::int64_t x, std::int64_t y, TColor color) {
  // A wide pen is a square nib centred on the pixel.
  const int width = std::max(Pen.Width, 1);
  const std::int64_t from = -(width - 1) / 2;
  for (std::int64_t dy = from; dy < from + width; ++dy) {
    const std::int64_t row = y + dy;
    if (row < 0 || row >= bitmap_.Height()) continue;
    std::uint8_t* line = bitmap_.ScanLine(static_cast<int>(row));
    for (std::int64_t dx = from; dx < from + width; ++dx) {
      const std::int64_t col = x + dx;
      if (col < 0 || col >= bitmap_.Width()) continue;
      std::uint8_t* pixel = line + 3 * col;
      pixel[0] = static_cast<std::uint8_t>(color >> 16);
      pixel[1] = static_cast<std::uint8_t>(color >> 8);
      pixel[2] = static_cast<std::uint8_t>(color);
    }
  }
}

void TCanvas::LineTo(int x, int y) {
  const std::int64_t x0 = penX_, y0 = penY_;
  const std::int64_t dx = std::int64_t{x} - x0, dy = std::int64_t{y} - y0;
  penX_ = x;
  penY_ = y;
  const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const std::int64_t major = xMajor ? adx : ady;
  const std::int64_t minor = xMajor ? ady : adx;
  if (major == 0) return;  // the end point is never drawn
  const std::int64_t stepMajor = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t stepMinor = (xMajor ? dy : dx) > 0 ? 1 : -1;
  const std::int64_t start = xMajor ? x0 : y0;
  const std::int64_t startMinor = xMajor ? y0 : x0;
  // Only the steps whose major coordinate can touch the bitmap are visited,
  // so a line thousands of pixels long costs no more than one across it.
  const int margin = std::max(Pen.Width, 1);
  const std::int64_t limit = (xMajor ? bitmap_.Width() : bitmap_.Height()) + margin;
  std::int64_t first = 0, last = major - 1;  // steps t, end excluded
  if (stepMajor > 0) {
    first = std::max<std::int64_t>(first, -margin - start);
    last = std::min<std::int64_t>(last, limit - start);
  } else {
    first = std::max<std::int64_t>(first, start - limit);
    last = std::min<std::int64_t>(last, start + margin);
  }
  for (std::int64_t t = first; t <= last; ++t) {
    // The minor offset after t steps of the midpoint rule, where a tie keeps
    // the minor coordinate: ceil((2 minor t - major) / (2 major)).
    const Wide numerator = Wide{2} * minor * t - major + 2 * Wide{major} - 1;
    const std::int64_t offset = static_cast<std::int64_t>(numerator / (2 * Wide{major}));
    const std::int64_t a = start + stepMajor * t;
    const std::int64_t b = startMinor + stepMinor * offset;
    if (xMajor) {
      Plot(a, b, Pen.Color);
    } else {
      Plot(b, a, Pen.Color);
    }
  }
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int left = std::max(x1, 0), right = std::min(x2, bitmap_.Width());
  const int top = std::max(y1, 0), bottom = std::min(y2, bitmap_.Height());
  for (int r = top; r < bottom; ++r) {
    std::uint8_t* line = bitmap_.ScanLine(r);
    for (int c = left; c < right; ++c) {
      const bool edge = r == y1 || r == y2 - 1 || c == x1 || c == x2 - 1;
      const TColor color = edge && Pen.Width > 0 ? Pen.Color : Brush.Color;
      line[3 * c] = static_cast<std::uint8_t>(color >> 16);
      line[3 * c + 1] = static_cast<std::uint8_t>(color >> 8);
      line[3 * c + 2] = static_cast<std::uint8_t>(color);
    }
  }
  Changed();
}

QFont TCanvas::QtFont() const {
  if (fontHeight_ == Font.Height) return font_;
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // Unsmoothed glyphs keep every text pixel in the font colour, as on the
  // 24-bit plane of the original drawing surface.
  font.setStyleStrategy(QFont::NoAntialias);
  if (Font.Height < 0) {
    font.setPixelSize(-Font.Height);
  } else {
    // A positive height is the whole character cell: the largest size whose
    // cell still fits.
    const int cell = Font.Height > 0 ? Font.Height : 13;
    int size = cell;
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > cell) {
      font.setPixelSize(--size);
    }
  }
  font_ = font;
  fontHeight_ = Font.Height;
  return font_;
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (bitmap_.Width() == 0 || bitmap_.Height() == 0) return;
  const QString string = QString::fromStdString(text);
  const QFont font = QtFont();
  const QFontMetrics metrics(font);
  const int advance = metrics.horizontalAdvance(string);
  const int cell = metrics.height();
  // Text that cannot reach the bitmap is not laid out at all: Qt's text
  // layout does not take coordinates near the ends of the integer range.
  if (x >= bitmap_.Width() || y >= bitmap_.Height() || std::int64_t{x} + advance <= 0 ||
      std::int64_t{y} + cell <= 0) {
    return;
  }
  QPainter painter(&bitmap_.Image());
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  if (bkMode_ == TBkMode::Opaque) {
    painter.fillRect(QRect(x, y, advance, cell), ToQColor(Brush.Color));
  }
  painter.setFont(font);
  painter.setPen(ToQColor(Font.Color));
  painter.drawText(QPoint(x, y + metrics.ascent()), string);
  painter.end();
  Changed();
}

// ---------------------------------------------------------------- TImage

TImage::TImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TCanvas& TImage::Canvas() {
  if (canvas_ == nullptr) {
    if (bitmap_.Width() == 0 && bitmap_.Height() == 0) {
      bitmap_.SetWidth(width());
      bitmap_.SetHeight(height());
    }
    canvas_ = std::make_unique<TCanvas>(bitmap_, this);
  }
  return *canvas_;
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.drawImage(QPoint(0, 0), bitmap_.Image());
}

void TImage::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QWidget::mousePressEvent(event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
  pressed_ = false;
  if (click) InvokeHandler(OnClick);
}
