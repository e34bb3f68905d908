#pragma once
// Colours as the program passes them around, and the one place that knows how
// a colour lies in a pixel of a 24-bit row.
//
// A colour value is red + 256 * green + 65536 * blue; a pixel of a 24-bit
// row holds the same three bytes in the order blue, green, red.

#include <QColor>

#include <cstdint>

/// A colour value: red + 256 * green + 65536 * blue (0 .. 0xFFFFFF).
using TColor = std::uint32_t;

/// Colour value from its three bytes.
constexpr TColor RGBColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<TColor>(red) + 256u * static_cast<TColor>(green) +
         65536u * static_cast<TColor>(blue);
}

/// The red, green and blue bytes of a colour value.
constexpr std::uint8_t RedOf(TColor color) { return static_cast<std::uint8_t>(color); }
constexpr std::uint8_t GreenOf(TColor color) { return static_cast<std::uint8_t>(color >> 8); }
constexpr std::uint8_t BlueOf(TColor color) { return static_cast<std::uint8_t>(color >> 16); }

/// Writes one pixel of a 24-bit row: pixel points at its first byte.
inline void PutPixel(std::uint8_t* pixel, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  pixel[0] = blue;
  pixel[1] = green;
  pixel[2] = red;
}

/// Writes one pixel of a 24-bit row in a colour value.
inline void PutPixel(std::uint8_t* pixel, TColor color) {
  PutPixel(pixel, RedOf(color), GreenOf(color), BlueOf(color));
}

/// The colour value of one pixel of a 24-bit row.
inline TColor PixelColor(const std::uint8_t* pixel) {
  return RGBColor(pixel[2], pixel[1], pixel[0]);
}

/// The Qt colour of a colour value.
inline QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

/// The colour value of a Qt colour (its alpha is dropped).
inline TColor FromQColor(const QColor& color) {
  return RGBColor(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                  static_cast<std::uint8_t>(color.blue()));
}
