/*
 * Wraps Qt widgets as forms and controls with fixed pixel geometry. A form sets its font and
 * background when constructed, and closing the one that Application holds as its main form also
 * ends the program. Button clicks reach their handlers through InvokeHandler. FitCaption measures
 * against the control's current width, so Place has to come before it.
 */
#include "Forms.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPalette>

#include "Application.h"
#include "FaultGuard.h"

// The sign of height is dropped: -10 and 10 both give a 10-pixel font.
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

// The size excludes the window frame, while Left and Top, taken from x() and y(), include it on a
// top-level window.
void TForm::SetClientSize(int width, int height) { resize(width, height); }

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();  // a top-level widget that accepts is hidden
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  }
}

// ---------------------------------------------------------------- controls

TButton::TButton(QWidget* parent, const char* caption)
    : QPushButton(QString::fromUtf8(caption), parent) {
  // OnClick is read at each click, so it can be assigned or replaced after construction.
  connect(this, &QPushButton::clicked, this, [this] { InvokeHandler(OnClick); });
}

TEdit::TEdit(QWidget* parent, const char* text) : QLineEdit(QString::fromUtf8(text), parent) {}

TComboBox::TComboBox(QWidget* parent, const std::vector<const char*>& items) : QComboBox(parent) {
  setEditable(true);
  // A typed text stays in the box as typed; it is not added to the list.
  setInsertPolicy(QComboBox::NoInsert);
  for (const char* item : items) addItem(QString::fromUtf8(item));
  setCurrentIndex(items.empty() ? -1 : 0);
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
  const int room = qobject_cast<QCheckBox*>(control) != nullptr ? control->width() - 22
                                                                 : control->width();
  // Shrinks one pixel at a time and stops at 6, where a long caption may still overflow. A check
  // box 100 wide leaves 78 for its text. The font never grows back, and one sized in points
  // reports -1 here and stays unchanged.
  while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(caption) > room) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  control->setFont(font);
}

void Place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(left, top, width, height);
}

// Links neighbours pairwise: a, b, c becomes a to b, then b to c. A list of fewer than two changes
// nothing.
void SetTabOrder(const std::vector<QWidget*>& order) {
  for (std::size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }
}
