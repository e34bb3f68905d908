#pragma once
// The plot window: a form whose picture is the plane of the record of the
// current plot (PlotRecord.h).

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

  /// Gives PlanePanel, Picture and its 24-bit bitmap the size in pixels and shows
  /// the form. The form's own size is not changed.
  void SetPlaneSize(int width, int height);

  // ---- the plane is Picture
  TBitmap& PlaneBitmap() override { return Picture->Bitmap(); }
  TCanvas& PlaneCanvas() override { return Picture->Canvas(); }
  int PlaneWidth() const override { return Picture->width(); }
  int PlaneHeight() const override { return Picture->height(); }
  void ShowPlane() override { Picture->Repaint(); }
  TColor HolderColor() const override { return Color(); }
};

/// The one plot window.
extern TDraw2D* Draw2D;
