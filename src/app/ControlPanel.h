#pragma once
// The control panel: the program's only input. It holds the expression, the
// x and y ranges, the number of segments, the Show Axes switch, the colour
// swatch and four buttons. It owns the page (Page.h) that its windows show:
// its boxes write their texts into the page as they change, its buttons
// hand Draws and Clears to the page, and it draws the page on the plot
// window whenever the page says that a change asks for it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DrawData.h"
#include "Forms.h"
#include "Graphics.h"
#include "Page.h"
#include "Parameters.h"
#include "Replay.h"

class QAction;

/// The control panel form. Its controls stand at their stored positions, in
/// pixels of the client area.
class TControl_Panel : public TForm {
 public:
  /// Builds the form with every control as stored. Its OnCreate runs
  /// SetDraw2D. The windows around the two forms (the plot window's overlay,
  /// the Table of Values, the history's controls) are given to them from
  /// outside: CreateWindows (Windows.h).
  TControl_Panel();

  TButton* DrawButton;           ///< "Draw"
  TButton* ExitButton;           ///< "Exit"
  TStaticText* ScaleLabel;       ///< "Scale"
  TEdit* XFromEdit;              ///< x from
  TEdit* XToEdit;                ///< x to
  TEdit* YFromEdit;              ///< y from
  TEdit* YToEdit;                ///< y to
  TStaticText* XLabel;           ///< "x"
  TStaticText* YLabel;           ///< "y"
  TCheckBox* ShowAxesBox;        ///< "Show Axes"
  TStaticText* ExpressionLabel;  ///< "f(x)="
  TEdit* SegmentsEdit;           ///< number of segments
  TStaticText* SegmentsLabel;    ///< "Number of Segments"
  TButton* ClearButton;          ///< "Clear"
  TButton* CurveColorButton;     ///< "Curve Color"
  TImage* ColorIndicator;        ///< the colour swatch, 97 x 25
  TColorDialog* CurveColorDialog;
  TComboBox* ExpressionBox;  ///< the expression
  /// Draw Where Defined, checkable, in the plot window's menu (given to it
  /// where the windows are built): whether the next Draws skip the samples
  /// where f is undefined instead of ending there. Off at start.
  QAction* WhereDefinedAction;
  /// Draw Proved, checkable, beside Draw Where Defined: whether the next
  /// Draws (of every kind) prove each pixel of their curve on, off or
  /// unknown instead of joining their samples. Off at start.
  QAction* ProvedAction;
  /// Number of segments last read from SegmentsEdit; 0 until the first Draw.
  std::int32_t SegmentCount = 0;
  /// Samples of the last Draw whose y was computed without a message or a
  /// fault: points 0 .. PointCount-1 of the plot window hold them.
  std::int32_t PointCount = 0;

  ~TControl_Panel() override;

  /// Creation handler: creates the plot window Draw2D with a white 500 x 500
  /// plane, titles it "Function y=f(x)", moves it to 400, 40, sets the curve
  /// colour to red 0, green 0, blue 200 and paints the swatch.
  void SetDraw2D();
  /// Exit: hides the plot window and ends the program (unless CanFinish,
  /// when given, answers false).
  void Finish();
  /// Asked before Exit ends the program (the history's controls keep the
  /// work); Exit ends it at once without it.
  std::function<bool()> CanFinish;
  /// Clear: fills the plane white and repaints it, and hands a Clear to the
  /// page (a new, empty page); the panel's settings do not change.
  void Clear();
  /// Curve Color (button or swatch): opens the colour dialog on the current
  /// curve colour; a confirmed colour becomes the curve colour; the swatch is
  /// painted with the dialog's colour either way.
  void ColorChange();
  /// Draw: hands the panel's settings to the page's Draw (Replay.h) on the
  /// plot window: it draws the axes when ticked, samples the expression
  /// over the x range and draws the curve. A Draw that runs long reports to
  /// the progress service (Progress.h), which may stop it: the samples done
  /// are then drawn as for the point limit, and the error box says so
  /// (CancelledMessage). Every Draw, however it ended, is a step of the
  /// page's history; a stopped Draw a step that replays only the samples
  /// it finished.
  void DrawCurve();

  /// The page these windows show: the history, the parameters, the view,
  /// the plane's size and the texts of the panel and the curve windows.
  TPage& Page() { return *page_; }
  const TPage& Page() const { return *page_; }
  /// The page's history.
  THistory& History() { return page_->History(); }
  const THistory& History() const { return page_->History(); }
  /// Called after every change of the page (a step recorded, undone,
  /// redone, or a history put in place), once the plane shows it, and
  /// after the page was replayed on a plane of a new size.
  std::function<void()> OnHistoryChange;
  /// Tells OnHistoryChange that the history changed.
  void HistoryChanged();

  /// The page's texts, Show Axes and curve colour as a Draw of that kind
  /// reads them (TPage::CurrentSettings), which are the boxes' own.
  TDrawSettings CurrentSettings(TCurveKind kind = TCurveKind::Function) const {
    return page_->CurrentSettings(kind);
  }
  /// The windows of the parametric and polar curves, given where the windows
  /// are built: ApplyCurveTexts puts the texts of settings.Kind into its
  /// window and shows it.
  std::function<void(const TDrawSettings&)> ApplyCurveTexts;
  /// Draws with these settings (a Draw of any kind), as the Draw button does
  /// with the panel's own: the Draw button and the curve windows' Draw
  /// buttons press this.
  void DrawWith(const TDrawSettings& settings);
  /// The values the Draws read now (TPage::ParametersInForce).
  const TParameterTexts& ParametersInForce() const { return page_->ParametersInForce(); }
  /// The settings of the last Draw made or replayed (its kind and texts).
  const TDrawSettings& LastSettings() const { return lastSettings_; }

  /// Draws the page on the plot window (the one replay, Replay.h): every
  /// shown Draw of the current page, with the view when given (else the
  /// page's View). Shows no box and changes neither the texts nor the
  /// history's steps; records each step's replay outcome (for the curve
  /// list) and where a stopped replay stopped (the page's LastReplayStop).
  /// Returns how many steps ended with a message, the point limit or a
  /// fault, the stopped one not counted.
  int ReplayPage(const std::optional<TViewRanges>& view = std::nullopt);

 private:
  /// What the page's change asks of the windows: the plane's size, the
  /// texts shown again, the page replayed; then OnHistoryChange.
  void PageChanged(const TPageChange& change);
  /// Puts the page's texts of a Draw of that kind into the boxes (and the
  /// kind's window): the colour becomes the curve colour and the colour
  /// dialog's colour, and the swatch shows it. The plane does not change.
  void ShowTexts(TCurveKind kind);
  /// Writes the boxes' texts into the page as they change.
  void FollowBoxes();
  /// Tooltips for every control, and the warning of a range or segment box
  /// whose text Draw would not read as typed.
  void DescribeControls();
  /// Flags the range and segment boxes whose texts Draw would not read as
  /// typed, or whose values together make it fail, stop early or mirror
  /// the plane (NumberHint, DrawHints).
  void ShowHints();
  /// Paints the whole swatch with one colour value.
  void PaintSwatch(TColor color);
  /// Makes the colour the curve colour (the plot window's and the page's).
  void SetCurveColor(TColor color);

  TColorDialog colorDialog_;
  TDrawSettings lastSettings_;
  std::unique_ptr<TPage> page_;
  bool showing_ = false;  // the boxes are being given the page's texts
};

/// The one control panel.
extern TControl_Panel* Control_Panel;
/// The expression text of the last Draw (UTF-8, as typed).
extern std::string ExpressionText;
