#pragma once
// A plot window with its 500 x 500 white plane, as the program makes it at
// start-up, for tests that draw on it.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "Draw2D.h"

class PlotFixture : public testing::Test {
 protected:
  PlotFixture() : plot(new TDraw2D) {
    Draw2D = plot;
    plot->SetPlaneSize(500, 500);
    plot->FillPlane(255, 255, 255);
  }
  ~PlotFixture() override {
    Draw2D = nullptr;
    delete plot;
  }
  /// Colour value of the plane pixel at column c, row r.
  TColor At(int c, int r) const { return PixelColor(plot->Picture->Bitmap().ScanLine(r) + 3 * c); }
  /// Every pixel that is not white, as (column, row).
  std::set<std::pair<int, int>> Inked() const {
    std::set<std::pair<int, int>> inked;
    for (int r = 0; r < 500; ++r)
      for (int c = 0; c < 500; ++c)
        if (At(c, r) != 0xFFFFFFu) inked.insert({c, r});
    return inked;
  }
  TDraw2D* plot;
};
