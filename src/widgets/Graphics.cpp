#include "Graphics.h"

#include "FaultGuard.h"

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
