#pragma once
// The control panel: the program's only input. It holds the expression, the
// x and y ranges, the number of segments, the Show Axes switch, the colour
// swatch and four buttons, and its handlers drive the plot window.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DrawData.h"
#include "Forms.h"
#include "Graphics.h"
#include "Parameters.h"

class QAction;
class THistory;
struct TPageEntry;

/// The message of a Draw stopped after `samples` samples were computed;
/// they are drawn. Czech, like the engine's messages, agreeing with the
/// number ("vykreslen jen první bod", "vykresleny první 3 body",
/// "vykresleno prvních 37 bodů").
std::string CancelledMessage(std::int32_t samples);
/// The recorded outcome of the Draw in which a replay was stopped, after
/// `samples` samples (English).
std::string ReplayStoppedMessage(std::int32_t samples);
/// The recorded outcome of a Draw where defined that skipped samples
/// (English): how many, and the first one's reason.
std::string SkippedMessage(std::int32_t skipped, const std::string& reason);
/// The recorded outcome of a Draw that a stopped replay did not reach
/// (English).
std::string NotDrawnMessage();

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
  /// Number of segments last read from SegmentsEdit; 0 until the first Draw.
  std::int32_t SegmentCount = 0;
  /// Samples of the last Draw whose y was computed without a message or a
  /// fault: points 0 .. PointCount-1 of the plot window hold them.
  std::int32_t PointCount = 0;
  /// How the last Draw ended (Normal before the first).
  TDrawOutcome LastOutcome;
  /// Where the last ReplayPage was stopped; nullopt when it ran to its end
  /// (and before the first).
  std::optional<TReplayStop> LastReplayStop;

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
  /// Clear: fills the plane white and repaints it, and records a Clear step
  /// in the history (a new, empty page); the panel's settings do not change.
  void Clear();
  /// Curve Color (button or swatch): opens the colour dialog on the current
  /// curve colour; a confirmed colour becomes the curve colour; the swatch is
  /// painted with the dialog's colour either way.
  void ColorChange();
  /// Draw: reads the settings, draws the axes when ticked, samples the
  /// expression over the x range and draws the curve. A Draw that runs long
  /// reports to the progress service (Progress.h), which may stop it: the
  /// samples done are then drawn as for the point limit, and the error box
  /// says so (CancelledMessage). Every Draw, however it ended, and every
  /// Clear is recorded in the history as a step afterwards; a stopped Draw
  /// as a step that replays only the samples it finished.
  void DrawCurve();

  /// The Draw history of this window: every Draw and Clear as a step, and
  /// the curve list's changes.
  THistory& History() { return *history_; }
  const THistory& History() const { return *history_; }
  /// Called after every change of the history (a step recorded, undone,
  /// redone, or a history put in place), and after the page was replayed on
  /// a plane of a new size.
  std::function<void()> OnHistoryChange;
  /// Tells OnHistoryChange that the history changed.
  void HistoryChanged();

  /// The panel's texts, Show Axes and curve colour as a Draw would read
  /// them.
  TDrawSettings CurrentSettings() const;
  /// What a Draw of that kind reads: for y = f(x) CurrentSettings(); for a
  /// parametric or polar curve the panel's ranges, Show Axes, colour and
  /// Draw Where Defined with the texts of the kind's window (ReadCurveTexts).
  TDrawSettings CurrentSettings(TCurveKind kind) const;
  /// Puts texts, Show Axes and colour into the panel: the colour becomes the
  /// curve colour and the colour dialog's colour, and the swatch shows it.
  /// Settings of a parametric or polar Draw leave the panel's expression and
  /// segments alone and put the kind's texts into its window
  /// (ApplyCurveTexts). The plane and the history do not change.
  void ApplySettings(const TDrawSettings& settings);
  /// The windows of the parametric and polar curves, given where the windows
  /// are built: ReadCurveTexts fills the texts of settings.Kind (expressions,
  /// t range, segments) from its window, ApplyCurveTexts puts them there.
  std::function<void(TDrawSettings&)> ReadCurveTexts;
  std::function<void(const TDrawSettings&)> ApplyCurveTexts;
  /// Draws with these settings (a Draw of any kind), as the Draw button does
  /// with the panel's own: the Draw button and the curve windows' Draw
  /// buttons press this.
  void DrawWith(const TDrawSettings& settings);
  /// The page's parameters as typed (Parameters.h): every Draw and replay
  /// reads them. LiveParameters, while set, are read in their place (a
  /// slider being dragged or played).
  TParameterTexts Parameters{};
  std::optional<TParameterTexts> LiveParameters;
  /// The values the Draws read now: LiveParameters while set, else
  /// Parameters.
  const TParameterTexts& ParametersInForce() const {
    return LiveParameters ? *LiveParameters : Parameters;
  }
  /// The settings of the last Draw made or replayed (its kind and texts).
  const TDrawSettings& LastSettings() const { return lastSettings_; }

  /// Fills the plane white and runs every shown step of the current page, in
  /// order, through the same path as the Draw button (DrawCurve's sampling and
  /// drawing), with the step's own texts, Show Axes and colour, and, when view
  /// is given (else when a View is in force), its four ranges in place of the
  /// step's. Shows no box and
  /// changes neither the panel's texts nor the history's steps; records each
  /// step's replay outcome (for the curve list). Returns how many steps ended
  /// with a message, the point limit or a fault.
  ///
  /// The whole replay reports to the progress service as one piece of work
  /// (ReplayRuns), timed from its start. When the service stops it, no later
  /// Draw is made: the plane keeps the Draws before and the finished samples
  /// of the one stopped, whose outcome is Cancelled (ReplayStoppedMessage),
  /// the shown Draws after it get NotDrawn, and LastReplayStop says where;
  /// the stopped Draw is not counted in the result.
  int ReplayPage(const std::optional<TViewRanges>& view = std::nullopt);
  /// What a replay gives a Draw of the page: its step's settings in the
  /// colour the page gives it, with the four ranges of the view (when
  /// given) in place of its own.
  TDrawSettings SettingsOnPage(const TPageEntry& entry,
                               const std::optional<TViewRanges>& view) const;
  /// The view in force: the four ranges that every replay without a view of
  /// its own (Undo, Redo, the curve list's changes) gives each Draw of the
  /// page in place of its own, so that after a zoom the plane keeps agreeing
  /// with the boxes. Set by a view change; cleared by Home (every step its
  /// own ranges again), by putting a session in place, and by a Draw whose
  /// ranges are not the view's.
  std::optional<TViewRanges> View;

 private:
  /// One Draw's input: what it reads, and at most how many samples it takes
  /// (-1: no limit of its own).
  struct TDrawInput {
    TDrawSettings Settings;
    std::int32_t SampleLimit = -1;
  };
  /// The Draw itself, through the sampler (Sampler.h): copies the
  /// expression into ExpressionText, keeps the segments read as
  /// SegmentCount, ends as the outcome says, and shows a box for a message
  /// unless quiet_ (a fault is thrown for the caller); DrawCurve and
  /// ReplayPage record how it ended.
  void SampleAndDraw(const TDrawInput& input);
  /// Tooltips for every control, and the warning of a range or segment box
  /// whose text Draw would not read as typed.
  void DescribeControls();
  /// Flags the range and segment boxes whose texts Draw would not read as
  /// typed, or whose values together make it fail, stop early or mirror
  /// the plane (NumberHint, DrawHints).
  void ShowHints();
  /// Paints the whole swatch with one colour value.
  void PaintSwatch(TColor color);

  TColorDialog colorDialog_;
  TDrawSettings lastSettings_;
  bool quiet_ = false;  // a replay: outcomes are recorded, not shown
  std::unique_ptr<THistory> history_;
};

/// The one control panel.
extern TControl_Panel* Control_Panel;
/// The expression text of the last Draw (UTF-8, as typed).
extern std::string ExpressionText;
