#include "Draw2D.h"

#include <algorithm>
#include <cstring>

#include "PlaneExport.h"

TDraw2D* Draw2D = nullptr;

TDraw2D::TDraw2D()
    : PlanePanel(new TPanel(this)), Picture(new TImage(PlanePanel)), variables_{&VarK, &VarN, &VarR,
                                                                                &VarS, &VarT, &VarX,
                                                                                &VarY, &VarZ} {
  SetCaption("2D Graphic Plane");
  SetColor(0xFFFFFF);
  // The stored outer size is 508 x 527; its client area is the plane.
  SetClientSize(500, 500);
  move(363, 99);
  Place(PlanePanel, 0, 0, 500, 500);
  Place(Picture, 0, 0, 500, 500);
  JoinSharedActions();
  AddPlaneExport(*this);
  // Room for the longest engine message, so that reporting one while a curve
  // is sampled allocates nothing.
  ErrorText.reserve(64);
}

void TDraw2D::SetWindow(double xMin, double xMax, double yMin, double yMax) {
  const Extended width = Picture->width();
  const Extended height = Picture->height();
  ScaleX = StoreReal(DivideReal(width, Extended{xMax} - xMin));
  ScaleY = StoreReal(DivideReal(height, Extended{yMax} - yMin));
  OffsetX = StoreReal(-Extended{xMin} * ScaleX);
  OffsetY = StoreReal(Extended{yMax} * ScaleY);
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

void TDraw2D::FillPlane(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  TBitmap& bitmap = Picture->Bitmap();
  const int height = std::min(Picture->height(), bitmap.Height());
  const int width = std::min(Picture->width(), bitmap.Width());
  if (height > 0 && width > 0) {
    const std::size_t bytes = 3 * static_cast<std::size_t>(width);
    if (red == green && green == blue) {
      // A grey (white above all: start-up and Clear) is one byte repeated:
      // each row is a plain memory fill.
      for (int r = 0; r < height; ++r) {
        RowPtr = bitmap.ScanLine(r);
        std::memset(RowPtr, red, bytes);
      }
    } else {
      // The first row is written pixel by pixel; every other row is a copy
      // of it.
      RowPtr = bitmap.ScanLine(0);
      for (int c = 0; c < width; ++c) PutPixel(RowPtr + 3 * c, red, green, blue);
      const std::uint8_t* first = RowPtr;
      for (int r = 1; r < height; ++r) {
        RowPtr = bitmap.ScanLine(r);
        std::memcpy(RowPtr, first, bytes);
      }
    }
  }
  Picture->Repaint();
}

void TDraw2D::ToPostfix(std::string text, std::string& errorText, TPostfixProgram& program) const {
  ::ToPostfix(std::move(text), errorText, program);
}

double TDraw2D::EvaluatePostfix(const TPostfixProgram& program, std::string& errorText) const {
  return ::EvaluatePostfix(program, errorText, variables_);
}
