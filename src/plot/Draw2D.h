#pragma once
// The plot window: a form whose picture is the plane of the record of the
// current plot (PlotRecord.h).

#include <array>

#include "Forms.h"
#include "Graphics.h"
#include "PlotRecord.h"

class QAction;
class QMenu;
class QMenuBar;

/// A place in the plot window's menu bar: a group of one menu. The groups
/// of a menu follow each other in this order, with a line between two that
/// both hold actions.
enum class TMenuPlace {
  FileSession,  ///< File: open, save and restore sessions
  FileImage,    ///< File: Save Image…, and what else writes the picture out
  FileExit,     ///< File: Exit
  EditHistory,  ///< Edit: Undo, Redo
  EditCopy,     ///< Edit: Copy Image
  ViewZoom,     ///< View: zoom and pan
  ViewHistory,  ///< View: Reset View, Back, Forward
  ViewWindows,  ///< View: windows to bring back (Show Control Panel)
  ViewOptions,  ///< View: switches of the Draw (Draw Where Defined)
  Curves,       ///< Curves: the windows that list, add or change curves
  CurveData,    ///< Curves: what is read off a curve (Table of Values, Analysis…)
  Help,         ///< Help
};
inline constexpr int kMenuPlaces = static_cast<int>(TMenuPlace::Help) + 1;

/// Whether an action also goes into the plot window's context menu.
enum class TContextMenu { Include, Exclude };

/// The plot window form and the record of the current plot.
class TDraw2D : public TForm, public TPlotPlane, public TPlotRecord {
 public:
  /// Builds the form as stored: at 363, 99, caption "2D Graphic Plane",
  /// colour white, with the menu bar (File, Edit, View, Curves, Help) at the
  /// top of its client area and PlanePanel and Picture right under it: a
  /// client area of 500 x (500 + the menu bar's height). Every field of the
  /// record starts at zero.
  TDraw2D();

  /// The menu bar over the plane; always in the window, never handed to a
  /// desktop's global menu, so that the plane lies right under it.
  QMenuBar* MenuBar;
  TPanel* PlanePanel;
  TImage* Picture;

  /// The one way an action joins the window's menus: it is appended to its
  /// place in the menu bar and, unless excluded, to the window's actions,
  /// which the context menu lists in the order they were added. One action
  /// in both menus: its text, shortcut, state and check mark are the same
  /// in each. Its shortcut works while the window is active.
  void AddMenuAction(TMenuPlace place, QAction* action,
                     TContextMenu context = TContextMenu::Include);
  /// The menu that holds a place (File, Edit, View, Curves or Help).
  QMenu* MenuOf(TMenuPlace place) const;

  /// Gives PlanePanel, Picture and its 24-bit bitmap the size in pixels and shows
  /// the form. The form's own size is not changed.
  void SetPlaneSize(int width, int height);

  // ---- the plane is Picture
  TBitmap& PlaneBitmap() override { return Picture->Bitmap(); }
  TCanvas& PlaneCanvas() override { return Picture->Canvas(); }
  int PlaneWidth() const override { return Picture->width(); }
  int PlaneHeight() const override { return Picture->height(); }
  void ShowPlane() override { Picture->Repaint(); }
  TColor HolderColor() const override { return Color(); }

 private:
  // Per place, the line that ends its group in its menu (nullptr for the
  // last group of a menu): actions of the place go in before it.
  std::array<QAction*, kMenuPlaces> groupEnds_{};
  std::array<QMenu*, kMenuPlaces> menus_{};
};

/// The one plot window.
extern TDraw2D* Draw2D;
