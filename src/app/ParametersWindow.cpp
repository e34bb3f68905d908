/*
 * Gives the user a row per parameter letter, with a value box, a slider, the slider's range and a
 * Play button, and turns what is done there into live previews or steps of the history. A dragged
 * or played slider writes its text into live_, which a timer hands to ShowLiveParameters. Letting
 * go, stopping Play or entering a value ends in Commit, which drops live_ and calls SetParameter.
 * In the other direction, a history change calls Refresh, which rebuilds the rows when the listed
 * letters differ and then shows the values in force. Slider ranges are kept per letter in ranges_,
 * outside the rows, so they outlast a rebuild.
 */
#include "ParametersWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ControlPanel.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "Forms.h"
#include "History.h"
#include "HistoryEdits.h"
#include "NumberText.h"
#include "Numeric.h"

namespace {

// The texts are marked with QT_TRANSLATE_NOOP where they stand and looked up here. Both must name
// the same context, or the translation is not found.
QString Tr(const char* text) { return QCoreApplication::translate("TParametersWindow", text); }

// More positions than a slider can show a difference between; a range
// finer than this is a typing slip.
constexpr double kMaxPositions = 1e6;

// Play's pace: one step a tick, at most as often as a screen shows frames.
constexpr int kPlayTickMs = 40;

QString LetterText(char letter) { return QString(QLatin1Char(letter)); }

}  // namespace

// The number of the last position, counting from 0. It is rounded up, so a range that is no whole
// number of steps gets a shorter last one: 0 to 1 by 0.3 gives 3.33, hence positions 0 to 4. The
// quotient becomes a double before ceil, so that a rounding tail beyond a double's digits adds no
// position. The clamp comes before the cast and keeps the result within int.
int TSliderRange::Positions() const {
  const double steps = std::ceil(static_cast<double>((Extended{Maximum} - Minimum) / Step));
  return static_cast<int>(std::clamp(steps, 1.0, kMaxPositions));
}

// The last position gives Maximum itself, not a sum of steps that could overshoot it. With 0 to 1
// by 0.3 the values are 0, 0.3, 0.6, 0.9 and 1. The others are counted from Minimum, not from the
// previous value, so rounding errors do not add up during Play.
double TSliderRange::ValueAt(int position) const {
  if (position >= Positions()) return Maximum;
  return StoreReal(Extended{Minimum} + Extended{Step} * position);
}

std::string TSliderRange::TextAt(int position) const {
  return ShortText(ValueAt(position), Step / 1000);
}

// The nearest position, so the handle may only approximate the value: in 0 to 1 by 0.3, the value
// 0.5 gives 1.67 and so position 2, which stands for 0.6. For this reason a value shown on the
// slider must not be read back from it. The upper limit is applied while the number is still a
// double, as a far larger value would not fit an int.
int TSliderRange::PositionOf(double value) const {
  const double steps = std::round(static_cast<double>((Extended{value} - Minimum) / Step));
  if (!(steps > 0)) return 0;  // below the range, or not a number
  return static_cast<int>(std::min(steps, static_cast<double>(Positions())));
}

// Returns the translated reason for a refusal, or an empty text when the range is accepted. The
// range is written only in the second case, so a caller may pass the one in use and keep it on a
// refusal.
std::string SliderRangeRefusal(const std::string& minimum, const std::string& maximum,
                               const std::string& step, TSliderRange& range) {
  const auto read = [](const std::string& text) -> std::optional<double> {
    if (text.empty()) return std::nullopt;  // a range needs all three numbers
    return ParameterValue(text);
  };
  const std::optional<double> lo = read(minimum), hi = read(maximum), by = read(step);
  if (!lo || !hi || !by) {
    return Tr(QT_TRANSLATE_NOOP("TParametersWindow",
                                "The minimum, the maximum and the step must be numbers, with "
                                "\".\" as the decimal point."))
        .toStdString();
  }
  // Negated so that equal ends are refused too, as is an end that is not a number; neither
  // compares as below.
  if (!(*lo < *hi)) {
    return Tr(QT_TRANSLATE_NOOP("TParametersWindow", "The minimum must be below the maximum."))
        .toStdString();
  }
  // The test of the step's sign comes first and keeps the division from running with a step of 0.
  // The limit is the same as in Positions, so its upper clamp does not shorten an accepted range:
  // 0 to 1 by 0.0000001 would need ten million steps and is refused here.
  if (!(*by > 0) || static_cast<double>((Extended{*hi} - *lo) / *by) > kMaxPositions) {
    return Tr(QT_TRANSLATE_NOOP("TParametersWindow",
                                "The step must be above 0 and at most a million steps must lie "
                                "between the minimum and the maximum."))
        .toStdString();
  }
  range = {*lo, *hi, *by};
  return {};
}

// The letters come out in the order of kParameterLetters, each once, whatever order the Draws use
// them in. Refresh relies on this when it compares the list with the one on display.
std::vector<char> ListedParameters(const TControl_Panel& panel) {
  std::array<bool, kParameterLetters.size()> listed{};
  const auto add = [&listed](const TDrawSettings& settings) {
    const auto used = ParametersUsed(settings);
    for (std::size_t i = 0; i < used.size(); ++i) listed[i] = listed[i] || used[i];
  };
  const THistory& history = panel.History();
  // Hidden Draws count as well, so hiding a curve does not take away its letters' rows.
  for (const TPageEntry& entry : history.Page()) add(history.Steps()[entry.Step].Settings);
  // The expressions now in the panel count before they are drawn, so a letter can be set ahead of
  // the first Draw that uses it.
  add(panel.CurrentSettings());
  // A value in force stays in reach, to be set back, even when no
  // expression reads it any more.
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (!panel.Page().Parameters[i].empty()) listed[i] = true;
  }
  std::vector<char> letters;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (listed[i]) letters.push_back(kParameterLetters[i]);
  }
  return letters;
}

TParametersWindow::TParametersWindow(TControl_Panel& panel, QWidget* parent)
    : QWidget(parent, Qt::Window), panel_(panel) {
  CloseOnEscape(*this);
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("TParametersWindow", "Parameters")));
  grid_ = new QGridLayout;
  note_ = new QLabel(this);
  note_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid_);
  layout->addWidget(note_);
  layout->addStretch();
  // A single shot without delay fires once control is back in the event loop. Slider moves that
  // arrive before then share one replay, which uses the latest values.
  liveTimer_.setSingleShot(true);
  liveTimer_.setInterval(0);
  QObject::connect(&liveTimer_, &QTimer::timeout, this, [this] { ReplayLive(); });
  playTimer_.setInterval(kPlayTickMs);
  QObject::connect(&playTimer_, &QTimer::timeout, this, [this] { PlayStep(); });
  resize(640, 160);
}

// Commits nothing: a value that is still live at this point does not become a step of the history.
TParametersWindow::~TParametersWindow() {
  playTimer_.stop();
  liveTimer_.stop();
}

// The pointer leads into rows_ and is void after a Rebuild. Null means that the letter has no row
// now.
const TParametersWindow::TRow* TParametersWindow::RowOf(char letter) const {
  for (const TRow& row : rows_) {
    if (row.Letter == letter) return &row;
  }
  return nullptr;
}

// The letter must be one of kParameterLetters, as there is no check for an empty result. The rows
// keep to this because their letters come from ListedParameters. The index serves ranges_ and the
// parameter texts alike.
std::size_t TParametersWindow::IndexOf(char letter) const { return *ParameterIndex(letter); }

void TParametersWindow::ShowInFront() {
  // Needed before showing, because history changes are not followed while the window is hidden.
  Refresh();
  show();
  raise();
  activateWindow();
}

void TParametersWindow::Refresh() {
  const std::vector<char> letters = ListedParameters(panel_);
  // Rows are replaced only when the letters differ. Otherwise the widgets stay, and with them the
  // focus and any text typed but not entered.
  if (letters != letters_) Rebuild(letters);
  ShowValues();
}

void TParametersWindow::Rebuild(const std::vector<char>& letters) {
  // The played letter may be leaving the list; its value is kept first.
  if (playing_ && std::find(letters.begin(), letters.end(), *playing_) == letters.end()) {
    StopPlaying();
  }
  // Later, not now: the list may change from within a signal of one of
  // these widgets (a value entered as empty). Cut off first, so nothing of
  // theirs reaches the rows that follow.
  while (QLayoutItem* item = grid_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      QObject::disconnect(widget, nullptr, this, nullptr);
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands over the layout item, which does not own its widget. The item can therefore go
    // at once, while the widget waits for the event loop.
    delete item;
  }
  rows_.clear();
  letters_ = letters;
  if (letters_.empty()) {
    note_->setText(
        Tr(QT_TRANSLATE_NOOP("TParametersWindow",
                             "The page's expressions use no parameter. The letters k, n, r, s, t, "
                             "y and z are parameters (t only in y = f(x)): type one into an "
                             "expression, as in sin(k*x), and press Draw.")));
    return;
  }
  note_->clear();
  // Column 0 belongs to the letters. The empty heading stands for the slider's column: it gets no
  // label but is still counted, so that Maximum lands in column 4 and Step in 5, as in the rows
  // below.
  int column = 1;
  for (const char* heading : {QT_TRANSLATE_NOOP("TParametersWindow", "Value"),
                              QT_TRANSLATE_NOOP("TParametersWindow", "Minimum"), "",
                              QT_TRANSLATE_NOOP("TParametersWindow", "Maximum"),
                              QT_TRANSLATE_NOOP("TParametersWindow", "Step")}) {
    if (*heading != '\0') grid_->addWidget(new QLabel(Tr(heading), this), 0, column);
    ++column;
  }
  rows_.reserve(letters_.size());
  for (const char letter : letters_) {
    // The place this row will have in rows_ once it is appended. The handlers capture this number
    // and not a pointer, since rows_ holds its rows by value; the grid line is one more because of
    // the headings.
    const std::size_t index = rows_.size();
    const TSliderRange& range = ranges_[IndexOf(letter)];
    TRow row;
    row.Letter = letter;
    row.Value = new TEdit(this, "");
    row.Value->setPlaceholderText(QStringLiteral("0"));
    row.Value->SetDescription(
        Tr(QT_TRANSLATE_NOOP("TParametersWindow",
                             "The value every Draw reads for this letter, with \".\" as the "
                             "decimal point; Enter makes it the page's (Undo takes it back). "
                             "Empty is 0."))
            .toStdString());
    row.Minimum = new TEdit(this, "");
    row.Maximum = new TEdit(this, "");
    row.Step = new TEdit(this, "");
    row.Minimum->SetText(ShortestText(range.Minimum));
    row.Maximum->SetText(ShortestText(range.Maximum));
    row.Step->SetText(ShortestText(range.Step));
    for (TEdit* box : {row.Minimum, row.Maximum, row.Step}) {
      box->setMaximumWidth(90);
      box->SetDescription(
          Tr(QT_TRANSLATE_NOOP("TParametersWindow",
                               "The slider's range and step, with \".\" as the decimal point; "
                               "Enter applies them. The value does not change."))
              .toStdString());
    }
    row.Slider = new QSlider(Qt::Horizontal, this);
    row.Slider->setMinimumWidth(200);
    row.Slider->setRange(0, range.Positions());
    row.Slider->setToolTip(Tr(QT_TRANSLATE_NOOP(
        "TParametersWindow",
        "Drag to watch the page follow the value; where it is let go, the value becomes the "
        "page's, as one step of the history.")));
    row.Play = new QPushButton(Tr(QT_TRANSLATE_NOOP("TParametersWindow", "Play")), this);
    row.Play->setToolTip(Tr(QT_TRANSLATE_NOOP(
        "TParametersWindow",
        "Move the slider across its range and back until stopped; the value where it stops "
        "becomes the page's.")));
    const int line = static_cast<int>(index) + 1;
    grid_->addWidget(new QLabel(LetterText(letter) + QStringLiteral(" ="), this), line, 0);
    grid_->addWidget(row.Value, line, 1);
    grid_->addWidget(row.Minimum, line, 2);
    grid_->addWidget(row.Slider, line, 3);
    grid_->addWidget(row.Maximum, line, 4);
    grid_->addWidget(row.Step, line, 5);
    grid_->addWidget(row.Play, line, 6);
    // Connected after the range and the texts are set, so building a row does not reach the
    // handlers.
    QObject::connect(row.Slider, &QSlider::valueChanged, this,
                     [this, index](int position) { SliderMoved(index, position); });
    QObject::connect(row.Slider, &QSlider::sliderReleased, this,
                     [this, index] { SliderReleased(index); });
    QObject::connect(row.Value, &QLineEdit::returnPressed, this,
                     [this, index] { ValueEntered(index); });
    for (TEdit* box : {row.Minimum, row.Maximum, row.Step}) {
      QObject::connect(box, &QLineEdit::returnPressed, this,
                       [this, index] { RangeEntered(index); });
    }
    QObject::connect(row.Play, &QPushButton::clicked, this, [this, index] { TogglePlay(index); });
    rows_.push_back(row);
  }
  grid_->setColumnStretch(3, 1);
}

// Live values come first, then those in force, so a row follows the drag or Play that is going on.
void TParametersWindow::ShowValues() {
  const TParameterTexts& values = live_ ? *live_ : panel_.ParametersInForce();
  for (const TRow& row : rows_) {
    const std::string& text = values[IndexOf(row.Letter)];
    // Text typed and not entered (or refused) is the user's: kept.
    if (!row.Value->isModified() && row.Value->Text() != text) {
      row.Value->SetText(text);
      row.Value->SetWarning({});
    }
    // A handle that is held or played is the source of the value. Moving it from here would pull
    // it away from the mouse or disturb Play's next step.
    if (row.Slider->isSliderDown() || playing_ == row.Letter) continue;
    SetSliderQuietly(row,
                     ranges_[IndexOf(row.Letter)].PositionOf(ParameterValue(text).value_or(0.0)));
  }
}

// setValue emits valueChanged before it returns, and quiet_ makes SliderMoved ignore it. Without
// this, a typed 0.5 in the range 0 to 1 by 0.3 would put the handle on position 2, which would
// then replace the value with 0.6 and commit that.
void TParametersWindow::SetSliderQuietly(const TRow& row, int position) {
  quiet_ = true;
  row.Slider->setValue(position);
  quiet_ = false;
}

void TParametersWindow::SliderMoved(std::size_t index, int position) {
  if (quiet_) return;
  const TRow& row = rows_[index];
  const std::string text = ranges_[IndexOf(row.Letter)].TextAt(position);
  row.Value->SetText(text);
  row.Value->SetWarning({});
  if (row.Slider->isSliderDown() || playing_ == row.Letter) {
    // Starts from the page's own values, so that the other letters keep theirs in the preview.
    // Later moves of the same drag change this copy.
    if (!live_) live_ = panel_.Page().Parameters;
    (*live_)[IndexOf(row.Letter)] = text;
    // A timer already running is left alone: restarting it at every move could put the replay off,
    // and would also cut short the wait that ReplayLive sets.
    if (!liveTimer_.isActive()) liveTimer_.start();
    return;
  }
  // A key or a click beside the handle moves it a whole step at once.
  Commit(row.Letter, text);
}

void TParametersWindow::SliderReleased(std::size_t index) {
  const TRow& row = rows_[index];
  if (playing_ == row.Letter) return;  // Play goes on; Stop makes the step
  // The text comes from the box, where SliderMoved has put it. If the value ends where it began,
  // SetParameter records no step but still replays the page when live values were shown.
  Commit(row.Letter, row.Value->Text());
}

void TParametersWindow::ReplayLive() {
  if (!live_) return;
  // A replay that lets events through (its progress window) may meet the
  // timer again: the values then wait for it to end.
  if (replaying_) {
    // 40 / 4 = 10 ms between attempts. With no delay the timer would fire again and again while
    // the replay lets events through.
    liveTimer_.start(kPlayTickMs / 4);
    return;
  }
  replaying_ = true;
  // A copy, because events let through during the replay can change or reset live_.
  const TParameterTexts values = *live_;
  InvokeHandler([this, &values] { ShowLiveParameters(panel_.Page(), values); });
  replaying_ = false;
}

// The live state goes first. A timer still pending would otherwise replay the old live values over
// the committed ones, and ShowValues would go on reading live_ instead of the panel.
void TParametersWindow::Commit(char letter, const std::string& text) {
  liveTimer_.stop();
  live_.reset();
  InvokeHandler([this, letter, &text] { SetParameter(panel_.Page(), letter, text); });
  // Looked up again by letter, since the step may have changed the list and rebuilt the rows; an
  // emptied value can remove its own row. The box then counts as entered, which lets ShowValues
  // write to it again.
  if (const TRow* row = RowOf(letter)) row->Value->setModified(false);
  ShowValues();
}

void TParametersWindow::ValueEntered(std::size_t index) {
  const TRow& row = rows_[index];
  const std::string text = row.Value->Text();
  if (!ParameterValue(text)) {
    // Refused: nothing changes, and the box keeps the text to be mended.
    const QString why =
        Tr(QT_TRANSLATE_NOOP("TParametersWindow",
                             "%1: \"%2\" is not a number (\".\" is the decimal point); the value "
                             "stays %3."))
            .arg(LetterText(row.Letter), QString::fromStdString(text),
                 QString::fromStdString(ShortestText(
                     ParameterValue(panel_.Page().Parameters[IndexOf(row.Letter)]).value_or(0.0))));
    row.Value->SetWarning(why.toStdString());
    note_->setText(why);
    return;
  }
  if (playing_ == row.Letter) StopPlaying();
  note_->clear();
  row.Value->SetWarning({});
  Commit(row.Letter, text);
}

void TParametersWindow::RangeEntered(std::size_t index) {
  const TRow& row = rows_[index];
  TSliderRange& range = ranges_[IndexOf(row.Letter)];
  // An accepted range is written straight into ranges_. After a refusal the slider goes on with
  // the old one.
  const std::string refusal =
      SliderRangeRefusal(row.Minimum->Text(), row.Maximum->Text(), row.Step->Text(), range);
  // An empty refusal clears the warnings of an earlier attempt.
  for (TEdit* box : {row.Minimum, row.Maximum, row.Step}) box->SetWarning(refusal);
  if (!refusal.empty()) {
    note_->setText(LetterText(row.Letter) + QStringLiteral(": ") + QString::fromStdString(refusal));
    return;
  }
  note_->clear();
  // Narrowing the range can push the handle, and that must not count as a new value. With the
  // value 8 and a range cut from 0 to 10 down to 0 to 5, by 1, the handle goes to 5 while the
  // value stays 8.
  quiet_ = true;
  row.Slider->setRange(0, range.Positions());
  quiet_ = false;
  const TParameterTexts& values = live_ ? *live_ : panel_.ParametersInForce();
  SetSliderQuietly(row,
                   range.PositionOf(ParameterValue(values[IndexOf(row.Letter)]).value_or(0.0)));
}

void TParametersWindow::TogglePlay(std::size_t index) {
  const char letter = rows_[index].Letter;
  // Noted before StopPlaying, which clears playing_. Pressing the playing row's button only stops
  // it; pressing another row's button stops the first and starts that one, so one letter plays at
  // a time.
  const bool same = playing_ == letter;
  if (playing_) StopPlaying();
  if (same) return;
  playing_ = letter;
  playDirection_ = 1;
  rows_[index].Play->setText(Tr(QT_TRANSLATE_NOOP("TParametersWindow", "Stop")));
  playTimer_.start();
}

// Moves the slider one position a tick and turns round at the ends. Of positions 0 to 4, position
// 4 is followed by 3, so an end is not shown twice, and the way there and back takes 8 ticks or
// 320 ms. The slider's signal does the rest: SliderMoved makes the value live.
void TParametersWindow::PlayStep() {
  if (!playing_) return;
  const TRow* row = RowOf(*playing_);
  if (row == nullptr) return;
  QSlider& slider = *row->Slider;
  int next = slider.value() + playDirection_;
  if (next > slider.maximum() || next < slider.minimum()) {
    playDirection_ = -playDirection_;
    next = slider.value() + playDirection_;
  }
  slider.setValue(std::clamp(next, slider.minimum(), slider.maximum()));
}

void TParametersWindow::StopPlaying() {
  if (!playing_) return;
  const char letter = *playing_;
  // Cleared before the commit, so that ShowValues may move this slider again and a repeated call
  // returns at once.
  playing_.reset();
  playTimer_.stop();
  if (const TRow* row = RowOf(letter)) {
    row->Play->setText(Tr(QT_TRANSLATE_NOOP("TParametersWindow", "Play")));
    Commit(letter, row->Value->Text());
  }
}

void TParametersWindow::hideEvent(QHideEvent* event) {
  // Nothing moves unseen: a value being played becomes the page's.
  StopPlaying();
  QWidget::hideEvent(event);
}

// The window and the action are children of plot, which deletes them with itself. The window is
// not shown until the action is triggered.
TParametersWindow* AttachParametersWindow(TControl_Panel& panel, TDraw2D& plot) {
  auto* window = new TParametersWindow(panel, &plot);
  auto* open = new QAction(Tr(QT_TRANSLATE_NOOP("TParametersWindow", "Parameters\u2026")), &plot);
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
  QObject::connect(open, &QAction::triggered, window,
                   [window] { InvokeHandler([window] { window->ShowInFront(); }); });
  // On every form, as the curve windows' actions are: the keys work from
  // the panel too.
  ShareAction(open);
  plot.AddMenuAction(TMenuPlace::Curves, open);
  // The earlier hook is moved into the new one and runs first, so other listeners keep working.
  // The new hook holds a plain pointer, so the window must exist whenever the panel calls it.
  panel.OnHistoryChange = [window, before = std::move(panel.OnHistoryChange)] {
    if (before) before();
    if (window->isVisible()) window->Refresh();
  };
  return window;
}

// Searches all widgets below plot and tells the type by dynamic_cast, which needs no Qt
// meta-object of the class itself. Null when no such window is attached.
TParametersWindow* ParametersWindowOf(const TDraw2D& plot) {
  for (QWidget* child : plot.findChildren<QWidget*>()) {
    if (auto* window = dynamic_cast<TParametersWindow*>(child)) return window;
  }
  return nullptr;
}
