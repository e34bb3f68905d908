// The plot window record: mapping world coordinates to pixels, sizing and
// filling the plane.
#include <gtest/gtest.h>

#include <cstring>

#include <QMenuBar>

#include "Draw2D.h"
#include "PlotFixture.h"

namespace {

// The plane is 500 pixels each way, so ScaleX is 500 / 8 = 62.5 and ScaleY is 500 / 16 = 31.25.
// These values are exact in binary, so the checks compare without a tolerance.
TEST_F(PlotFixture, DefaultWindowCoefficients) {
  plot->SetWindow(-4, 4, -8, 8);
  EXPECT_EQ(plot->ScaleX, 62.5);
  EXPECT_EQ(plot->ScaleY, 31.25);
  EXPECT_EQ(plot->OffsetX, 250.0);
  EXPECT_EQ(plot->OffsetY, 250.0);
}

// World y grows upward and rows grow downward, so y = 8 lands on row 0. The far bounds give 500,
// one past the last pixel.
TEST_F(PlotFixture, PixelPositions) {
  struct Case {
    double window[4];
    char axis;
    double world;
    std::int32_t pixel;
  };
  // The double nearest 0.2 is slightly above it, so x = 0.2 gives just over 262.5 and rounds to
  // 263; a product rounded to double would be a tie and give 262. The double for 0.3 is slightly
  // below, so its position stays under 257.5 and gives 257, not 258.
  const Case cases[] = {
      {{-4, 4, -8, 8}, 'x', -4, 0},
      {{-4, 4, -8, 8}, 'x', 4, 500},
      {{-4, 4, -8, 8}, 'y', 8, 0},
      {{-4, 4, -8, 8}, 'y', -8, 500},
      {{-4, 4, -8, 8}, 'x', 1, 312},    // 312.5, ties to even
      {{-4, 4, -8, 8}, 'x', 0.2, 263},  // just above 12.5 in the extended type
      {{-4, 4, -8, 8}, 'x', -0.2, 237},
      {{-4, 4, -8, 8}, 'y', 0.2, 244},
      {{-4, 4, -8, 8}, 'y', 6e7, -1874999750},
      {{-10, 10, -10, 10}, 'x', 0.1, 253},
      {{-10, 10, -10, 10}, 'x', 0.3, 257},
      {{-10, 10, -10, 10}, 'x', 0.5, 262},
      {{4, -4, -8, 8}, 'x', 4, 0},  // a reversed window mirrors the plane
  };
  for (const Case& c : cases) {
    plot->SetWindow(c.window[0], c.window[1], c.window[2], c.window[3]);
    const std::int32_t got = c.axis == 'x' ? plot->PixelX(c.world) : plot->PixelY(c.world);
    EXPECT_EQ(got, c.pixel) << c.axis << "(" << c.world << ")";
  }
}

// y = 1e8 maps to about -3.1e9, below the 32-bit minimum, whereas 6e7 in the table above still
// fits.
TEST_F(PlotFixture, PixelBeyondTheIntegerRangeFaults) {
  plot->SetWindow(-4, 4, -8, 8);
  EXPECT_THROW(plot->PixelY(1e8), FloatingPointFault);
  EXPECT_THROW(plot->PixelX(-1e300), FloatingPointFault);
}

TEST_F(PlotFixture, EqualBoundsFaultAndKeepTheCoefficients) {
  plot->SetWindow(-4, 4, -8, 8);
  // Caught by hand because EXPECT_THROW checks the type of the exception but not its Kind.
  try {
    plot->SetWindow(1, 1, -8, 8);
    FAIL() << "no fault";
  } catch (const FloatingPointFault& fault) {
    EXPECT_EQ(fault.Kind(), TFaultKind::ZeroDivide);
  }
  EXPECT_EQ(plot->ScaleX, 62.5);
  EXPECT_EQ(plot->ScaleY, 31.25);
  EXPECT_EQ(plot->OffsetX, 250.0);
  EXPECT_EQ(plot->OffsetY, 250.0);
  // Equal y bounds: ScaleX is already new, the rest stays.
  EXPECT_THROW(plot->SetWindow(-10, 10, 3, 3), FloatingPointFault);
  // 500 / 20, stored before the y division faults.
  EXPECT_EQ(plot->ScaleX, 25.0);
  EXPECT_EQ(plot->ScaleY, 31.25);
  EXPECT_EQ(plot->OffsetX, 250.0);
}

TEST_F(PlotFixture, FillPlaneWritesBlueGreenRed) {
  // Three different values, so that swapped channels would show.
  plot->FillPlane(10, 20, 30);
  TBitmap& bitmap = plot->Picture->Bitmap();
  ASSERT_EQ(bitmap.Width(), 500);
  ASSERT_EQ(bitmap.Height(), 500);
  for (int r = 0; r < 500; ++r) {
    const std::uint8_t* row = bitmap.ScanLine(r);
    for (int c = 0; c < 500; ++c) {
      ASSERT_EQ(row[3 * c], 30) << c << "," << r;
      ASSERT_EQ(row[3 * c + 1], 20) << c << "," << r;
      ASSERT_EQ(row[3 * c + 2], 10) << c << "," << r;
    }
  }
  // The reference taken above must still see this second fill.
  plot->FillPlane(255, 255, 255);
  for (int r = 0; r < 500; ++r) {
    const std::uint8_t* row = bitmap.ScanLine(r);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(row[i], 255);
  }
}

TEST_F(PlotFixture, StoredFormAndPlaneSize) {
  EXPECT_EQ(plot->Color(), 0xFFFFFFu);
  EXPECT_EQ(plot->Picture->width(), 500);
  EXPECT_EQ(plot->Picture->height(), 500);
  EXPECT_EQ(plot->PlanePanel->width(), 500);
  // The client area is the plane with the menu bar right above it.
  EXPECT_EQ(plot->width(), 500);
  // The bar's height depends on style and font, so it is read, not written as a number.
  EXPECT_EQ(plot->height(), 500 + plot->MenuBar->height());
  EXPECT_EQ(plot->PlanePanel->pos(), QPoint(0, plot->MenuBar->height()));
  EXPECT_TRUE(plot->isVisible());
}

}  // namespace
