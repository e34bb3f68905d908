#pragma once
// The windows of the parametric and polar curves: each holds its kind's
// expressions in t, t from, t to and the number of segments, Draw Proved
// and a Draw button; the implicit curve's window holds its relation and a
// Draw button. The world window, Show Axes, the curve colour, Draw Where
// Defined and Draw Proved are the control panel's, so a curve of any kind
// lands on the same plane, in the same history, through the same Draw.

#include <QWidget>

#include "DrawData.h"

class QAction;
class QCheckBox;
class TButton;
class TControl_Panel;
class TDraw2D;
class TEdit;

/// The window of one curve kind (Parametric, Polar or Implicit): a view of the page's
/// texts of that kind (TPage::CurveTexts), which its boxes write as they
/// change.
class TCurveWindow final : public QWidget {
 public:
  /// A window of that kind over the panel's Draws, a tool window of parent.
  /// Its boxes start with a curve that fits the panel's default window.
  TCurveWindow(TControl_Panel& panel, TCurveKind kind, QWidget* parent);

  TCurveKind Kind() const { return kind_; }
  /// Parametric: x(t); polar: r(t); implicit: the relation.
  TEdit* FirstEdit;
  /// Parametric: y(t); otherwise none (nullptr).
  TEdit* YEdit;
  /// None (nullptr) in the implicit curve's window.
  TEdit* TFromEdit;
  TEdit* TToEdit;
  TEdit* SegmentsEdit;
  /// The panel's Draw Proved, shown here too (parametric and polar; an
  /// implicit curve is always proved: nullptr).
  QCheckBox* ProvedBox;
  /// "Draw": a Draw of this kind with the panel's window, axes and colour.
  TButton* DrawButton;

  /// Puts the texts of settings (of this kind) into the boxes.
  void ApplyTexts(const TDrawSettings& settings);
  /// Shows the window in front.
  void ShowInFront();

 private:
  void ShowHints();

  TControl_Panel& panel_;
  TCurveKind kind_;
};

/// Makes the three windows, the plot window's actions "Parametric Curve…"
/// (Ctrl+Shift+P), "Polar Curve…" (Ctrl+Shift+R) and "Implicit Curve…"
/// (Ctrl+Shift+I) that show them, and gives the panel its ApplyCurveTexts.
/// The actions work from the panel too.
void AttachCurveWindows(TControl_Panel& panel, TDraw2D& plot);
/// The window of a kind among plot's children (nullptr for Function).
TCurveWindow* CurveWindowOf(const TDraw2D& plot, TCurveKind kind);
