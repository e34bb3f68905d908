#include "Page.h"

#include <algorithm>

TPage::TPage()
    : Panel{"sin(x)", "-4", "4", "-8", "8", "800", true, RGBColor(0, 0, 200)},
      // Curves that fit the panel's default window (x from -4 to 4, y from
      // -8 to 8): a Lissajous figure, and a rose of three petals.
      parametric_{"3*cos(t)", "6*sin(2*t)", "0", "6.283185307179586", "400"},
      polar_{"3*cos(3*t)", "", "0", "6.283185307179586", "400"},
      // A circle, drawn as an ellipse by the window's unequal scales.
      implicit_{"x^2+y^2=9", "", "", "", ""} {}

TCurveTexts& TPage::CurveTexts(TCurveKind kind) {
  return kind == TCurveKind::Polar      ? polar_
         : kind == TCurveKind::Implicit ? implicit_
                                        : parametric_;
}

const TCurveTexts& TPage::CurveTexts(TCurveKind kind) const {
  return kind == TCurveKind::Polar      ? polar_
         : kind == TCurveKind::Implicit ? implicit_
                                        : parametric_;
}

TDrawSettings TPage::CurrentSettings(TCurveKind kind) const {
  if (kind == TCurveKind::Function) return Panel;
  // Field by field: the panel's expression, which may be megabytes, is no
  // part of another kind's Draw.
  TDrawSettings settings;
  settings.XFrom = Panel.XFrom;
  settings.XTo = Panel.XTo;
  settings.YFrom = Panel.YFrom;
  settings.YTo = Panel.YTo;
  settings.ShowAxes = Panel.ShowAxes;
  settings.Color = Panel.Color;
  settings.WhereDefined = Panel.WhereDefined;
  settings.Method = Panel.Method;
  settings.Notation = Panel.Notation;
  settings.Definitions = Panel.Definitions;
  settings.Degrees = Panel.Degrees;
  settings.Kind = kind;
  const TCurveTexts& texts = CurveTexts(kind);
  settings.Expression = texts.Expression;
  // A relation is all an implicit curve's window holds.
  if (kind == TCurveKind::Implicit) return settings;
  settings.YOfT = kind == TCurveKind::Parametric ? texts.YOfT : std::string();
  settings.TFrom = texts.TFrom;
  settings.TTo = texts.TTo;
  settings.Segments = texts.Segments;
  return settings;
}

void TPage::PutSettings(const TDrawSettings& settings) {
  if (settings.Kind == TCurveKind::Function) {
    Panel.Expression = settings.Expression;
    Panel.Segments = settings.Segments;
  } else if (settings.Kind == TCurveKind::Implicit) {
    CurveTexts(settings.Kind).Expression = settings.Expression;
  } else {
    TCurveTexts& texts = CurveTexts(settings.Kind);
    texts.Expression = settings.Expression;
    if (settings.Kind == TCurveKind::Parametric) texts.YOfT = settings.YOfT;
    texts.TFrom = settings.TFrom;
    texts.TTo = settings.TTo;
    texts.Segments = settings.Segments;
  }
  Panel.XFrom = settings.XFrom;
  Panel.XTo = settings.XTo;
  Panel.YFrom = settings.YFrom;
  Panel.YTo = settings.YTo;
  Panel.ShowAxes = settings.ShowAxes;
  Panel.Color = settings.Color;
  Panel.WhereDefined = settings.WhereDefined;
  Panel.Method = settings.Method;
  Panel.Notation = settings.Notation;
  Panel.Definitions = settings.Definitions;
  Panel.Degrees = settings.Degrees;
}

TDrawSettings TPage::SettingsOnPage(const TPageEntry& entry,
                                    const std::optional<TViewRanges>& view) const {
  TDrawSettings settings = history_.Steps()[entry.Step].Settings;
  settings.Color = entry.Color;
  if (view) {
    settings.XFrom = view->XFrom;
    settings.XTo = view->XTo;
    settings.YFrom = view->YFrom;
    settings.YTo = view->YTo;
  }
  return settings;
}

std::size_t TPage::Observe(TObserver observer) {
  observers_.emplace_back(nextObserver_, std::move(observer));
  return nextObserver_++;
}

void TPage::Forget(std::size_t observer) {
  observers_.erase(
      std::remove_if(observers_.begin(), observers_.end(),
                     [observer](const auto& entry) { return entry.first == observer; }),
      observers_.end());
}

void TPage::Changed(const TPageChange& change) {
  // A copy: an observer may begin or stop observing while it is told.
  const auto observers = observers_;
  for (const auto& [number, observer] : observers) observer(change);
}
