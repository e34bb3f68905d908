#pragma once
// Forms and the controls placed on them: thin wrappers over Qt widgets with
// the few properties the program uses. Positions and sizes are pixels; a
// control's position is relative to its parent's client area.
//
// "Stored" (as stored, the stored width, StoredFont, StoredVisible) means the
// form's design-time layout: the positions, sizes, captions, fonts and
// defaults each form was designed with, which its constructor lays out.

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Color.h"
#include "Dialogs.h"

class QAction;

/// A font as stored with a form: a negative height is the character height
/// in pixels without the internal leading. "MS Sans Serif" is asked for and
/// font matching falls back to the system's sans-serif face.
QFont StoredFont(int height, const char* family = "MS Sans Serif");

/// A top-level window. Left and Top place the outer frame; the client area
/// is sized with SetClientSize. Closing the application's main window ends
/// the message loop; closing any other form only hides it.
class TForm : public QWidget {
 public:
  TForm();

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetVisible(bool visible);
  bool Visible() const { return isVisible(); }
  void SetLeft(int left);
  void SetTop(int top);
  /// Position of the outer frame on the screen.
  int Left() const;
  int Top() const;
  /// The form's colour value (read by the plot for its font colour).
  TColor Color() const { return color_; }
  /// Sets the colour value and the background it paints.
  void SetColor(TColor color);
  /// Sets the size of the client area in pixels.
  void SetClientSize(int width, int height);
  /// Whether the form shows itself at the end of its creation.
  bool StoredVisible = true;

  /// Runs once when the application has built the form (through the fault
  /// guard).
  std::function<void()> OnCreate;
  /// Runs when the form has been closed (and hidden): the application
  /// object ends the message loop when its main window closes.
  std::function<void()> OnClose;

  /// Makes this form one of the program's main windows: every action given
  /// to ShareAction is added to it, now and whenever one is shared later, so
  /// that the action's shortcut works while this form is active.
  void JoinSharedActions();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TColor color_ = 0xF0F0F0;  // the button face of a dialog-like window
};

/// The program's icon, for every window.
QIcon ProgramIcon();

/// Escape closes the window (a tool window: Curves, Parameters, a table,
/// Help), as it closes a dialog. A key the window's focused control takes
/// for itself (an open list, an edit being made) still goes there first.
void CloseOnEscape(QWidget& window);

/// Adds action to every form that has joined the shared actions (see
/// TForm::JoinSharedActions), now and later: its shortcut then works in
/// whichever of those windows is active, while a text box that takes the
/// same keys (Ctrl+C in an edit box) keeps them. The action's owner decides
/// its lifetime; a destroyed action leaves every form.
void ShareAction(QAction* action);

/// Texts longer than this (bytes of UTF-8) are shown by their beginning
/// only, with their length (ShownText), while the program keeps and reads
/// them whole: Qt lays out the whole text it shows, some 35 bytes a
/// character, so a text of megabytes would cost gigabytes.
inline constexpr std::size_t kLongTextBytes = 100'000;

/// A text as a window shows it: whole up to kLongTextBytes, else its
/// beginning and "… (N characters)".
QString ShownText(const std::string& text);

/// What a text box does with a text over kLongTextBytes: the line edit
/// shows ShownText, read-only, and the whole text stays here, for Text().
/// An edit of it (a typed character, Backspace, Delete, Paste) replaces it
/// whole, as if all were selected; Ctrl+Z, once the box has nothing of its
/// own to undo, brings it back; Ctrl+C copies it whole.
class TLongText {
 public:
  /// Puts text into edit, whole or shown by its beginning.
  void Set(QLineEdit& edit, const std::string& text);
  /// The box's text: the whole long one, or the edit's own.
  std::string Get(const QLineEdit& edit) const;
  /// Whether a long text is held.
  bool Holds() const { return whole_.has_value(); }
  /// Handles the keys that concern a long text (before the line edit sees
  /// them); returns true when the event is used up.
  bool Filter(QLineEdit& edit, QEvent* event);
  /// The text was replaced from outside (an item picked): a long text it
  /// replaced is kept for Ctrl+Z.
  void Replaced(QLineEdit& edit);
  /// What the tooltip adds about a long text; empty otherwise.
  QString Note() const;

 private:
  std::optional<std::string> whole_;
  std::optional<std::string> replaced_;  // for Ctrl+Z
};

/// A push button; OnClick runs through the fault guard. With the focus,
/// Space, Enter and keypad Enter press it.
class TButton : public QPushButton {
 public:
  TButton(QWidget* parent, const char* caption);
  std::function<void()> OnClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

/// A one-line edit box; its text is UTF-8, of any length (one over
/// kLongTextBytes is shown by its beginning: TLongText).
class TEdit : public QLineEdit {
 public:
  TEdit(QWidget* parent, const char* text);
  std::string Text() const { return long_.Get(*this); }
  void SetText(const std::string& value);
  /// Sets the tooltip that says what the box is for.
  void SetDescription(const std::string& description);
  /// Flags the text: an empty warning shows the box as usual; any other
  /// tints its background and puts the warning in front of the description
  /// in its tooltip.
  void SetWarning(const std::string& warning);
  /// The warning in force (empty: none).
  const std::string& Warning() const { return warning_; }

 protected:
  /// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z undo and redo the typing, never the
  /// window's last step.
  bool event(QEvent* event) override;

 private:
  void ShowToolTip();
  std::string description_;
  std::string warning_;
  TLongText long_;
};

/// An editable combo box with a drop-down list; picking an item puts its
/// text into the box, as an edit that Ctrl+Z takes back. The text is of any
/// length (one over kLongTextBytes is shown by its beginning: TLongText);
/// the tooltip shows it as the box does, the open list shows every item
/// whole, and the wheel only turns through the items while the box has the
/// focus.
class TComboBox : public QComboBox {
 public:
  TComboBox(QWidget* parent, const std::vector<const char*>& items);
  std::string Text() const { return long_.Get(*lineEdit()); }
  void SetText(const std::string& value);
  /// Sets what the tooltip says above the box's whole text.
  void SetDescription(const std::string& description);
  /// Widens the list to show every item whole; done on each opening.
  void showPopup() override;

 protected:
  bool event(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void ShowToolTip();
  void MakePickUndoable();
  std::string description_;
  // The text before a wheel turn, a key or the list may pick an item.
  std::optional<QString> textBeforePick_;
  TLongText long_;
};

/// A check box: Space toggles it, Enter does not.
class TCheckBox : public QCheckBox {
 public:
  TCheckBox(QWidget* parent, const char* caption, bool checked);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }
};

/// A static text: never takes the focus.
class TStaticText : public QLabel {
 public:
  TStaticText(QWidget* parent, const char* caption);
};

/// A panel: a plain container for other controls.
class TPanel : public QWidget {
 public:
  explicit TPanel(QWidget* parent);
  void SetWidth(int width) { resize(width, height()); }
  void SetHeight(int height) { resize(width(), height); }
};

/// The colour dialog: Execute opens it with Color preselected; after a
/// confirmation Color holds the chosen colour (0 .. 0xFFFFFF), after Cancel
/// it is unchanged. Goes through the replaceable dialog service.
class TColorDialog {
 public:
  TColor Color = 0;
  bool Execute() { return Dialogs().ExecuteColorDialog(Color); }
};

/// Makes a caption fit its control's stored width: the stored layout was
/// made for a narrower face than the fallback the system may pick, so the
/// font is made smaller, a pixel at a time, until the text fits.
void FitCaption(QWidget* control, const QString& caption);

/// Places a control at (left, top) with the given size, in its parent's
/// client coordinates.
void Place(QWidget* control, int left, int top, int width, int height);

/// Makes Tab visit the controls in the order given.
void SetTabOrder(const std::vector<QWidget*>& order);
