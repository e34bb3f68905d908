#pragma once
// A 24-bit bitmap with row access and a canvas that draws on it, free of
// any window: a plot can be drawn where nothing is shown (graph2d-render,
// tests, a plane of its own), and the image control shows the same bitmap.
//
// Canvas lines, rectangles and pixels are rasterised here, straight into the
// bitmap, so that every pixel is exact and the same on every Qt style and
// platform; only text goes through QPainter.

#include <QFont>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Color.h"

/// A 24-bit bitmap. Row r (0 at the top) holds 3 bytes a pixel in the order
/// blue, green, red.
///
/// The bitmap also notes which of its pixels changed since whoever shows it
/// last took the changes, so that only those are shown again. The canvas,
/// the plot's raster lines and its fill note what they draw; a write through
/// ScanLine or Image() is not noted unless the writer calls Changed.
class TBitmap {
 public:
  /// Width and height in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Changes the width (pixels, >= 0), keeping what lies in both the old and
  /// the new size; new pixels are white.
  void SetWidth(int width);
  /// Changes the height (pixels, >= 0), likewise.
  void SetHeight(int height);
  /// Address of the first byte of row r, 0 <= r < Height().
  std::uint8_t* ScanLine(int row) { return image_.scanLine(row); }
  const std::uint8_t* ScanLine(int row) const { return image_.constScanLine(row); }
  /// Bytes from the start of one row to the start of the next: row r lies at
  /// ScanLine(0) + r * Stride(), for a writer that visits many rows.
  std::ptrdiff_t Stride() const { return image_.bytesPerLine(); }
  /// The pixels as a Qt image (Format_BGR888).
  const QImage& Image() const { return image_; }
  QImage& Image() { return image_; }

  /// Notes that pixels within columns left .. right-1 and rows top ..
  /// bottom-1 changed; the part outside the bitmap is ignored. Cheap enough
  /// for every line of a curve.
  void Changed(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) return;
    const int first = top >> kBandShift;
    const int last = (bottom - 1) >> kBandShift;
    for (int b = first; b <= last; ++b) {
      TBand& band = bands_[static_cast<std::size_t>(b)];
      band.Left = std::min(band.Left, left);
      band.Right = std::max(band.Right, right);
    }
    firstChanged_ = std::min(firstChanged_, first);
    lastChanged_ = std::max(lastChanged_, last);
  }
  /// Takes the changes noted so far and forgets them: rectangles in pixels,
  /// top to bottom, none overlapping, that cover every changed pixel (and
  /// some around them: changes are kept by bands of rows, each band as the
  /// columns from its leftmost change to its rightmost).
  std::vector<QRect> TakeChanges();

 private:
  void Resize(int width, int height);
  // Rows go in bands of 2^kBandShift: narrow enough that a curve's band
  // holds little but the curve, wide enough that noting a line touches one
  // or two of them.
  static constexpr int kBandShift = 4;
  struct TBand {
    int Left = 0x7FFFFFFF;  // columns Left .. Right-1 changed; none when Left >= Right
    int Right = 0;
  };
  // Qt has no image of width 0 and height n, so the size is kept apart from
  // the pixels: a bitmap sized one side at a time passes through such sizes.
  int width_ = 0;
  int height_ = 0;
  QImage image_;
  std::vector<TBand> bands_;
  // The bands that hold changes lie within firstChanged_ .. lastChanged_.
  int firstChanged_ = 0x7FFFFFFF;
  int lastChanged_ = -1;
};

/// Whoever shows a bitmap and is told when its canvas drew on it (the image
/// control, Graphics.h).
class TCanvasOwner {
 public:
  /// The canvas changed pixels of the bitmap and noted them there; the owner
  /// shows them, at once or soon.
  virtual void CanvasChanged() = 0;

 protected:
  ~TCanvasOwner() = default;
};

/// The canvas's pen: colour value and width in pixels.
struct TPen {
  TColor Color = 0;
  int Width = 1;
};
/// The canvas's brush: the colour that fills rectangles and opaque text.
struct TBrush {
  TColor Color = 0xFFFFFF;
};
/// The canvas's font: colour value and height. A positive height is the
/// character cell in pixels, a negative one the character height without the
/// internal leading.
struct TFont {
  TColor Color = 0;
  int Height = -10;
};

/// Whether text fills its background with the brush colour.
enum class TBkMode { Opaque, Transparent };

/// Drawing on a bitmap in pixel coordinates (column, row; 0, 0 top left).
/// Everything outside the bitmap is clipped. Each drawing call notes what it
/// changed on the bitmap and schedules a redraw of the owning control, when
/// there is one (owner may be nullptr).
class TCanvas {
 public:
  TCanvas(TBitmap& bitmap, TCanvasOwner* owner) : bitmap_(bitmap), owner_(owner) {}

  TPen Pen;
  TBrush Brush;
  TFont Font;

  /// Moves the pen to (x, y) without drawing.
  void MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
  }
  /// Draws a line in the pen colour and width from the pen position to
  /// (x, y), the end point itself excluded, and moves the pen there.
  void LineTo(int x, int y);
  /// Writes text (UTF-8) in the font colour with its top left corner at
  /// (x, y); in opaque mode its cell is first filled with the brush colour.
  void TextOut(int x, int y, const std::string& text);
  /// Outline in the pen colour and inside in the brush colour, covering
  /// columns x1 .. x2-1 and rows y1 .. y2-1.
  void Rectangle(int x1, int y1, int x2, int y2);
  /// Sets the background mode of text.
  void SetBkMode(TBkMode mode) { bkMode_ = mode; }
  TBkMode BkMode() const { return bkMode_; }
  /// The Qt font that TextOut uses for Font (exposed for layout and tests).
  QFont QtFont() const;

 private:
  // One point of a line in the pen's nib; rows is the bitmap's row 0,
  // stride its Stride().
  void Plot(std::uint8_t* rows, std::ptrdiff_t stride, std::int64_t x, std::int64_t y,
            TColor color);
  // Notes columns left .. right-1, rows top .. bottom-1 as changed and tells
  // the owner.
  void Changed(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

  TBitmap& bitmap_;
  TCanvasOwner* owner_;
  int penX_ = 0;
  int penY_ = 0;
  TBkMode bkMode_ = TBkMode::Opaque;
  // The Qt font of the last Font.Height asked for (matching is not free).
  mutable int fontHeight_ = 0x7FFFFFFF;
  mutable QFont font_;
  // Laid-out texts by (font height, text), as masks of their cells.
  const QImage& Glyphs(const std::string& text) const;
  mutable std::map<std::pair<int, std::string>, QImage> glyphs_;
};
