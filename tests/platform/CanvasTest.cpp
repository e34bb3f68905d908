// The drawing layer: bitmap byte order, canvas lines (end point excluded,
// clipped), rectangles and text; the changes the bitmap notes and what the
// image shows of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>

#include <functional>
#include <set>
#include <utility>
#include <vector>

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

// The image paints its pixels into a picture of the screen's own form
// directly and into any other through Qt: both show the bitmap exactly.
TEST(ImagePaint, ShowsTheBitmapInPicturesOfEveryForm) {
  TImage image(nullptr);
  image.resize(37, 11);
  image.Bitmap().SetWidth(37);
  image.Bitmap().SetHeight(11);
  for (int r = 0; r < 11; ++r) {
    std::uint8_t* row = image.Bitmap().ScanLine(r);
    for (int i = 0; i < 3 * 37; ++i) row[i] = static_cast<std::uint8_t>(i * 5 + r * 17);
  }
  const QImage expected = image.Bitmap().Image().convertToFormat(QImage::Format_RGB32);
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_RGB888, QImage::Format_RGBX8888}) {
    QImage picture(37, 11, format);
    picture.fill(Qt::black);
    image.render(&picture);
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), expected) << format;
  }
  // Placed elsewhere in a larger picture, only its own place changes.
  QImage picture(50, 20, QImage::Format_RGB32);
  picture.fill(Qt::black);
  image.render(&picture, QPoint(9, 4));
  QImage framed(50, 20, QImage::Format_RGB32);
  framed.fill(Qt::black);
  for (int r = 0; r < 11; ++r) {
    for (int c = 0; c < 37; ++c) framed.setPixel(c + 9, r + 4, expected.pixel(c, r));
  }
  EXPECT_EQ(picture, framed);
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

// Every pixel that an operation changes lies in the changes the bitmap
// takes afterwards; rows far from it are not among them.
TEST(BitmapChanges, CoverEveryPixelDrawnAndNoFarRow) {
  struct {
    const char* what;
    std::function<void(TCanvas&, TBitmap&)> draw;
  } cases[] = {
      {"a wide pen's line",
       [](TCanvas& canvas, TBitmap&) {
         canvas.Pen.Width = 5;
         canvas.MoveTo(10, 60);
         canvas.LineTo(150, 64);
       }},
      {"a steep line",
       [](TCanvas& canvas, TBitmap&) {
         canvas.MoveTo(70, 40);
         canvas.LineTo(75, 90);
       }},
      {"a line leaving the bitmap",
       [](TCanvas& canvas, TBitmap&) {
         canvas.MoveTo(-50, 70);
         canvas.LineTo(400, 75);
       }},
      {"a rectangle over the corner",
       [](TCanvas& canvas, TBitmap&) { canvas.Rectangle(190, 60, 260, 75); }},
      {"text",
       [](TCanvas& canvas, TBitmap&) {
         canvas.Font.Height = 10;
         canvas.TextOut(30, 58, "-12345");
       }},
      {"transparent text at the edge",
       [](TCanvas& canvas, TBitmap&) {
         canvas.Font.Height = 10;
         canvas.SetBkMode(TBkMode::Transparent);
         canvas.TextOut(185, 70, "88");
       }},
      {"pixels written through rows and noted",
       [](TCanvas&, TBitmap& bitmap) {
         PutPixel(bitmap.ScanLine(63) + 3 * 199, 0);
         PutPixel(bitmap.ScanLine(64) + 3 * 0, 0);
         bitmap.Changed(0, 63, 200, 65);
       }},
  };
  for (const auto& c : cases) {
    TBitmap bitmap;
    bitmap.SetWidth(200);
    bitmap.SetHeight(150);
    TCanvas canvas(bitmap, nullptr);
    canvas.Pen.Color = 0;
    canvas.Brush.Color = RGBColor(0, 0, 255);
    bitmap.TakeChanges();
    ASSERT_TRUE(bitmap.TakeChanges().empty());
    const QImage before = bitmap.Image().copy();
    c.draw(canvas, bitmap);
    const std::vector<QRect> changes = bitmap.TakeChanges();
    QRegion noted;
    for (const QRect& change : changes) noted += change;
    int drawn = 0;
    for (int r = 0; r < 150; ++r) {
      for (int col = 0; col < 200; ++col) {
        if (before.pixel(col, r) == bitmap.Image().pixel(col, r)) continue;
        ++drawn;
        EXPECT_TRUE(noted.contains(QPoint(col, r))) << c.what << ": " << col << ", " << r;
      }
    }
    EXPECT_GT(drawn, 0) << c.what;
    // Everything drawn lies in rows 38 .. 92: the bands of rows 0 .. 31 and
    // from 96 on hold nothing.
    EXPECT_FALSE(noted.intersects(QRect(0, 0, 200, 32))) << c.what;
    EXPECT_FALSE(noted.intersects(QRect(0, 96, 200, 54))) << c.what;
    EXPECT_TRUE(bitmap.TakeChanges().empty()) << c.what;
  }
}

TEST(BitmapChanges, ANewSizeIsChangedThroughout) {
  TBitmap bitmap;
  bitmap.SetWidth(40);
  bitmap.SetHeight(30);
  bitmap.TakeChanges();
  bitmap.SetHeight(50);
  QRegion noted;
  for (const QRect& change : bitmap.TakeChanges()) noted += change;
  EXPECT_EQ(noted, QRegion(0, 0, 40, 50));
  // Neither nothing nor a width of zero has pixels to note.
  bitmap.SetWidth(0);
  bitmap.Changed(0, 0, 10, 10);
  EXPECT_TRUE(bitmap.TakeChanges().empty());
}

// The image as the screen shows it: what was painted and flushed, read
// without painting anew.
QImage OnScreen(TImage& image) {
  QWidget* window = image.window();
  return window->screen()
      ->grabWindow(window->winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32)
      .copy(QRect(image.mapTo(window, QPoint(0, 0)), image.size()));
}

// Notes the region of every paint of a widget.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
  std::vector<QRegion> painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      painted.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
};

// A shown image whose bitmap was drawn on through its canvas and through
// its rows: the screen shows exactly the bitmap, and a change was painted
// alone, not the whole image.
class ShownImage : public testing::Test {
 protected:
  ShownImage() {
    image.resize(120, 100);
    image.Bitmap().SetWidth(120);
    image.Bitmap().SetHeight(100);
    image.show();
    QApplication::processEvents();
    // The new bitmap is all changes until it is first shown.
    image.ShowChanges();
  }
  QImage Bitmap() { return image.Bitmap().Image().convertToFormat(QImage::Format_RGB32); }
  TImage image{nullptr};
};

TEST_F(ShownImage, ShowChangesPaintsWhatChangedAndNothingFar) {
  ASSERT_EQ(OnScreen(image), Bitmap());
  PaintRecorder recorder(image);
  TCanvas& canvas = image.Canvas();
  canvas.Pen.Color = RGBColor(200, 10, 0);
  canvas.MoveTo(5, 50);
  canvas.LineTo(115, 52);
  std::uint8_t* row = image.Bitmap().ScanLine(55);
  for (int c = 40; c < 60; ++c) PutPixel(row + 3 * c, RGBColor(0, 90, 0));
  image.Bitmap().Changed(40, 55, 60, 56);
  image.ShowChanges();
  ASSERT_EQ(recorder.painted.size(), 1u);
  EXPECT_TRUE(recorder.painted[0].contains(QRect(5, 50, 110, 3)));
  EXPECT_TRUE(recorder.painted[0].contains(QRect(40, 55, 20, 1)));
  EXPECT_FALSE(recorder.painted[0].intersects(QRect(0, 0, 120, 32)));
  EXPECT_FALSE(recorder.painted[0].intersects(QRect(0, 64, 120, 36)));
  EXPECT_EQ(OnScreen(image), Bitmap());
  // Nothing changed since: nothing to paint.
  image.ShowChanges();
  QApplication::processEvents();
  EXPECT_EQ(recorder.painted.size(), 1u);
}

TEST_F(ShownImage, CanvasDrawingShowsOnceTheEventsAreHandled) {
  PaintRecorder recorder(image);
  TCanvas& canvas = image.Canvas();
  canvas.Pen.Color = 0;
  canvas.Brush.Color = RGBColor(0, 0, 255);
  canvas.Rectangle(10, 10, 30, 20);
  canvas.Font.Height = 10;
  canvas.TextOut(60, 80, "42");
  EXPECT_TRUE(recorder.painted.empty());
  QApplication::processEvents();
  EXPECT_EQ(recorder.painted.size(), 1u);
  EXPECT_EQ(OnScreen(image), Bitmap());
}

}  // namespace
