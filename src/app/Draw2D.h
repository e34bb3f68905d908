#pragma once
// The plot window: a form whose picture is the plane of the record of the
// current plot (PlotRecord.h).
//
// The plane fills the window's client area: a window made larger, smaller
// or maximised gets a plane of its new size, whitened, and whoever listens
// (OnPlaneResized: the program replays its page there) draws it again. On a
// high-density screen the plane has one pixel per device pixel, so a client
// area of 500 x 500 at a device pixel ratio of 2 holds a 1000 x 1000 plane.

#include <functional>

#include <array>

#include "Forms.h"
#include "Graphics.h"
#include "PgfplotsText.h"
#include "PlotRecord.h"
#include "VectorPicture.h"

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
  /// The menu bar's height: the client area is the plane and, above it, the
  /// bar.
  int MenuBarHeight() const;

  /// Gives PlanePanel and Picture the size in pixels of the screen's layout
  /// and the 24-bit bitmap that size times the window's device pixel ratio
  /// (the same at a ratio of 1), then shows the form. The form's own size is
  /// not changed, and the bitmap keeps what lies in both sizes.
  void SetPlaneSize(int width, int height);

  /// Gives the window a client area of width x height (a maximised window is
  /// restored first) and the plane that size at once, whitened when its size
  /// changed; OnPlaneResized is not called: the caller draws. A size below
  /// or above the limits is clamped to them. Returns whether the plane
  /// changed.
  bool SetPlaneArea(int width, int height);
  /// Makes the plane the client area's size at the window's device pixel
  /// ratio, clamped to the limits, when it is not already; a plane of a new
  /// size is whitened and OnPlaneResized called. Returns whether the plane
  /// changed. A resize of the window calls this once the events of the
  /// moment are handled, so a drag that resizes many times draws once.
  bool FitPlane();
  /// Called after the plane got a new size (and was whitened) because the
  /// window changed: the program replays its page here.
  std::function<void()> OnPlaneResized;
  /// The page as a vector picture, drawn again where nothing is shown (the
  /// program replays its page on a recording plane of this plane's size);
  /// the plane itself is not touched; nullopt when it was stopped before
  /// the end. Unset: a white picture of the plane's size.
  std::function<std::optional<TVectorPicture>()> RecordPage;
  /// The page as a pgfplots picture, drawn again in the same way; unset:
  /// none, and Save Image refuses a LaTeX file as stopped.
  std::function<std::optional<TPgfPicture>()> RecordPgfplots;

  /// The plane's size in pixels of the screen's layout (the client area it
  /// was made for); PlaneWidth and PlaneHeight are its size in plane pixels.
  int AreaWidth() const { return areaWidth_; }
  int AreaHeight() const { return areaHeight_; }

  // ---- the plane is Picture's bitmap
  TBitmap& PlaneBitmap() override { return Picture->Bitmap(); }
  TCanvas& PlaneCanvas() override { return Picture->Canvas(); }
  int PlaneWidth() const override { return planeWidth_; }
  int PlaneHeight() const override { return planeHeight_; }
  void ShowPlane() override { Picture->ShowChanges(); }
  TColor HolderColor() const override { return Color(); }
  double PixelRatio() const override { return ratio_; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Fits the plane once the events of the moment are handled.
  void FitLater();
  // Fits the plane now, unless a Draw may be using it.
  void FitWhenFree();
  // Sizes the plane for a client area at the window's ratio; true when the
  // plane's size in plane pixels or its ratio changed.
  bool SizePlane(int width, int height);

  int areaWidth_ = 0;
  int areaHeight_ = 0;
  int planeWidth_ = 0;
  int planeHeight_ = 0;
  double ratio_ = 1.0;
  bool fitPending_ = false;
  // Per place, the line that ends its group in its menu (nullptr for the
  // last group of a menu): actions of the place go in before it.
  std::array<QAction*, kMenuPlaces> groupEnds_{};
  std::array<QMenu*, kMenuPlaces> menus_{};
};

/// The one plot window.
extern TDraw2D* Draw2D;
