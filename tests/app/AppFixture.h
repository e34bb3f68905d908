#pragma once
// Both forms as the program starts them, on the offscreen platform, with the
// dialogs replaced by a recorder.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Application.h"
#include "ControlPanel.h"
#include "Draw2D.h"
#include "Preferences.h"
#include "RecordingDialogs.h"
#include "Windows.h"

class AppFixture : public testing::Test {
 protected:
  AppFixture() : app("graph2d") { CreateWindows(app); }
  ~AppFixture() override {
    app.DestroyForms();
    Control_Panel = nullptr;
    Draw2D = nullptr;
  }
  /// Colour value of the plane pixel at column c, row r.
  static TColor At(int c, int r) {
    return PixelColor(Draw2D->Picture->Bitmap().ScanLine(r) + 3 * c);
  }
  /// Colour value of the swatch pixel at column c, row r.
  static TColor SwatchAt(int c, int r) {
    return PixelColor(Control_Panel->ColorIndicator->Bitmap().ScanLine(r) + 3 * c);
  }
  /// True when every pixel of the swatch has the colour.
  static bool SwatchIs(TColor color) {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 97; ++c)
        if (SwatchAt(c, r) != color) return false;
    return true;
  }
  /// The plane's bytes, row by row, 3 a pixel.
  static std::vector<std::uint8_t> PlaneBytes() {
    const TBitmap& bitmap = Draw2D->Picture->Bitmap();
    std::vector<std::uint8_t> bytes;
    for (int r = 0; r < bitmap.Height(); ++r) {
      bytes.insert(bytes.end(), bitmap.ScanLine(r), bitmap.ScanLine(r) + 3 * bitmap.Width());
    }
    return bytes;
  }
  /// Number of plane pixels that are not white.
  static int InkCount() {
    int count = 0;
    for (int r = 0; r < 500; ++r)
      for (int c = 0; c < 500; ++c) count += At(c, r) != 0xFFFFFFu;
    return count;
  }

  /// The preferences in memory, installed before the forms exist: the
  /// user's settings file is never read nor written.
  struct TPreferencesInstalled {
    TMemoryPreferences Switches;
    TPreferenceService* Previous = SetPreferences(&Switches);
    ~TPreferencesInstalled() { SetPreferences(Previous); }
  } preferences;
  TRecordingDialogs dialogs;  // installed before the forms exist
  TApplication app;
};
