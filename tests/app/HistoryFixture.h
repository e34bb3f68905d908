#pragma once
// Both forms with helpers to make Draws from settings and to compare whole
// planes: the history's promise is that a replayed page is the plane that
// Clear and the same Draws give, to the pixel.
#include <string>
#include <vector>

#include "AppFixture.h"
#include "History.h"
#include "HistoryEdits.h"

using TPlane = std::vector<TColor>;

class HistoryFixture : public AppFixture {
 protected:
  /// Types the settings into the panel (choosing the colour through the
  /// dialog when it differs) and presses Draw.
  void Draw(const TDrawSettings& s) {
    TControl_Panel& panel = *Control_Panel;
    if (s.Color != RGBColor(Draw2D->CurveRed, Draw2D->CurveGreen, Draw2D->CurveBlue)) {
      dialogs.colorReplies = {s.Color};
      panel.CurveColorButton->click();
    }
    panel.ExpressionBox->SetText(s.Expression);
    panel.XFromEdit->SetText(s.XFrom);
    panel.XToEdit->SetText(s.XTo);
    panel.YFromEdit->SetText(s.YFrom);
    panel.YToEdit->SetText(s.YTo);
    panel.SegmentsEdit->SetText(s.Segments);
    panel.ShowAxesBox->SetChecked(s.ShowAxes);
    panel.DrawButton->click();
  }
  /// Clear, then the Draws: the plane every replay of them must give.
  TPlane PlaneOf(const std::vector<TDrawSettings>& draws) {
    Control_Panel->ClearButton->click();
    for (const TDrawSettings& s : draws) Draw(s);
    return Plane();
  }
  static TPlane Plane() {
    TPlane plane;
    plane.reserve(500 * 500);
    for (int r = 0; r < 500; ++r)
      for (int c = 0; c < 500; ++c) plane.push_back(At(c, r));
    return plane;
  }
  static TPlane WhitePlane() { return TPlane(500 * 500, 0xFFFFFFu); }
  /// How many pixels of the current plane differ from the expected one.
  static int Differing(const TPlane& expected) {
    const TPlane now = Plane();
    int count = 0;
    for (std::size_t i = 0; i < now.size(); ++i) count += now[i] != expected[i];
    return count;
  }
  static THistory& History() { return Control_Panel->History(); }
  /// Index of the n-th Draw of the current page (0 first).
  static std::size_t PageStep(std::size_t n) { return History().Page().at(n).Step; }

  static TDrawSettings Settings(const char* expression, TColor color = RGBColor(0, 0, 200),
                                bool axes = true) {
    return {expression, "-4", "4", "-8", "8", "800", axes, color};
  }
};
