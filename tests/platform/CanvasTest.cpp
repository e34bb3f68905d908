// The drawing layer: bitmap byte order, canvas lines (end point excluded,
// clipped), rectangles and text.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "Graphics.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// A bitmap-backed canvas on a white 20 x 20 plane.
class CanvasFixture : public testing::Test {
 protected:
  // The widget and its bitmap get the same size, set explicitly, so the tests do not depend on the
  // canvas sizing the bitmap at first use.
  CanvasFixture() : image(nullptr) {
    image.resize(20, 20);
    bitmap().SetWidth(20);
    bitmap().SetHeight(20);
  }
  TBitmap& bitmap() { return image.Bitmap(); }
  TCanvas& canvas() { return image.Canvas(); }
  // A pixel takes three bytes, so column c starts at byte 3 * c of its row. Nothing is checked
  // here: c and r must lie inside the bitmap.
  TColor At(int c, int r) { return PixelColor(bitmap().ScanLine(r) + 3 * c); }
  // The painted pixels as (column, row) pairs. Painting in white goes unnoticed, so tests that use
  // this must draw in another colour.
  Pixels NotWhite() {
    Pixels set;
    for (int r = 0; r < bitmap().Height(); ++r)
      for (int c = 0; c < bitmap().Width(); ++c)
        if (At(c, r) != 0xFFFFFF) set.insert({c, r});
    return set;
  }
  TImage image;
};

TEST_F(CanvasFixture, NewPixelsAreWhiteAndRowsAreBlueGreenRed) {
  EXPECT_EQ(NotWhite(), Pixels{});
  canvas().Pen.Color = RGBColor(10, 20, 30);
  canvas().MoveTo(2, 3);
  // Since the end point is left out, this paints the single pixel (2, 3), whose bytes start at 3 *
  // 2 = 6.
  canvas().LineTo(3, 3);
  const std::uint8_t* p = bitmap().ScanLine(3) + 6;
  EXPECT_EQ(p[0], 30);  // blue first
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 10);
}

TEST_F(CanvasFixture, LinesLeaveOutTheirEndPoint) {
  const struct {
    int x0, y0, x1, y1;
    Pixels expected;
  } cases[] = {
      {2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},  // rightwards
      {6, 5, 2, 5, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},  // leftwards
      {7, 2, 7, 5, {{7, 2}, {7, 3}, {7, 4}}},          // a tick mark
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},  // ties keep the row
      {3, 3, 3, 3, {}},                                // empty
      {-5, 1, 2, 1, {{0, 1}, {1, 1}}},                 // clipped at the left
      {18, 1, 25, 1, {{18, 1}, {19, 1}}},              // clipped at the right
      {5, -2000000000, 5, 2000000000, {}},             // huge, all rows
  };
  for (const auto& c : cases) {
    // All rows of the table share one bitmap, so the previous line has to be wiped first.
    bitmap().Image().fill(Qt::white);
    canvas().Pen.Color = 0;
    canvas().MoveTo(c.x0, c.y0);
    canvas().LineTo(c.x1, c.y1);
    Pixels expected = c.expected;
    // The table leaves this row's set empty; it is filled here with column 5 in all 20 rows.
    if (c.y0 == -2000000000) {
      for (int r = 0; r < 20; ++r) expected.insert({5, r});
    }
    EXPECT_EQ(NotWhite(), expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

TEST_F(CanvasFixture, RectangleCoversUpToButNotIncludingTheFarCorner) {
  canvas().Pen.Color = 0x0000FF;
  canvas().Brush.Color = 0x00FF00;
  canvas().Rectangle(2, 3, 6, 8);
  Pixels covered = NotWhite();
  // Columns 2 to 5 and rows 3 to 7, outline included.
  EXPECT_EQ(covered.size(), 4u * 5u);
  EXPECT_TRUE(covered.count({2, 3}) && covered.count({5, 7}));
  EXPECT_FALSE(covered.count({6, 7}) || covered.count({5, 8}));
  EXPECT_EQ(At(2, 3), 0x0000FFu);  // outline in the pen
  // One step in from the corner is already brush, so the outline is one pixel wide.
  EXPECT_EQ(At(3, 4), 0x00FF00u);  // inside in the brush
}

TEST_F(CanvasFixture, TextStartsAtItsTopLeftCornerInTheFontColour) {
  canvas().Font.Color = RGBColor(255, 0, 0);
  canvas().Font.Height = 10;
  // Without a background only the glyph itself is painted, so each pixel that is not white can be
  // held to the font colour.
  canvas().SetBkMode(TBkMode::Transparent);
  canvas().TextOut(5, 6, "8");
  const Pixels ink = NotWhite();
  // An empty set would let the loop below pass without checking anything.
  ASSERT_FALSE(ink.empty());
  for (const auto& [c, r] : ink) {
    EXPECT_GE(c, 5);
    EXPECT_GE(r, 6);
    EXPECT_LT(r, 16);  // within the 10-pixel cell
    EXPECT_EQ(At(c, r), RGBColor(255, 0, 0)) << "unsmoothed glyph pixel";
  }
}

// No background mode is set here, so this also holds the canvas to opaque text as its default.
TEST_F(CanvasFixture, OpaqueTextFillsItsCellWithTheBrush) {
  canvas().Font.Color = 0;
  canvas().Font.Height = 10;
  canvas().Brush.Color = RGBColor(0, 0, 255);
  canvas().TextOut(0, 0, "1");
  EXPECT_GT(NotWhite().size(), 10u);
  bool brush = false;
  for (const auto& [c, r] : NotWhite()) brush = brush || At(c, r) == RGBColor(0, 0, 255);
  EXPECT_TRUE(brush);
}

// The anchors near the ends of the int range would overflow if the text's size were simply added
// to them. Column 20 and row 20 are the first ones outside the bitmap.
TEST_F(CanvasFixture, TextFarOffTheBitmapIsLeftOut) {
  const int anchors[][2] = {{INT32_MAX, 5}, {5, INT32_MAX - 1}, {INT32_MIN, 5},
                            {5, INT32_MIN}, {-500, 5},          {20, 5},
                            {5, 20}};
  canvas().Font.Height = 10;
  for (const auto& anchor : anchors) canvas().TextOut(anchor[0], anchor[1], "12345");
  EXPECT_EQ(NotWhite(), Pixels{});
}

TEST(ImagePaint, ShowsEveryPixelOfTheBitmap) {
  // Odd widths exercise the end of a row after the four-pixel steps.
  for (int width : {1, 5, 6, 7, 97, 500}) {
    TImage image(nullptr);
    image.resize(width, 9);
    image.Bitmap().SetWidth(width);
    image.Bitmap().SetHeight(9);
    for (int r = 0; r < 9; ++r) {
      std::uint8_t* row = image.Bitmap().ScanLine(r);
      // Neighbouring bytes and rows differ, so a shifted or swapped byte shows up. The cast keeps
      // the low eight bits: i = 100 in row 1 gives 713, stored as 201.
      for (int i = 0; i < 3 * width; ++i) row[i] = static_cast<std::uint8_t>(i * 7 + r * 13);
    }
    // grab() makes the widget paint itself, so this is what the screen would show. Both images are
    // brought to one format so that only the pixels are compared.
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = image.Bitmap().Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, expected) << "width " << width;
  }
}

TEST(Canvas, FirstUseGivesTheImageABitmapOfItsOwnSize) {
  TImage swatch(nullptr);
  swatch.resize(97, 25);
  EXPECT_EQ(swatch.Bitmap().Width(), 0);
  // Called only for its side effect: the bitmap, still 0 wide, takes the widget's size.
  swatch.Canvas();
  EXPECT_EQ(swatch.Bitmap().Width(), 97);
  EXPECT_EQ(swatch.Bitmap().Height(), 25);
}

}  // namespace
