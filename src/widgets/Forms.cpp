#include "Forms.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <limits>
#include <utility>

#include "FaultGuard.h"

namespace {

// The forms that take the shared actions, and those actions. Both lists drop
// their entries as the objects are destroyed.
std::vector<QPointer<TForm>>& SharingForms() {
  static std::vector<QPointer<TForm>> forms;
  return forms;
}
std::vector<QPointer<QAction>>& SharedActions() {
  static std::vector<QPointer<QAction>> actions;
  return actions;
}
template <class T>
void DropDestroyed(std::vector<QPointer<T>>& list) {
  std::erase_if(list, [](const QPointer<T>& entry) { return entry.isNull(); });
}

// Qt's default cuts a line edit's text at 32767 characters without a word;
// a text is only ever refused by what reads it.
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

// A text the program will not use as typed.
const QColor kWarningTint(255, 226, 190);

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Every undo and redo key belongs to the text box that has the focus, so
// that none of them reaches the window's Undo and Redo (which take back a
// whole Draw). Qt's line edit takes only the platform's own keys: on X11
// Ctrl+Y is not among them.
enum class TUndoKey { None, Undo, Redo };

TUndoKey UndoKeyOf(const QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
    return TUndoKey::None;
  }
  const auto* key = static_cast<const QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() == Qt::Key_Z && modifiers == Qt::ControlModifier) return TUndoKey::Undo;
  if ((key->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
      (key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier)) {
    return TUndoKey::Redo;
  }
  return TUndoKey::None;
}

// Handles an undo or redo key for edit: the shortcut is claimed, the key
// press undoes or redoes the typing. False for any other event.
bool TakeUndoKey(QLineEdit* edit, QEvent* event) {
  const TUndoKey key = UndoKeyOf(event);
  if (key == TUndoKey::None) return false;
  if (event->type() == QEvent::KeyPress) {
    if (key == TUndoKey::Undo) {
      edit->undo();
    } else {
      edit->redo();
    }
  }
  event->accept();
  return true;
}

// Ctrl+K, the window's Analysis, is also a line edit's own "delete to the
// end of the line" on X11: the window's key wins, and the text stays as
// typed.
bool YieldWindowKey(QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
    return false;
  }
  if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::DeleteEndOfLine)) return false;
  // Not claimed as the box's own, so the window's shortcut takes it; a
  // press that no shortcut took changes nothing either.
  event->ignore();
  return true;
}

}  // namespace

QString ShownText(const std::string& text) {
  if (text.size() <= kLongTextBytes) return Q(text);
  // A beginning that no multi-byte character straddles, and the count of
  // characters (the bytes that begin one).
  constexpr std::size_t kShownBytes = 200;
  std::size_t cut = kShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return QCoreApplication::translate("TEdit", "%1\u2026 (%2 characters)")
      .arg(QString::fromUtf8(text.data(), static_cast<qsizetype>(cut)))
      .arg(characters);
}

void TLongText::Set(QLineEdit& edit, const std::string& text) {
  replaced_.reset();
  if (text.size() <= kLongTextBytes) {
    whole_.reset();
    edit.setReadOnly(false);
    edit.setText(Q(text));
    return;
  }
  whole_ = text;  // before the edit's signals, whose handlers read Get()
  edit.setReadOnly(true);
  edit.setText(ShownText(text));
}

std::string TLongText::Get(const QLineEdit& edit) const {
  return whole_ ? *whole_ : edit.text().toStdString();
}

void TLongText::Replaced(QLineEdit& edit) {
  if (!whole_) return;
  replaced_ = std::move(*whole_);
  whole_.reset();
  edit.setReadOnly(false);
}

bool TLongText::Filter(QLineEdit& edit, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!whole_) {
    // Ctrl+Z once the box has nothing of its own left to undo.
    if (replaced_ && UndoKeyOf(event) == TUndoKey::Undo && !edit.isUndoAvailable()) {
      const std::string back = std::move(*replaced_);
      Set(edit, back);
      return true;
    }
    return false;
  }
  if (key->matches(QKeySequence::Copy)) {
    QGuiApplication::clipboard()->setText(Q(*whole_));
    return true;
  }
  const bool edits = key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
                     key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                     (!key->text().isEmpty() && key->text().front().isPrint() &&
                      (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0);
  if (!edits) return false;
  if (key->matches(QKeySequence::Cut)) QGuiApplication::clipboard()->setText(Q(*whole_));
  // Replaced whole, as if all were selected; the key then does its part.
  Replaced(edit);
  edit.setText(QString());
  return key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
         key->matches(QKeySequence::Cut);
}

QString TLongText::Note() const {
  if (!whole_) return {};
  return QCoreApplication::translate(
      "TEdit",
      "A long text, shown by its beginning: Draw and sessions read it whole. Typing, Delete or "
      "Paste replaces it whole; Ctrl+Z brings it back; Ctrl+C copies it whole.");
}

void CloseOnEscape(QWidget& window) {
  // A shortcut, not an action: it belongs to no menu, and every tool window
  // has its own.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, &window, [&window] { window.close(); });
}

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/graph2d/graph2d.svg")); }

void ShareAction(QAction* action) {
  DropDestroyed(SharedActions());
  DropDestroyed(SharingForms());
  SharedActions().emplace_back(action);
  for (const QPointer<TForm>& form : SharingForms()) form->addAction(action);
}

QFont StoredFont(int height, const char* family) {
  QFont font(QString::fromLatin1(family));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(height < 0 ? -height : height);
  return font;
}

// ---------------------------------------------------------------- TForm

TForm::TForm() : QWidget(nullptr) {
  setFont(StoredFont(-10));
  SetColor(color_);
  setWindowIcon(ProgramIcon());
}

void TForm::JoinSharedActions() {
  DropDestroyed(SharedActions());
  DropDestroyed(SharingForms());
  SharingForms().emplace_back(this);
  for (const QPointer<QAction>& action : SharedActions()) addAction(action);
}

void TForm::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

std::string TForm::Caption() const { return windowTitle().toStdString(); }

void TForm::SetVisible(bool visible) {
  if (visible) {
    show();
  } else {
    hide();
  }
}

void TForm::SetLeft(int left) { move(left, y()); }

void TForm::SetTop(int top) { move(x(), top); }

int TForm::Left() const { return x(); }

int TForm::Top() const { return y(); }

void TForm::SetColor(TColor color) {
  color_ = color;
  QPalette shade = palette();
  shade.setColor(QPalette::Window, ToQColor(color));
  setPalette(shade);
  setAutoFillBackground(true);
}

void TForm::SetClientSize(int width, int height) { resize(width, height); }

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();  // a top-level widget that accepts is hidden
  if (OnClose) OnClose();
}

// ---------------------------------------------------------------- controls

TButton::TButton(QWidget* parent, const char* caption)
    : QPushButton(QString::fromUtf8(caption), parent) {
  connect(this, &QPushButton::clicked, this, [this] { InvokeHandler(OnClick); });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  // Qt presses a focused button with Enter only inside a dialog; the panel
  // is a window, and its buttons answer Enter as any desktop button does.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TEdit::TEdit(QWidget* parent, const char* text) : QLineEdit(QString::fromUtf8(text), parent) {
  setMaxLength(kNoLengthLimit);
}

void TEdit::SetText(const std::string& value) {
  long_.Set(*this, value);
  ShowToolTip();
}

bool TEdit::event(QEvent* event) {
  const bool held = long_.Holds();
  const bool used = long_.Filter(*this, event);
  if (held != long_.Holds()) ShowToolTip();
  if (used || TakeUndoKey(this, event) || YieldWindowKey(event)) return true;
  return QLineEdit::event(event);
}

void TEdit::SetDescription(const std::string& description) {
  description_ = description;
  ShowToolTip();
}

void TEdit::SetWarning(const std::string& warning) {
  if (warning == warning_) return;
  warning_ = warning;
  QPalette shade = palette();
  shade.setColor(QPalette::Base,
                 warning_.empty() ? QPalette().color(QPalette::Base) : kWarningTint);
  setPalette(shade);
  ShowToolTip();
}

void TEdit::ShowToolTip() {
  QString tip = Q(warning_.empty() ? description_ : warning_ + "\n\n" + description_);
  if (long_.Holds()) tip = long_.Note() + QStringLiteral("\n\n") + tip;
  setToolTip(tip);
}

TComboBox::TComboBox(QWidget* parent, const std::vector<const char*>& items) : QComboBox(parent) {
  setEditable(true);
  lineEdit()->setMaxLength(kNoLengthLimit);
  // A typed text stays in the box as typed; it is not added to the list.
  setInsertPolicy(QComboBox::NoInsert);
  // Qt completes an editable box inline from its list: "sin(" would show,
  // and be read by Draw, as "sin(x)". What Draw reads is what was typed;
  // the list stays one click away.
  setCompleter(nullptr);
  // Qt's default also gives the focus to a box the wheel turns over, which
  // then takes the wheel's turns away from the window under the pointer.
  setFocusPolicy(Qt::StrongFocus);
  for (const char* item : items) addItem(QString::fromUtf8(item));
  setCurrentIndex(items.empty() ? -1 : 0);
  connect(this, &QComboBox::editTextChanged, this, [this] { ShowToolTip(); });
  connect(this, &QComboBox::activated, this, [this] { MakePickUndoable(); });
  ShowToolTip();
}

void TComboBox::SetDescription(const std::string& description) {
  description_ = description;
  ShowToolTip();
}

void TComboBox::SetText(const std::string& value) {
  long_.Set(*lineEdit(), value);
  ShowToolTip();
}

void TComboBox::ShowToolTip() {
  QString text = currentText();
  if (long_.Holds()) text += QStringLiteral("\n\n") + long_.Note();
  setToolTip(description_.empty() ? text : text + QStringLiteral("\n\n") + Q(description_));
}

void TComboBox::showPopup() {
  QAbstractItemView* list = view();
  int widest = list->sizeHintForColumn(0);
  widest += 2 * list->frameWidth();
  if (count() > maxVisibleItems()) widest += list->verticalScrollBar()->sizeHint().width();
  list->setMinimumWidth(widest);
  textBeforePick_ = currentText();
  QComboBox::showPopup();
}

bool TComboBox::event(QEvent* event) {
  // Events come before the box is made editable too, without a line edit.
  const bool held = long_.Holds();
  const bool used = lineEdit() != nullptr && long_.Filter(*lineEdit(), event);
  if (held != long_.Holds()) ShowToolTip();
  if (used || TakeUndoKey(lineEdit(), event) || YieldWindowKey(event)) return true;
  // A wheel turn or a key (Up, Down, Page Up...) may pick an item while it
  // is handled; what it does to the text otherwise is typing.
  if (event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress) {
    textBeforePick_ = currentText();
    const bool handled = QComboBox::event(event);
    textBeforePick_.reset();
    return handled;
  }
  return QComboBox::event(event);
}

void TComboBox::wheelEvent(QWheelEvent* event) {
  // Rolling over a box on the way to somewhere else must not replace its
  // text: without the focus the turn goes on to the window.
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

void TComboBox::MakePickUndoable() {
  // Qt puts a picked item into the line edit with setText, which also wipes
  // the edit's undo history: the text typed before would be lost for good.
  // The pick is made again as an edit of the earlier text instead, which
  // Ctrl+Z takes back.
  const std::optional<QString> before = std::exchange(textBeforePick_, std::nullopt);
  QLineEdit* edit = lineEdit();
  if (long_.Holds()) {
    // What the box showed was only the long text's beginning: Ctrl+Z brings
    // the whole back instead.
    long_.Replaced(*edit);
    ShowToolTip();
    return;
  }
  const QString picked = edit->text();
  if (!before || *before == picked) return;
  const QSignalBlocker quiet(this);  // the box's text ends as it is now
  edit->setText(*before);
  edit->selectAll();
  edit->insert(picked);
}

TCheckBox::TCheckBox(QWidget* parent, const char* caption, bool checked)
    : QCheckBox(QString::fromUtf8(caption), parent) {
  setChecked(checked);
}

TStaticText::TStaticText(QWidget* parent, const char* caption)
    : QLabel(QString::fromUtf8(caption), parent) {
  setFocusPolicy(Qt::NoFocus);
}

TPanel::TPanel(QWidget* parent) : QWidget(parent) {}

void FitCaption(QWidget* control, const QString& caption) {
  QFont font = control->font();
  // A check box spends part of its width on the box itself.
  const int room =
      qobject_cast<QCheckBox*>(control) != nullptr ? control->width() - 22 : control->width();
  while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(caption) > room) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  control->setFont(font);
}

void Place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(left, top, width, height);
}

void SetTabOrder(const std::vector<QWidget*>& order) {
  for (std::size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }
}
