#include "Draw2D.h"

#include "PlaneExport.h"

TDraw2D* Draw2D = nullptr;

TDraw2D::TDraw2D()
    : TPlotRecord(static_cast<TPlotPlane&>(*this)),
      PlanePanel(new TPanel(this)),
      Picture(new TImage(PlanePanel)) {
  SetCaption("2D Graphic Plane");
  SetColor(0xFFFFFF);
  // The stored outer size is 508 x 527; its client area is the plane.
  SetClientSize(500, 500);
  move(363, 99);
  Place(PlanePanel, 0, 0, 500, 500);
  Place(Picture, 0, 0, 500, 500);
  JoinSharedActions();
  AddPlaneExport(*this);
}

void TDraw2D::SetPlaneSize(int width, int height) {
  // The controls sit in no layout, and the bitmap is always 24 bits a
  // pixel: sizes are all there is to set.
  PlanePanel->SetWidth(width);
  PlanePanel->SetHeight(height);
  TBitmap& bitmap = Picture->Bitmap();
  bitmap.SetWidth(width);
  bitmap.SetHeight(height);
  Picture->SetWidth(width);
  Picture->SetHeight(height);
  SetVisible(true);
}
