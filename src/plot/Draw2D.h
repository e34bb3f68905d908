#pragma once
// The plot window: a form whose picture is the plane of the record of the
// current plot (PlotRecord.h).
//
// The plane fills the window's client area: a window made larger, smaller
// or maximised gets a plane of its new size, whitened, and whoever listens
// (OnPlaneResized: the program replays its page there) draws it again. On a
// high-density screen the plane has one pixel per device pixel, so a client
// area of 500 x 500 at a device pixel ratio of 2 holds a 1000 x 1000 plane.

#include <functional>

#include "Forms.h"
#include "Graphics.h"
#include "PlotRecord.h"

/// The plot window form and the record of the current plot.
class TDraw2D : public TForm, public TPlotPlane, public TPlotRecord {
 public:
  /// Builds the form as stored: at 363, 99, caption "2D Graphic Plane",
  /// colour white, a 500 x 500 client area holding PlanePanel and Picture at 0, 0.
  /// Every field of the record starts at zero.
  TDraw2D();

  TPanel* PlanePanel;
  TImage* Picture;

  /// Gives PlanePanel and Picture the size in pixels of the screen's layout
  /// and the 24-bit bitmap that size times the window's device pixel ratio
  /// (the same at a ratio of 1), then shows the form. The form's own size is
  /// not changed, and the bitmap keeps what lies in both sizes.
  void SetPlaneSize(int width, int height);

  /// Gives the window a client area of width x height (a maximised window is
  /// restored first) and the plane that size at once, whitened when its size
  /// changed; OnPlaneResized is not called: the caller draws. A size below
  /// or above the limits is clamped to them. Returns whether the plane
  /// changed.
  bool SetPlaneArea(int width, int height);
  /// Makes the plane the client area's size at the window's device pixel
  /// ratio, clamped to the limits, when it is not already; a plane of a new
  /// size is whitened and OnPlaneResized called. Returns whether the plane
  /// changed. A resize of the window calls this once the events of the
  /// moment are handled, so a drag that resizes many times draws once.
  bool FitPlane();
  /// Called after the plane got a new size (and was whitened) because the
  /// window changed: the program replays its page here.
  std::function<void()> OnPlaneResized;

  /// The plane's size in pixels of the screen's layout (the client area it
  /// was made for); PlaneWidth and PlaneHeight are its size in plane pixels.
  int AreaWidth() const { return areaWidth_; }
  int AreaHeight() const { return areaHeight_; }

  // ---- the plane is Picture's bitmap
  TBitmap& PlaneBitmap() override { return Picture->Bitmap(); }
  TCanvas& PlaneCanvas() override { return Picture->Canvas(); }
  int PlaneWidth() const override { return planeWidth_; }
  int PlaneHeight() const override { return planeHeight_; }
  void ShowPlane() override { Picture->Repaint(); }
  TColor HolderColor() const override { return Color(); }
  double PixelRatio() const override { return ratio_; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Fits the plane once the events of the moment are handled.
  void FitLater();
  // Fits the plane now, unless a Draw may be using it.
  void FitWhenFree();
  // Sizes the plane for a client area at the window's ratio; true when the
  // plane's size in plane pixels or its ratio changed.
  bool SizePlane(int width, int height);

  int areaWidth_ = 0;
  int areaHeight_ = 0;
  int planeWidth_ = 0;
  int planeHeight_ = 0;
  double ratio_ = 1.0;
  bool fitPending_ = false;
};

/// The one plot window.
extern TDraw2D* Draw2D;
