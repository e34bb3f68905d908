#include "PlotRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int TPlotPlane::ScaledLength(int length) const {
  const double ratio = PixelRatio();
  if (ratio == 1.0) return length;
  return static_cast<int>(std::lround(length * ratio));
}

TBitmapPlane::TBitmapPlane(int width, int height) {
  bitmap_.SetWidth(width);
  bitmap_.SetHeight(height);
}

TPlotRecord::TPlotRecord(TPlotPlane& plane)
    : plane_(plane), variables_{&VarK, &VarN, &VarR, &VarS, &VarT, &VarX, &VarY, &VarZ} {
  // Room for the longest engine message, so that reporting one while a curve
  // is sampled allocates nothing.
  ErrorText.reserve(64);
}

void TPlotRecord::SetWindow(double xMin, double xMax, double yMin, double yMax) {
  const Extended width = plane_.PlaneWidth();
  const Extended height = plane_.PlaneHeight();
  ScaleX = StoreReal(DivideReal(width, Extended{xMax} - xMin));
  ScaleY = StoreReal(DivideReal(height, Extended{yMax} - yMin));
  OffsetX = StoreReal(-Extended{xMin} * ScaleX);
  OffsetY = StoreReal(Extended{yMax} * ScaleY);
}

void TPlotRecord::FillPlane(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  TBitmap& bitmap = plane_.PlaneBitmap();
  const int height = std::min(plane_.PlaneHeight(), bitmap.Height());
  const int width = std::min(plane_.PlaneWidth(), bitmap.Width());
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
    bitmap.Changed(0, 0, width, height);
  }
  plane_.ShowPlane();
}

void TPlotRecord::ToPostfix(std::string text, std::string& errorText,
                            TPostfixProgram& program) const {
  ::ToPostfix(std::move(text), errorText, program);
}

double TPlotRecord::EvaluatePostfix(const TPostfixProgram& program, std::string& errorText) const {
  return ::EvaluatePostfix(program, errorText, variables_);
}
