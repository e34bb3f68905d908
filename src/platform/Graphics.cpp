#include "Graphics.h"

#include "FaultGuard.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

__extension__ typedef __int128 Wide;  // exact products of 33-bit spans

// One row of blue, green, red bytes as 32-bit 0xFFRRGGBB pixels.
void ConvertRowPlain(const std::uint8_t* from, std::uint32_t* to, int width) {
  for (int c = 0; c < width; ++c) {
    to[c] = 0xFF000000u | std::uint32_t{from[3 * c + 2]} << 16 |
            std::uint32_t{from[3 * c + 1]} << 8 | std::uint32_t{from[3 * c]};
  }
}

// The same, four pixels a step with one byte shuffle.
[[gnu::target("ssse3")]] void ConvertRowShuffled(const std::uint8_t* from, std::uint32_t* to,
                                                 int width) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int c = 0;
  // Each load reads 16 bytes for 12: stop while two more pixels follow, so
  // no load passes the end of the row.
  for (; c + 6 <= width; c += 4) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * c));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + c),
                     _mm_or_si128(_mm_shuffle_epi8(bytes, order), opaque));
  }
  ConvertRowPlain(from + 3 * c, to + c, width - c);
}

// The same, eight pixels a step: the 24 bytes of a step are spread over
// the two halves of a wide register, then shuffled as above in each.
[[gnu::target("avx2")]] void ConvertRowWide(const std::uint8_t* from, std::uint32_t* to,
                                            int width) {
  const __m256i spread = _mm256_setr_epi32(0, 1, 2, 2, 3, 4, 5, 5);
  const __m256i order = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1,
                                         2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int c = 0;
  // Each load reads 32 bytes for 24: stop while three more pixels follow.
  for (; c + 11 <= width; c += 8) {
    const __m256i bytes = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 3 * c)), spread);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + c),
                        _mm256_or_si256(_mm256_shuffle_epi8(bytes, order), opaque));
  }
  ConvertRowShuffled(from + 3 * c, to + c, width - c);
}

void ConvertRow(const std::uint8_t* from, std::uint32_t* to, int width) {
  static const int widest = __builtin_cpu_supports("avx2")    ? 2
                            : __builtin_cpu_supports("ssse3") ? 1
                                                              : 0;
  if (widest == 2) {
    ConvertRowWide(from, to, width);
  } else if (widest == 1) {
    ConvertRowShuffled(from, to, width);
  } else {
    ConvertRowPlain(from, to, width);
  }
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

// ---------------------------------------------------------------- TImage

namespace {

// Rows of the picture converted and drawn at a time.
constexpr int kStripRows = 64;

// The image that the painter paints on, when its pixels are 32-bit pixels
// of the form ConvertRow writes, one to one with the bitmap's (at the
// ratio), painted over as they are, and origin the pixel of it that shows
// the bitmap's pixel (0, 0); otherwise nullptr. The picture of a window that
// Qt's own engine paints (its backing store) is such an image on the usual
// platforms; an image or printer that someone renders the control into,
// with a painter of their own, usually is not.
QImage* DirectTarget(QPainter& painter, double ratio, QPoint& origin) {
  QPaintEngine* const engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
  // A painter that blends, fades or clips draws something else than the
  // pixels themselves.
  if (painter.opacity() != 1.0 || painter.hasClipping() ||
      (painter.compositionMode() != QPainter::CompositionMode_SourceOver &&
       painter.compositionMode() != QPainter::CompositionMode_Source)) {
    return nullptr;
  }
  QPaintDevice* const device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* const image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    return nullptr;
  }
  // Shared pixels would be copied by the first write, away from the
  // painter's.
  if (image->devicePixelRatio() != ratio || !image->isDetached()) return nullptr;
  const QTransform transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxScale || transform.m11() != ratio ||
      transform.m22() != ratio || transform.dx() != std::round(transform.dx()) ||
      transform.dy() != std::round(transform.dy())) {
    return nullptr;
  }
  origin = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
  return image;
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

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

void TImage::SetPixelRatio(double ratio) {
  if (ratio == ratio_) return;
  ratio_ = ratio;
  update();
}

QRegion TImage::TakeChangedArea() {
  const std::vector<QRect> changes = bitmap_.TakeChanges();
  QRegion area;
  if (ratio_ == 1.0) {
    // Already in the region's own form: bands top to bottom, none touching
    // another of the same columns.
    area.setRects(changes.data(), static_cast<int>(changes.size()));
  } else {
    // Bitmap pixels are device pixels: the area of the layout that holds
    // them, rounded outwards.
    for (const QRect& change : changes) {
      area += QRectF(QPointF(change.topLeft()) / ratio_, QSizeF(change.size()) / ratio_)
                  .toAlignedRect();
    }
  }
  return area;
}

void TImage::ShowChanges() {
  const QRegion area = TakeChangedArea();
  if (!area.isEmpty()) repaint(area);
}

void TImage::CanvasChanged() {
  // A Draw's axes are dozens of canvas calls: one redraw, once the events of
  // the moment are handled, shows all of them (or nothing is left to show
  // by then, when the Draw has shown its changes itself).
  if (canvasShowQueued_) return;
  canvasShowQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        canvasShowQueued_ = false;
        ShowChanges();
      },
      Qt::QueuedConnection);
}

void TImage::ConvertArea(const QRect& area, QImage& target, QPoint origin) const {
  const QImage& pixels = bitmap_.Image();
  for (int r = area.top(); r <= area.bottom(); ++r) {
    ConvertRow(pixels.constScanLine(r) + 3 * area.left(),
               reinterpret_cast<std::uint32_t*>(target.scanLine(r + origin.y())) + area.left() +
                   origin.x(),
               area.width());
  }
}

void TImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QImage& pixels = bitmap_.Image();
  // The bitmap's place in the control's coordinates.
  const QRectF shownArea(QPointF(0, 0), QSizeF(pixels.size()) / ratio_);
  // Only what the bitmap does not cover shows the background.
  const QRegion uncovered = event->region() - QRegion(shownArea.toAlignedRect());
  for (const QRect& part : uncovered) painter.fillRect(part, palette().window());
  if (pixels.isNull()) return;
  // Only the parts to be painted are touched: a Draw shows its changes
  // alone. Where the painter paints on the screen's own 32-bit pixels, the
  // parts are converted straight into them: one pass over the pixels, and
  // nothing for Qt to copy.
  QPoint origin;
  if (QImage* const screen = DirectTarget(painter, ratio_, origin)) {
    QRegion target;
    for (const QRect& part : event->region()) {
      target += QRectF(QPointF(part.topLeft()) * ratio_, QSizeF(part.size()) * ratio_)
                    .toAlignedRect()
                    .translated(origin);
    }
    // Qt's own clip of this paint, in the image's pixels, when it has one.
    const QRegion clip = painter.paintEngine()->systemClip();
    if (!clip.isEmpty()) target &= clip;
    target &= QRect(origin, pixels.size()).intersected(screen->rect());
    for (const QRect& part : target) ConvertArea(part.translated(-origin), *screen, origin);
    return;
  }
  // Elsewhere (a picture being printed, an image of another form): Qt
  // converts a 24-bit image on every paint by a slow generic path (about
  // half a millisecond for the plane); converting the parts ourselves and
  // drawing 32-bit pixels costs a tenth of that.
  if (shown_.size() != pixels.size()) shown_ = QImage(pixels.size(), QImage::Format_RGB32);
  shown_.setDevicePixelRatio(ratio_);
  if (ratio_ == 1.0) {
    for (const QRect& part : event->region()) {
      const QRect area = part.intersected(pixels.rect());
      // In strips of a few rows: each strip is drawn while its converted
      // pixels are still in the cache, and Qt draws a strip on this thread
      // (a taller area it hands to its thread pool in pieces, whose wake-ups
      // cost more than the copy of a plane's rows saves).
      for (int top = area.top(); top <= area.bottom(); top += kStripRows) {
        const QRect strip = area.intersected(QRect(area.left(), top, area.width(), kStripRows));
        ConvertArea(strip, shown_, QPoint(0, 0));
        painter.drawImage(strip.topLeft(), shown_, strip);
      }
    }
    return;
  }
  // On a high-density screen the bitmap's pixels are the device's: the
  // pixels under the painted parts, rounded outwards, and the image drawn
  // at the ratio (clipped to those parts), one bitmap pixel to each device
  // pixel, never scaled.
  for (const QRect& part : event->region()) {
    const QRectF painted = QRectF(part).intersected(shownArea);
    if (painted.isEmpty()) continue;
    ConvertArea(QRectF(painted.topLeft() * ratio_, painted.size() * ratio_)
                    .toAlignedRect()
                    .intersected(pixels.rect()),
                shown_, QPoint(0, 0));
  }
  painter.drawImage(QPointF(0, 0), shown_);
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
