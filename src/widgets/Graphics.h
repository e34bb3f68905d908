#pragma once
// The image control that shows a bitmap and gives its canvas (Canvas.h).

#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

#include "Canvas.h"

/// An image control: shows its bitmap at its top left corner.
class TImage : public QWidget, public TCanvasOwner {
 public:
  explicit TImage(QWidget* parent);

  /// The bitmap of the picture (created empty on first use).
  TBitmap& Bitmap() { return bitmap_; }
  /// The canvas. An image that has no bitmap yet gets one of its own size
  /// when the canvas is first used.
  TCanvas& Canvas();
  /// Redraws the whole image on the screen at once.
  void Repaint() { repaint(); }
  /// Redraws on the screen at once what changed on the bitmap since its
  /// changes were last shown (as the bitmap noted them), and nothing else.
  /// The canvas's drawing is shown so by itself once the events of the
  /// moment are handled.
  void ShowChanges();
  /// Sets the size in pixels (the bitmap is not resized).
  void SetWidth(int width) { resize(width, height()); }
  void SetHeight(int height) { resize(width(), height); }
  /// Bitmap pixels to one pixel of the control's size: at 2, a bitmap of
  /// 1000 x 1000 fills a 500 x 500 control, one bitmap pixel to each device
  /// pixel of a screen of that density. 1 unless set.
  void SetPixelRatio(double ratio);
  double PixelRatio() const { return ratio_; }

  /// Called, through the fault guard, when the image is clicked with the
  /// left button.
  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void CanvasChanged() override;
  // The control's area that shows the bitmap's changes, which are taken.
  QRegion TakeChangedArea();
  // Writes an area of the bitmap as 32-bit pixels into target, the
  // bitmap's pixel (0, 0) at origin.
  void ConvertArea(const QRect& area, QImage& target, QPoint origin) const;

  TBitmap bitmap_;
  std::unique_ptr<TCanvas> canvas_;
  bool pressed_ = false;
  double ratio_ = 1.0;
  // The bitmap as 32-bit pixels, the form Qt draws without a slow
  // conversion of its own, for a paint that cannot write the screen's
  // pixels itself; refreshed from the bitmap for the painted parts.
  QImage shown_;
  // A redraw of the canvas's changes is queued and has not run yet.
  bool canvasShowQueued_ = false;
};
