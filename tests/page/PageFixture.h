#pragma once
// A page shown on a bitmap plane, as graph2d-render shows one: every change
// that asks for it replays the page there, and the changes are kept for the
// tests to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "HistoryEdits.h"
#include "Page.h"
#include "PlotRecord.h"
#include "Replay.h"

/// A plane's bytes, row by row, 3 a pixel.
using TPixels = std::vector<std::uint8_t>;

/// One page with its plane.
class TShownPage {
 public:
  TShownPage() {
    Size();
    page.Observe([this](const TPageChange& change) {
      changes.push_back(change);
      if (change.PlaneSize) Size();
      if (change.Replay) ReplayPage(page, *record, points);
    });
  }
  TShownPage(const TShownPage&) = delete;
  TShownPage& operator=(const TShownPage&) = delete;

  /// Draw, as the panel's button does, with these settings.
  TDrawResult Draw(const TDrawSettings& settings) {
    return DrawOnPage(page, *record, settings, points);
  }
  /// The plane's bytes now.
  TPixels Pixels() const {
    const TBitmap& bitmap = plane->PlaneBitmap();
    TPixels bytes;
    for (int r = 0; r < bitmap.Height(); ++r) {
      bytes.insert(bytes.end(), bitmap.ScanLine(r), bitmap.ScanLine(r) + 3 * bitmap.Width());
    }
    return bytes;
  }
  int PlaneWidth() const { return plane->PlaneWidth(); }

  TPage page;
  std::vector<TPageChange> changes;
  std::int32_t points = 0;

 private:
  void Size() {
    if (plane && plane->PlaneWidth() == page.PlaneWidth &&
        plane->PlaneHeight() == page.PlaneHeight) {
      return;
    }
    record.reset();
    plane = std::make_unique<TBitmapPlane>(page.PlaneWidth, page.PlaneHeight);
    record = std::make_unique<TPlotRecord>(*plane);
  }

  std::unique_ptr<TBitmapPlane> plane;
  std::unique_ptr<TPlotRecord> record;
};

/// The settings of a Draw of f(x) on the default window.
inline TDrawSettings Curve(const char* expression, TColor color = RGBColor(0, 0, 200),
                           bool axes = true) {
  return {expression, "-4", "4", "-8", "8", "800", axes, color};
}

/// The plane of Clear and these Draws on a page of its own, with these
/// parameters: what every replay of a page of them must give.
inline TPixels PlaneOf(const std::vector<TDrawSettings>& draws,
                       const TParameterTexts& parameters = {}) {
  TShownPage fresh;
  fresh.page.Parameters = parameters;
  for (const TDrawSettings& settings : draws) fresh.Draw(settings);
  return fresh.Pixels();
}
