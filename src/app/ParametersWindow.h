#pragma once
// The Parameters window: a value box and a slider for each parameter letter
// the page's expressions use. Moving a slider replays the page with the
// value live; letting it go, stopping Play or typing a value makes the value
// the page's, as one step of the history.

#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Parameters.h"

class QLabel;
class QGridLayout;
class QPushButton;
class QSlider;
class TControl_Panel;
class TDraw2D;
class TEdit;

/// A slider's range: its first and last value and the step between
/// positions.
struct TSliderRange {
  double Minimum = -10;
  double Maximum = 10;
  double Step = 0.1;
  /// The number of steps from Minimum to Maximum (the last one may be
  /// shorter); at least 1.
  int Positions() const;
  /// The value at a position, Minimum + position * Step placed in the
  /// extended type and stored once, Maximum at the last position.
  double ValueAt(int position) const;
  /// The value at a position as the value box shows it: the decimal text
  /// with the fewest digits within a thousandth of a step of ValueAt, so
  /// that 0.1 steps from -10 give "-6.3" and not the binary sum.
  std::string TextAt(int position) const;
  /// The position nearest to a value, within 0 .. Positions().
  int PositionOf(double value) const;
};

/// Checks a slider's range as typed: every text a value (ParameterValue),
/// the minimum below the maximum, the step above 0 and at most a million
/// steps between them. An empty text is the reason the range is refused.
std::string SliderRangeRefusal(const std::string& minimum, const std::string& maximum,
                               const std::string& step, TSliderRange& range);

/// The letters the Parameters window lists: those the expressions of the
/// page's Draws (shown or hidden) and of the panel use, and those that have
/// a value, in the order of kParameterLetters.
std::vector<char> ListedParameters(const TControl_Panel& panel);

class TParametersWindow final : public QWidget {
 public:
  /// The window over the panel's parameters, a tool window of parent.
  TParametersWindow(TControl_Panel& panel, QWidget* parent);
  ~TParametersWindow() override;

  /// One listed letter's controls.
  struct TRow {
    char Letter = 'k';
    TEdit* Value = nullptr;  ///< the value as typed; empty is 0
    QSlider* Slider = nullptr;
    TEdit* Minimum = nullptr;
    TEdit* Maximum = nullptr;
    TEdit* Step = nullptr;
    QPushButton* Play = nullptr;  ///< Play, or Stop while playing
  };
  const std::vector<TRow>& Rows() const { return rows_; }
  /// The row of a letter, or nullptr when it is not listed.
  const TRow* RowOf(char letter) const;
  /// What the window says: why a text was refused, or that no letter is
  /// used.
  QLabel* Note() const { return note_; }
  /// The letter being played, if any.
  std::optional<char> Playing() const { return playing_; }
  /// One tick of Play: the played slider one step on (turning at its ends).
  void PlayStep();

  /// Lists the letters anew when they changed and shows the values the
  /// Draws read; a box holding text the user typed and did not enter keeps
  /// it.
  void Refresh();
  /// Shows the window in front, refreshed.
  void ShowInFront();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void Rebuild(const std::vector<char>& letters);
  void ShowValues();
  void SliderMoved(std::size_t row, int position);
  void SliderReleased(std::size_t row);
  void ValueEntered(std::size_t row);
  void RangeEntered(std::size_t row);
  void TogglePlay(std::size_t row);
  void StopPlaying();
  void ReplayLive();
  void Commit(char letter, const std::string& text);
  void SetSliderQuietly(const TRow& row, int position);
  std::size_t IndexOf(char letter) const;

  TControl_Panel& panel_;
  QGridLayout* grid_;
  QLabel* note_;
  std::vector<TRow> rows_;
  std::vector<char> letters_;
  // Kept per letter, so a range typed stays when the list changes.
  std::array<TSliderRange, kParameterLetters.size()> ranges_{};
  // The values a drag or Play shows before they become the page's.
  std::optional<TParameterTexts> live_;
  // A live replay waiting to run: moves that come before it only change
  // what it shows, so a slow replay is skipped over, not queued.
  QTimer liveTimer_;
  QTimer playTimer_;
  std::optional<char> playing_;
  int playDirection_ = 1;
  bool replaying_ = false;
  bool quiet_ = false;  // the window itself moves a slider
};

/// Makes the window and the plot window's action "Parameters…"
/// (Ctrl+Shift+K) that shows it, in the Curves menu; the window follows the
/// history.
TParametersWindow* AttachParametersWindow(TControl_Panel& panel, TDraw2D& plot);
/// The window among plot's children, or nullptr.
TParametersWindow* ParametersWindowOf(const TDraw2D& plot);
