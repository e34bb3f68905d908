/*
 * Shows the rows of a graph document as a scrolling column of editable widgets and turns what the
 * user does there into changes of the document. Data runs in a loop: a row widget writes to the
 * document under its row id, and a Show with the document's rows and their worked-out meaning
 * brings the result back. The list's Show first makes widgets and rows agree in number, identity
 * and order, then lets each widget show its row. While a row widget shows, its showing_ flag keeps
 * the signals of its own controls from being taken for edits. Rows are held by id, not by pointer
 * or index, because they can move or vanish between two events.
 */
#include "GraphRowList.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Dialogs.h"
#include "FaultGuard.h"
#include "Forms.h"

namespace {

// A slider takes at most this many steps; a finer step is taken in as many.
constexpr int kMostSliderSteps = 100000;
// A played slider's tick.
constexpr int kPlayMilliseconds = 50;

// Draws a filled circle of 14 pixels in a 16 pixel square; the pixel left free on each side keeps
// the smoothed edge from being cut. The fill comes first because a new pixmap's contents are
// undefined.
QIcon Swatch(TColor color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(color));
  painter.drawEllipse(QRectF(1, 1, 14, 14));
  return QIcon(pixmap);
}

// The tip is also the accessible name, since some of these fields have no label beside them for a
// screen reader to use.
QLineEdit* SmallEdit(QWidget* parent, const QString& tip) {
  auto* edit = new QLineEdit(parent);
  edit->setToolTip(tip);
  edit->setAccessibleName(tip);
  edit->setMaximumWidth(80);
  return edit;
}

// The row's text as rich text with the characters from first to last (from
// 1) marked; plain when there is nothing to mark or it is too long to show.
QString Marked(const std::string& text, int first, int last) {
  // Gives an empty string, not the plain text, when first is 0 or less or the text has more than
  // 2000 UTF-16 units; Show then prints the message alone. With "a+b", first 2 and last 2, the
  // parts become "a", "+" and "b".
  const QString whole = QString::fromStdString(text);
  if (first <= 0 || whole.size() > 2000) return {};
  // The message counts characters, Qt's strings UTF-16 units.
  QString before, marked, after;
  int character = 0;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    // A surrogate pair is two units but one character, so it is taken whole and the index moves on
    // by one more. Counting units instead would shift the mark to the right after such a
    // character.
    const bool pair = whole[i].isHighSurrogate() && i + 1 < whole.size();
    const QString unit = pair ? whole.mid(i, 2) : whole.mid(i, 1);
    if (pair) ++i;
    ++character;
    (character < first ? before : character <= last ? marked : after) += unit;
  }
  // Nothing is marked when first lies past the end, as with "2+" and first 3, or when last is
  // before first. A blank then stands in, so the place still shows.
  if (marked.isEmpty()) marked = QStringLiteral(" ");
  // The parts are escaped because a row may hold "<" or "&", which rich text would read as markup.
  // The three go in through one arg call, which fills all places at once; chained calls would also
  // replace a "%2" standing in the row's own text.
  return QStringLiteral(
             "<code>%1<span style=\"background-color:#f6c9c9;"
             "text-decoration:underline\">%2</span>%3</code>")
      .arg(before.toHtmlEscaped(), marked.toHtmlEscaped(), after.toHtmlEscaped());
}

}  // namespace

// Builds all controls once, with the slider, range and domain lines hidden until Show finds them
// needed. Each of these lines is a widget of its own, so that one setVisible covers its fields and
// labels. The controls stay blank here; Show fills them.
TGraphRowWidget::TGraphRowWidget(TGraphDocument& document, std::uint32_t id, QWidget* parent)
    : QFrame(parent), document_(document), id_(id), player_(new QTimer(this)) {
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(2);

  auto* top = new QHBoxLayout();
  Visible = new QCheckBox(this);
  Visible->setToolTip(tr("Shown"));
  Visible->setAccessibleName(tr("Shown"));
  Color = new QToolButton(this);
  Color->setToolTip(tr("Colour\u2026"));
  Color->setAccessibleName(tr("Colour"));
  Color->setAutoRaise(true);
  Text = new QLineEdit(this);
  Text->setPlaceholderText(tr("y = \u2026, f(x) = \u2026, a = 2, (x, y), x\u00B2 + y\u00B2 = 4"));
  Text->setAccessibleName(tr("Row"));
  Menu = new QToolButton(this);
  Menu->setText(QStringLiteral("\u22EF"));
  Menu->setToolTip(tr("Width, style, domain, duplicate, move, delete"));
  Menu->setAccessibleName(tr("Row menu"));
  Menu->setAutoRaise(true);
  top->addWidget(Visible);
  top->addWidget(Color);
  top->addWidget(Text, 1);
  top->addWidget(Menu);
  layout->addLayout(top);

  Message = new QLabel(this);
  Message->setWordWrap(true);
  Message->setTextFormat(Qt::RichText);
  Message->setStyleSheet(QStringLiteral("color: #a0281e"));
  Message->hide();
  layout->addWidget(Message);

  SliderLine = new QWidget(this);
  auto* slider = new QHBoxLayout(SliderLine);
  slider->setContentsMargins(0, 0, 0, 0);
  SliderFrom = SmallEdit(SliderLine, tr("The slider's start"));
  Slider = new QSlider(Qt::Horizontal, SliderLine);
  Slider->setAccessibleName(tr("Slider"));
  SliderTo = SmallEdit(SliderLine, tr("The slider's end"));
  SliderStep = SmallEdit(SliderLine, tr("The slider's step"));
  Play = new QToolButton(SliderLine);
  Play->setCheckable(true);
  Play->setText(QStringLiteral("\u25B6"));
  Play->setToolTip(tr("Play"));
  Play->setAccessibleName(tr("Play"));
  slider->addWidget(SliderFrom);
  slider->addWidget(Slider, 1);
  slider->addWidget(SliderTo);
  slider->addWidget(new QLabel(tr("step"), SliderLine));
  slider->addWidget(SliderStep);
  slider->addWidget(Play);
  SliderLine->hide();
  layout->addWidget(SliderLine);

  RangeLine = new QWidget(this);
  auto* range = new QHBoxLayout(RangeLine);
  range->setContentsMargins(0, 0, 0, 0);
  TFrom = SmallEdit(RangeLine, tr("t from"));
  TTo = SmallEdit(RangeLine, tr("t to"));
  range->addWidget(new QLabel(tr("t from"), RangeLine));
  range->addWidget(TFrom);
  range->addWidget(new QLabel(tr("to"), RangeLine));
  range->addWidget(TTo);
  range->addStretch(1);
  RangeLine->hide();
  layout->addWidget(RangeLine);

  DomainLine = new QWidget(this);
  auto* domain = new QHBoxLayout(DomainLine);
  domain->setContentsMargins(0, 0, 0, 0);
  DomainFrom = SmallEdit(DomainLine, tr("Drawn from x ="));
  DomainTo = SmallEdit(DomainLine, tr("Drawn to x ="));
  domain->addWidget(new QLabel(tr("x from"), DomainLine));
  domain->addWidget(DomainFrom);
  domain->addWidget(new QLabel(tr("to"), DomainLine));
  domain->addWidget(DomainTo);
  domain->addStretch(1);
  DomainLine->hide();
  layout->addWidget(DomainLine);

  // Typing: every keystroke to the document, one step for the row's edit.
  connect(Text, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (showing_) return;
    InvokeHandler([this, &text] { document_.SetRowText(id_, text.toStdString()); });
  });
  connect(Text, &QLineEdit::editingFinished, this, [this] {
    InvokeHandler([this] {
      if (OnTypingEnded) OnTypingEnded(id_);
    });
  });
  // The filter sees the keys before the line edit does, which lets eventFilter take Enter, the
  // arrows and Escape for moving between rows.
  Text->installEventFilter(this);
  connect(Visible, &QCheckBox::toggled, this, [this](bool on) {
    // toggled is also emitted when Show calls setChecked, unlike textEdited, which setText does
    // not emit. Without the test of showing_, showing a row would write it back to the document.
    if (!showing_) Change([on](TGraphRowEntry& row) { row.Visible = on; });
  });
  connect(Color, &QToolButton::clicked, this, [this] {
    InvokeHandler([this] {
      const TGraphRowEntry* row = document_.Row(id_);
      if (row == nullptr) return;
      // The colour is copied so that the row pointer is not used after the dialog; Change looks
      // the row up again by id and does nothing if it has gone.
      TColor color = row->Color;
      if (Dialogs().ExecuteColorDialog(color)) {
        Change([color](TGraphRowEntry& entry) { entry.Color = color; });
      }
    });
  });
  connect(Menu, &QToolButton::clicked, this, [this] { InvokeHandler([this] { ShowMenu(); }); });
  // Ties a field to a text member of the row entry. The value is stored as typed, when editing
  // ends rather than at each key; the numbers come back in the meaning given to Show.
  const auto text = [this](QLineEdit* edit, std::string TGraphRowEntry::*field) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
      const std::string value = edit->text().toStdString();
      Change([field, &value](TGraphRowEntry& row) { row.*field = value; });
    });
  };
  text(SliderFrom, &TGraphRowEntry::SliderFrom);
  text(SliderTo, &TGraphRowEntry::SliderTo);
  text(SliderStep, &TGraphRowEntry::SliderStep);
  text(TFrom, &TGraphRowEntry::TFrom);
  text(TTo, &TGraphRowEntry::TTo);
  text(DomainFrom, &TGraphRowEntry::DomainFrom);
  text(DomainTo, &TGraphRowEntry::DomainTo);
  connect(Slider, &QSlider::valueChanged, this, [this](int position) {
    if (!showing_) SliderMoved(position);
  });
  // A drag, or a play, is one step: it ends when the slider is let go.
  connect(Slider, &QSlider::sliderReleased, this, [this] { document_.EndTyping(); });
  connect(Play, &QToolButton::toggled, this, [this](bool on) { SetPlaying(on); });
  player_->setInterval(kPlayMilliseconds);
  connect(player_, &QTimer::timeout, this, [this] { InvokeHandler([this] { PlayStep(); }); });
}

// Works on a copy of the row's entry and hands the whole entry back, so a change to one member
// carries the others along as they are now. A row no longer in the document is passed over.
// SliderMoved passes sliding as true for its run of changes, which EndTyping closes when the
// slider is let go or the play stops.
void TGraphRowWidget::Change(const std::function<void(TGraphRowEntry&)>& change, bool sliding) {
  InvokeHandler([this, &change, sliding] {
    const TGraphRowEntry* row = document_.Row(id_);
    if (row == nullptr) return;
    TGraphRowEntry entry = *row;
    change(entry);
    document_.SetRow(id_, entry, sliding);
  });
}

// Turns a position into a value as start + position * step: from -10 with step 0.5, position 25
// gives 2.5. That value is written into the row's text, so the text remains what defines the row.
// Show does the reverse sum, and the two must stay in agreement.
void TGraphRowWidget::SliderMoved(int position) {
  if (!meaning_.SliderFrom || !meaning_.SliderStep) return;
  const double value = *meaning_.SliderFrom + position * *meaning_.SliderStep;
  const std::optional<double> step = meaning_.SliderStep;
  Change([&value, &step](TGraphRowEntry& row) { row.Text = SliderText(row.Text, value, step); },
         true);
}

void TGraphRowWidget::SetPlaying(bool playing) {
  // setChecked below emits toggled, which calls this method again; the timer has changed by then,
  // so that inner call ends here.
  if (playing == player_->isActive()) return;
  if (playing) {
    player_->start();
  } else {
    player_->stop();
    document_.EndTyping();
  }
  if (Play->isChecked() != playing) Play->setChecked(playing);
  Play->setText(playing ? QStringLiteral("\u23F8") : QStringLiteral("\u25B6"));
  Play->setToolTip(playing ? tr("Stop") : tr("Play"));
}

bool TGraphRowWidget::Playing() const { return player_->isActive(); }

void TGraphRowWidget::PlayStep() {
  // isVisible is also false while a window or parent around the line is hidden, so the meaning is
  // asked too: a play goes on as long as the row is still a slider.
  if (!SliderLine->isVisible() && !meaning_.Slider) {
    SetPlaying(false);
    return;
  }
  int next = Slider->value() + direction_;
  // Turns round at the ends: in a range of 0 to 20, going up from 20 would give 21, so the
  // direction flips and the next position is 19. This needs at least two positions, which the
  // lower limit of 1 in Show provides. SetPlaying leaves direction_ alone, so a play taken up
  // again goes on the same way.
  if (next > Slider->maximum() || next < Slider->minimum()) {
    direction_ = -direction_;
    next = Slider->value() + direction_;
  }
  // The move goes through the slider's valueChanged to SliderMoved, the same path as a drag.
  Slider->setValue(next);
}

// Makes a new menu at each call, its check marks taken from the row as it is now, and returns null
// when the row has gone. The caller must dispose of the menu. The row pointer serves only while
// building; the actions find the row again by id.
QMenu* TGraphRowWidget::RowMenu() {
  const TGraphRowEntry* row = document_.Row(id_);
  if (row == nullptr) return nullptr;
  auto* made = new QMenu(this);
  QMenu& menu = *made;
  QMenu* width = menu.addMenu(tr("Width"));
  for (int w = 1; w <= 5; ++w) {
    QAction* action = width->addAction(tr("%1 px").arg(w));
    action->setCheckable(true);
    action->setChecked(row->Width == w);
    connect(action, &QAction::triggered, this,
            [this, w] { Change([w](TGraphRowEntry& entry) { entry.Width = w; }); });
  }
  QMenu* style = menu.addMenu(tr("Style"));
  const std::pair<TLineStyle, QString> styles[] = {{TLineStyle::Solid, tr("Solid")},
                                                   {TLineStyle::Dashed, tr("Dashed")},
                                                   {TLineStyle::Dotted, tr("Dotted")}};
  for (const auto& [kind, name] : styles) {
    QAction* action = style->addAction(name);
    action->setCheckable(true);
    action->setChecked(row->Style == kind);
    const TLineStyle chosen = kind;
    connect(action, &QAction::triggered, this,
            [this, chosen] { Change([chosen](TGraphRowEntry& entry) { entry.Style = chosen; }); });
  }
  QAction* domain = menu.addAction(tr("Domain"));
  domain->setCheckable(true);
  domain->setChecked(DomainLine->isVisible());
  connect(domain, &QAction::triggered, this, [this](bool on) {
    // Keeps the line open while both bounds are still empty, when Show would otherwise hide it. It
    // is set before Change, so a Show that follows from the change already sees the new choice.
    domainShown_ = on;
    if (!on) {
      // Both bounds must be emptied, because Show opens the line again for any bound that has
      // text.
      Change([](TGraphRowEntry& entry) {
        entry.DomainFrom.clear();
        entry.DomainTo.clear();
      });
    }
    DomainLine->setVisible(on);
    if (on) DomainFrom->setFocus();
  });
  QAction* labels = menu.addAction(tr("Label the Points"));
  labels->setCheckable(true);
  labels->setChecked(row->Labels);
  labels->setEnabled(meaning_.Form == TGraphRowForm::Points);
  connect(labels, &QAction::triggered, this,
          [this](bool on) { Change([on](TGraphRowEntry& entry) { entry.Labels = on; }); });
  menu.addSeparator();
  // The actions below change which rows there are or their order, so they hold the document and
  // the id and do not reach through this widget.
  const std::uint32_t id = id_;
  TGraphDocument& document = document_;
  menu.addAction(tr("Duplicate"), this, [&document, id] {
    InvokeHandler([&document, id] { document.DuplicateRow(id); });
  });
  menu.addAction(tr("Move Up"), this, [&document, id] {
    InvokeHandler([&document, id] {
      // The top row stays where it is; without the test its target would be one below index 0.
      if (const auto at = document.IndexOf(id); at && *at > 0) document.MoveRow(id, *at - 1);
    });
  });
  menu.addAction(tr("Move Down"), this, [&document, id] {
    InvokeHandler([&document, id] {
      if (const auto at = document.IndexOf(id)) document.MoveRow(id, *at + 1);
    });
  });
  menu.addAction(tr("Delete"), this,
                 [&document, id] { InvokeHandler([&document, id] { document.RemoveRow(id); }); });
  return made;
}

void TGraphRowWidget::ShowMenu() {
  QMenu* menu = RowMenu();
  if (menu == nullptr) return;
  menu->exec(Menu->mapToGlobal(QPoint(0, Menu->height())));
  // The menu is a child of this widget, so without this each opening would leave one more behind
  // until the row itself is deleted.
  menu->deleteLater();
}

void TGraphRowWidget::Show(const TGraphRowEntry& entry, const TGraphRowMeaning& meaning) {
  // Kept for later events: SliderMoved, PlayStep and RowMenu work from the meaning last shown.
  meaning_ = meaning;
  showing_ = true;
  // Clears the flag on every way out, an exception included. If it stayed set, the row would
  // ignore the user's edits from then on.
  struct TShown {
    bool& showing;
    ~TShown() { showing = false; }
  } shown{showing_};
  const QString text = QString::fromStdString(entry.Text);
  // Setting the text moves the cursor to the end and clears the field's undo history, so it is
  // done only on a difference. Otherwise a Show during typing would throw the cursor out of the
  // middle of the text.
  if (Text->text() != text) Text->setText(text);
  Visible->setChecked(entry.Visible);
  Color->setIcon(Swatch(entry.Color));
  const auto put = [](QLineEdit* edit, const std::string& value) {
    const QString given = QString::fromStdString(value);
    if (edit->text() != given) edit->setText(given);
  };
  put(SliderFrom, entry.SliderFrom);
  put(SliderTo, entry.SliderTo);
  put(SliderStep, entry.SliderStep);
  put(TFrom, entry.TFrom);
  put(TTo, entry.TTo);
  put(DomainFrom, entry.DomainFrom);
  put(DomainTo, entry.DomainTo);

  // The message, with the part of the text it is about.
  std::string message = meaning.Message.empty() ? meaning.SettingsMessage : meaning.Message;
  if (message.empty()) {
    Message->hide();
  } else {
    const QString marked = Marked(entry.Text, meaning.First, meaning.Last);
    // The label is set to rich text, so the message must be escaped just as the row's text is.
    const QString said = QString::fromStdString(message).toHtmlEscaped();
    Message->setText(marked.isEmpty() ? said : marked + QStringLiteral("<br>") + said);
    Message->show();
  }
  Text->setToolTip(QString::fromStdString(meaning.Message));

  const bool slider = meaning.Slider && meaning.SliderFrom && meaning.SliderTo &&
                      meaning.SliderStep && *meaning.SliderStep > 0 &&
                      *meaning.SliderFrom < *meaning.SliderTo;
  // The line shows for any slider row, even one whose start, end or step is unusable, so that the
  // user can correct them there; only the slider and the play button are disabled.
  SliderLine->setVisible(meaning.Slider);
  Slider->setEnabled(slider);
  Play->setEnabled(slider);
  if (slider) {
    // Rounded down so that whole steps stay within the end: 0 to 1 by 0.3 gives 3 steps, the last
    // at 0.9. The limits are applied to the double, before the cast, since casting a number too
    // large for an int is undefined.
    const double steps =
        std::floor((*meaning.SliderTo - *meaning.SliderFrom) / *meaning.SliderStep);
    Slider->setRange(0, static_cast<int>(std::clamp(steps, 1.0, double{kMostSliderSteps})));
    // From -10 with step 0.5, a value of 2.6 lies at 25.2 and is shown at position 25. A value
    // outside the range rests at the nearer end, and a missing one counts as 0. The row's text
    // keeps its exact value, because showing_ stops SliderMoved.
    const double at = (meaning.Value.value_or(0) - *meaning.SliderFrom) / *meaning.SliderStep;
    Slider->setValue(
        static_cast<int>(std::clamp(std::round(at), 0.0, static_cast<double>(Slider->maximum()))));
  } else {
    // The play button has just been disabled, so the user could no longer stop a running play with
    // it.
    SetPlaying(false);
  }
  RangeLine->setVisible(meaning.Form == TGraphRowForm::Parametric ||
                        meaning.Form == TGraphRowForm::Polar);
  DomainLine->setVisible(domainShown_ || !entry.DomainFrom.empty() || !entry.DomainTo.empty());
  setToolTip(meaning.Name.empty() ? QString() : QString::fromStdString(meaning.Name));
}

bool TGraphRowWidget::eventFilter(QObject* watched, QEvent* event) {
  // Getting the focus is only reported; the event still goes on to the line edit, which needs it
  // to show its cursor.
  if (watched == Text && event->type() == QEvent::FocusIn && OnFocus) {
    InvokeHandler([this] { OnFocus(id_); });
  }
  if (watched != Text || event->type() != QEvent::KeyPress)
    return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const auto call = [this](const std::function<void(std::uint32_t)>& handler) {
    // The key counts as handled even when no handler is set, so the line edit never sees it.
    if (handler) InvokeHandler([this, &handler] { handler(id_); });
    return true;
  };
  // Enter on the number pad carries the keypad modifier and must work like the main one. With
  // Shift, Ctrl or Alt the key is left to the line edit.
  const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (plain) return call(OnEnter);
      break;
    case Qt::Key_Up:
      if (plain) return call(OnUp);
      break;
    case Qt::Key_Down:
      if (plain) return call(OnDown);
      break;
    case Qt::Key_Escape:
      return call(OnEscape);
    case Qt::Key_Backspace:
      // Backspace asks for the row's removal only once its text is empty; before that it deletes
      // characters as usual.
      if (plain && Text->text().isEmpty()) return call(OnRemoveEmpty);
      break;
    default:
      break;
  }
  return QFrame::eventFilter(watched, event);
}

// ---- the list

TGraphRowList::TGraphRowList(TGraphDocument& document, QWidget* parent)
    : QScrollArea(parent), document_(document), inside_(new QWidget(this)) {
  layout_ = new QVBoxLayout(inside_);
  layout_->setContentsMargins(4, 4, 4, 4);
  layout_->setSpacing(4);
  // The stretch takes up the spare height below the rows. It must stay the last item: Arrange
  // clears the layout down to it and inserts the rows before it.
  layout_->addStretch(1);
  setWidget(inside_);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
}

TGraphRowWidget* TGraphRowList::RowWidget(std::uint32_t id) const {
  const auto found = widgets_.find(id);
  return found != widgets_.end() ? found->second : nullptr;
}

// The remembered row may have been removed since, so it is checked against the document. The first
// row takes its place, and there is none only when the document has no rows.
std::optional<std::uint32_t> TGraphRowList::CurrentRow() const {
  if (current_ && document_.Row(*current_) != nullptr) return current_;
  if (document_.Rows().empty()) return std::nullopt;
  return document_.Rows().front().Id;
}

// Does nothing for an id without a widget. Otherwise the focus event passes through the row's
// eventFilter to OnFocus, which makes this the current row.
void TGraphRowList::Focus(std::uint32_t id) {
  if (TGraphRowWidget* row = RowWidget(id)) {
    row->Text->setFocus(Qt::OtherFocusReason);
    ensureWidgetVisible(row);
  }
}

// Every row must have its widget by now, as the lookup is not checked here; Show creates the
// absent ones before it calls this.
void TGraphRowList::Arrange() {
  // Each row in the document's order, and the focus through them in it.
  while (layout_->count() > 1) layout_->takeAt(0);
  QWidget* previous = nullptr;
  int at = 0;
  for (const TGraphRowEntry& row : document_.Rows()) {
    TGraphRowWidget* widget = RowWidget(row.Id);
    layout_->insertWidget(at++, widget);
    for (QWidget* next : std::initializer_list<QWidget*>{
             widget->Visible, widget->Color, widget->Text, widget->Menu, widget->SliderFrom,
             widget->Slider, widget->SliderTo, widget->SliderStep, widget->Play, widget->TFrom,
             widget->TTo, widget->DomainFrom, widget->DomainTo}) {
      // previous is carried over from row to row, so Tab goes from the last field of one row to
      // the checkbox of the next. Qt passes over the hidden fields.
      if (previous != nullptr) setTabOrder(previous, next);
      previous = next;
    }
  }
}

void TGraphRowList::Show(const TGraphMeaning& meaning) {
  const std::vector<TGraphRowEntry>& rows = document_.Rows();
  // Equal numbers and a widget for each row's id together mean the same set of rows; the order is
  // compared after that. When all agree, the layout and the tab order are left alone.
  bool arranged = rows.size() == widgets_.size();
  for (const TGraphRowEntry& row : rows) arranged = arranged && RowWidget(row.Id) != nullptr;
  if (arranged) {
    // The same rows: in the same order too?
    int at = 0;
    for (const TGraphRowEntry& row : rows) {
      arranged = arranged && layout_->itemAt(at++)->widget() == RowWidget(row.Id);
    }
  }
  if (!arranged) {
    for (auto it = widgets_.begin(); it != widgets_.end();) {
      if (document_.Row(it->first) == nullptr) {
        // Deleted later because the removal may come from this widget's own key handler, which is
        // still running. Hidden at once so that it does not stay on screen until then.
        it->second->deleteLater();
        it->second->hide();
        it = widgets_.erase(it);
      } else {
        ++it;
      }
    }
    for (const TGraphRowEntry& row : rows) {
      // Rows that stay keep their widget, and with it their cursor, focus and running play.
      if (RowWidget(row.Id) != nullptr) continue;
      auto* widget = new TGraphRowWidget(document_, row.Id, inside_);
      widget->OnFocus = [this](std::uint32_t id) {
        current_ = id;
        if (OnCurrentRow) OnCurrentRow(id);
      };
      widget->OnEnter = [this](std::uint32_t id) {
        // eventFilter has swallowed the key, so the line edit does not report the end of editing
        // for it; it is reported here, before the new row goes in.
        if (OnTypingEnded) OnTypingEnded(id);
        const auto index = document_.IndexOf(id);
        if (!index) return;
        const std::uint32_t added = document_.InsertRow(*index + 1);
        Focus(added);
      };
      widget->OnUp = [this](std::uint32_t id) {
        const auto index = document_.IndexOf(id);
        if (index && *index > 0) Focus(document_.Rows()[*index - 1].Id);
      };
      widget->OnDown = [this](std::uint32_t id) {
        const auto index = document_.IndexOf(id);
        if (index && *index + 1 < document_.Rows().size()) Focus(document_.Rows()[*index + 1].Id);
      };
      widget->OnEscape = [this](std::uint32_t) {
        document_.EndTyping();
        if (OnEscape) OnEscape();
      };
      widget->OnRemoveEmpty = [this](std::uint32_t id) {
        const auto index = document_.IndexOf(id);
        // The last remaining row is never removed this way, which also makes sure that a neighbour
        // exists to take the focus.
        if (!index || document_.Rows().size() == 1) return;
        // The neighbour's id is read before the removal shifts the indexes: the row above, or for
        // the top row the one at index 1.
        const std::uint32_t before = document_.Rows()[*index > 0 ? *index - 1 : 1].Id;
        document_.RemoveRow(id);
        Focus(before);
      };
      widget->OnTypingEnded = [this](std::uint32_t id) {
        if (OnTypingEnded) OnTypingEnded(id);
      };
      widgets_[row.Id] = widget;
    }
    Arrange();
  }
  // Stops at the shorter of the two lists, so a row without a meaning yet keeps what it showed
  // before.
  for (std::size_t i = 0; i < rows.size() && i < meaning.Rows.size(); ++i) {
    RowWidget(rows[i].Id)->Show(rows[i], meaning.Rows[i]);
  }
}
