#include "Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

__extension__ typedef __int128 Wide;  // exact products of 33-bit spans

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
  // A new size is a new picture: every pixel is to be shown.
  bands_.assign(static_cast<std::size_t>((height + (1 << kBandShift) - 1) >> kBandShift), TBand{});
  firstChanged_ = 0x7FFFFFFF;
  lastChanged_ = -1;
  Changed(0, 0, width, height);
}

std::vector<QRect> TBitmap::TakeChanges() {
  std::vector<QRect> changes;
  const int last = std::min(lastChanged_, static_cast<int>(bands_.size()) - 1);
  for (int b = std::max(firstChanged_, 0); b <= last; ++b) {
    TBand& band = bands_[static_cast<std::size_t>(b)];
    if (band.Left < band.Right) {
      const int top = b << kBandShift;
      const int bottom = std::min(top + (1 << kBandShift), height_);
      const QRect changed(QPoint(band.Left, top), QPoint(band.Right - 1, bottom - 1));
      // A band that reaches about as far as the one above it extends that
      // one, so that the parts to show stay few (the column of the y axis,
      // its labels' widths alternating, is one part, not thirty): each part
      // costs a draw and a rectangle to clip to. The pixels added are at
      // most 1024, or a quarter of the smaller part's, so that parts do not
      // grow into each other band by band.
      const auto area = [](const QRect& r) { return std::int64_t{r.width()} * r.height(); };
      const auto added = [&](const QRect& r) {
        return area(r.united(changed)) - area(r) - area(changed);
      };
      if (!changes.empty() && changes.back().bottom() + 1 == top &&
          added(changes.back()) <=
              std::max<std::int64_t>(1024, std::min(area(changes.back()), area(changed)) / 4)) {
        changes.back() = changes.back().united(changed);
      } else {
        changes.push_back(changed);
      }
    }
    band = TBand{};
  }
  firstChanged_ = 0x7FFFFFFF;
  lastChanged_ = -1;
  return changes;
}

void TBitmap::SetWidth(int width) { Resize(width, height_); }

void TBitmap::SetHeight(int height) { Resize(width_, height); }

// ---------------------------------------------------------------- TCanvas

void TCanvas::Changed(std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
  const auto clamp = [](std::int64_t v, int size) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, size));
  };
  const int l = clamp(left, bitmap_.Width()), r = clamp(right, bitmap_.Width());
  const int t = clamp(top, bitmap_.Height()), b = clamp(bottom, bitmap_.Height());
  if (l >= r || t >= b) return;  // nothing of it reached the bitmap
  bitmap_.Changed(l, t, r, b);
  if (owner_ != nullptr) owner_->CanvasChanged();
}

void TCanvas::Plot(std::uint8_t* rows, std::ptrdiff_t stride, std::int64_t x, std::int64_t y,
                   TColor color) {
  // A wide pen is a square nib centred on the pixel.
  const int width = std::max(Pen.Width, 1);
  const std::int64_t from = -(width - 1) / 2;
  for (std::int64_t dy = from; dy < from + width; ++dy) {
    const std::int64_t row = y + dy;
    if (row < 0 || row >= bitmap_.Height()) continue;
    std::uint8_t* line = rows + row * stride;
    for (std::int64_t dx = from; dx < from + width; ++dx) {
      const std::int64_t col = x + dx;
      if (col < 0 || col >= bitmap_.Width()) continue;
      PutPixel(line + 3 * col, color);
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
  if (bitmap_.Width() == 0 || bitmap_.Height() == 0) return;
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
  // The rows' address, fetched once for the whole line.
  std::uint8_t* const rows = bitmap_.ScanLine(0);
  const std::ptrdiff_t stride = bitmap_.Stride();
  for (std::int64_t t = first; t <= last; ++t) {
    // The minor offset after t steps of the midpoint rule, where a tie keeps
    // the minor coordinate: ceil((2 minor t - major) / (2 major)); always 0
    // along an axis, the lines that are drawn most.
    std::int64_t offset = 0;
    if (minor != 0) {
      const Wide numerator = Wide{2} * minor * t - major + 2 * Wide{major} - 1;
      offset = static_cast<std::int64_t>(numerator / (2 * Wide{major}));
    }
    const std::int64_t a = start + stepMajor * t;
    const std::int64_t b = startMinor + stepMinor * offset;
    if (xMajor) {
      Plot(rows, stride, a, b, Pen.Color);
    } else {
      Plot(rows, stride, b, a, Pen.Color);
    }
  }
  // The nib's square around every point from the start to the end.
  const int width = std::max(Pen.Width, 1);
  const std::int64_t from = -(width - 1) / 2;
  Changed(std::min(x0, std::int64_t{x}) + from, std::min(y0, std::int64_t{y}) + from,
          std::max(x0, std::int64_t{x}) + from + width,
          std::max(y0, std::int64_t{y}) + from + width);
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
      PutPixel(line + 3 * c, color);
    }
  }
  Changed(left, top, right, bottom);
}

QFont TCanvas::QtFont() const {
  if (fontHeight_ == Font.Height) return font_;
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // Unsmoothed glyphs keep every text pixel in the font colour, so a label
  // on the plane is exactly its colour and nothing in between.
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

const QImage& TCanvas::Glyphs(const std::string& text) const {
  // Labels repeat from Draw to Draw; laying text out is what costs, so each
  // text is laid out once per font height and kept as a mask.
  const auto key = std::make_pair(Font.Height, text);
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
  if (glyphs_.size() >= 512) glyphs_.clear();  // a bound, not a policy

  const QString string = QString::fromStdString(text);
  const QFont font = QtFont();
  const QFontMetrics metrics(font);
  QImage mask(std::max(metrics.horizontalAdvance(string), 1), std::max(metrics.height(), 1),
              QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(0, metrics.ascent()), string);
  painter.end();
  return glyphs_.emplace(key, std::move(mask)).first->second;
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (bitmap_.Width() == 0 || bitmap_.Height() == 0) return;
  // The mask is the text's cell: as wide as the text advances and as high as
  // the font's cell. Text that cannot reach the bitmap is not laid out.
  if (x >= bitmap_.Width() || y >= bitmap_.Height()) return;
  const QImage& mask = Glyphs(text);
  if (std::int64_t{x} + mask.width() <= 0 || std::int64_t{y} + mask.height() <= 0) return;

  const int left = std::max(x, 0);
  const int right =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + mask.width(), bitmap_.Width()));
  const int top = std::max(y, 0);
  const int bottom =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + mask.height(), bitmap_.Height()));
  const TColor ink = Font.Color;
  const TColor paper = Brush.Color;
  const bool opaque = bkMode_ == TBkMode::Opaque;
  for (int r = top; r < bottom; ++r) {
    const auto* maskRow = reinterpret_cast<const QRgb*>(mask.constScanLine(r - y));
    std::uint8_t* row = bitmap_.ScanLine(r);
    for (int c = left; c < right; ++c) {
      // Glyphs are drawn unsmoothed: a mask pixel is either ink or nothing.
      const bool inked = qAlpha(maskRow[c - x]) != 0;
      if (!inked && !opaque) continue;
      const TColor color = inked ? ink : paper;
      PutPixel(row + 3 * c, color);
    }
  }
  Changed(left, top, right, bottom);
}
