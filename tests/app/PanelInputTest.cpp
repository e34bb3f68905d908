// What the control panel does with the keyboard, the mouse wheel and long
// texts: input is never cut or replaced behind the user's back, buttons
// answer Enter, the plot window's shortcuts work from the panel, and every
// control says what it is for.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "AppFixture.h"
#include "DrawData.h"
#include "NumberHint.h"
#include "NumberText.h"
#include "ValueTable.h"

namespace {

// Drives the panel with sent key and wheel events instead of calling its handlers, so that focus,
// shortcuts and event filters take part as they do for a user.
class PanelInput : public AppFixture {
 protected:
  // Makes the panel the active window and gives widget the focus, as a
  // click would.
  static void Focus(QWidget* widget) {
    // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
    // recorded.
    Control_Panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Control_Panel));
    // The reason matters to Qt: a line edit entered by Tab selects its whole text, one entered by
    // the mouse does not.
    widget->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(widget->hasFocus());
  }
  // One notch of the wheel towards the user (the next item of a list).
  static void WheelDown(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // Qt counts the wheel in eighths of a degree, so 120 is the usual notch of 15 degrees, and a
    // negative y turns it towards the user.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event is delivered before sendEvent returns, so the caller can check the result at once.
    QApplication::sendEvent(widget, &wheel);
  }
  static void TypeInto(TComboBox* box, const char* text) {
    // With everything selected the first key replaces the old text. The rest arrives key by key,
    // which gives any completion the chance to interfere that it has with a user.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
  }
};

// ------------------------------------------------------------ long texts

TEST_F(PanelInput, LongTextsReachTheDrawWhole) {
  // Qt's line edits keep 32767 characters unless told otherwise; these
  // texts only mean what they say when read to their last character.
  const std::string expression = "x+" + std::string(39'997, '0') + "5";
  // The digit that counts is the last one: whole, the texts mean x+5 and -2, but cut after 32767
  // characters they would end in zeros and mean x+0 and 0.
  const std::string xFrom = "-" + std::string(99'998, '0') + "2";
  ASSERT_EQ(expression.size(), 40'000u);
  ASSERT_EQ(xFrom.size(), 100'000u);
  TControl_Panel& panel = *Control_Panel;
  panel.ExpressionBox->SetText(expression);
  panel.XFromEdit->SetText(xFrom);
  // Two segments make three samples, the first of them at x from, which is where the y value is
  // checked.
  panel.SegmentsEdit->SetText("2");
  panel.DrawButton->click();
  EXPECT_EQ(ExpressionText, expression);
  EXPECT_EQ(panel.XFromEdit->Text(), xFrom);
  EXPECT_EQ(Draw2D->XMin, -2.0);
  ASSERT_EQ(panel.PointCount, 3);
  EXPECT_EQ(Draw2D->Points[0].Y, 3.0) << "y = x + 5 at x = -2";
  EXPECT_TRUE(dialogs.errors.empty());

  // Typed (pasted) rather than set: the same.
  panel.YToEdit->clear();
  // insert works at the cursor and obeys the line edit's length limit, so a limit that is too
  // small would show here as a shortened text.
  panel.YToEdit->insert(QString::fromStdString(xFrom));
  EXPECT_EQ(panel.YToEdit->Text(), xFrom);
}

// A text of megabytes stays whole for the Draw while its box shows only its
// beginning (Qt would lay out all of it, some 35 bytes a character): as a
// whole it is replaced by typing, brought back by Ctrl+Z, copied by Ctrl+C.
TEST_F(PanelInput, ATextOfMegabytesIsShownByItsBeginningAndKeptWhole) {
  // 2 + 2000000 + 1 characters, the 2000003 that the shortened display must name at its end.
  const std::string expression = "x+" + std::string(2'000'000, '0') + "5";
  TComboBox* box = Control_Panel->ExpressionBox;
  box->SetText(expression);
  // Text gives back the whole expression, while lineEdit()->text() on the next lines is just what
  // is shown. Code that needs the value must ask the box and not its line edit.
  EXPECT_EQ(box->Text(), expression);
  EXPECT_LT(box->lineEdit()->text().size(), 300);
  EXPECT_TRUE(box->lineEdit()->text().endsWith(QStringLiteral("(2000003 characters)")));
  Control_Panel->SegmentsEdit->SetText("2");
  Control_Panel->DrawButton->click();
  EXPECT_EQ(ExpressionText, expression);

  Focus(box);
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  // The size tells the whole text from the shown beginning, which has fewer than 300 characters.
  EXPECT_EQ(QGuiApplication::clipboard()->text().size(), 2'000'003);
  QTest::keyClicks(box, "x");
  EXPECT_EQ(box->Text(), "x") << "replaced whole";
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->Text(), expression) << "the typing undone, then the text back";

  TEdit* edit = Control_Panel->XFromEdit;
  edit->SetText(expression);
  Focus(edit);
  // One Backspace takes the whole text away, and a single Ctrl+Z brings it back, since nothing was
  // typed in between as there was in the expression box.
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), "");
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), expression);
}

// ------------------------------------------------- the expression box

TEST_F(PanelInput, WheelOverTheUnfocusedExpressionBoxKeepsItsText) {
  TComboBox* box = Control_Panel->ExpressionBox;
  box->SetText("x^3/10");
  // Any other control would do; the point is that the expression box does not have the focus when
  // the wheel turns.
  Focus(Control_Panel->SegmentsEdit);
  // The wheel goes to the widget under the pointer, and over an editable combo box that can be the
  // box or the line edit inside it, so both are tried.
  for (QWidget* target : {static_cast<QWidget*>(box), static_cast<QWidget*>(box->lineEdit())}) {
    WheelDown(target);
    EXPECT_EQ(box->Text(), "x^3/10");
    EXPECT_EQ(box->currentIndex(), 0);
  }
  EXPECT_TRUE(Control_Panel->SegmentsEdit->hasFocus()) << "the wheel does not take the focus";
  // WheelFocus is a set of bits that includes those of StrongFocus, so the masked value is
  // compared with the whole set; a test for non-zero would also reject a box that takes the focus
  // by click and Tab.
  EXPECT_NE(box->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
}

TEST_F(PanelInput, PickingAnItemWithTheFocusCanBeUndone) {
  const struct {
    const char* name;
    std::function<void(TComboBox*)> pick;
  } cases[] = {
      {"wheel", [](TComboBox* box) { WheelDown(box); }},
      {"Down key", [](TComboBox* box) { QTest::keyClick(box, Qt::Key_Down); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TComboBox* box = Control_Panel->ExpressionBox;
    // Both cases have to start from item 0, because picking moves on from the current index,
    // whatever text has been typed: from 0 to 1.
    box->setCurrentIndex(0);
    Focus(box);
    TypeInto(box, "x^3/10");
    ASSERT_EQ(box->Text(), "x^3/10");
    c.pick(box);
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(box->Text(), "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))");
    // Qt's own setText empties a line edit's undo history, so this holds only while a picked item
    // enters the box as an edit that can be undone.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), "x^3/10");
    // The redo must bring back the item's text, so the undo before it may not have thrown the pick
    // away.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->Text(), "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))") << "and redone";
  }
}

TEST_F(PanelInput, AClosedPanelComesBackFromThePlotWindow) {
  // The action is looked up by its text among those of the plot window, which stays visible when
  // the panel is closed.
  QAction* show = nullptr;
  for (QAction* action : Draw2D->actions()) {
    if (action->text() == QStringLiteral("Show Control Panel")) show = action;
  }
  ASSERT_NE(show, nullptr) << "in the plot window's menu";
  EXPECT_EQ(show->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  Control_Panel->close();  // its close box only hides it
  ASSERT_FALSE(Control_Panel->isVisible());
  EXPECT_TRUE(Draw2D->isVisible());
  show->trigger();
  EXPECT_TRUE(Control_Panel->isVisible());
  // 800 segments, the default, make 801 samples.
  Control_Panel->DrawButton->click();
  EXPECT_EQ(Control_Panel->PointCount, 801) << "and Draws go on";
}

TEST_F(PanelInput, TheTypedBeginningOfAnItemIsDrawnAsTyped) {
  // "sin(" begins the list's "sin(x)": Draw must read the unfinished text
  // and say what the engine says about it, whether pressed or Entered.
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "Draw button");
    TComboBox* box = Control_Panel->ExpressionBox;
    Focus(box);
    TypeInto(box, "sin(");
    EXPECT_EQ(box->Text(), "sin(");
    // Emptied in each pass so that the count of one below belongs to this Draw.
    dialogs.errors.clear();
    if (enter) {
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      Control_Panel->DrawButton->click();
    }
    // ExpressionText is what Draw took over. Comparing it shows that the text was not completed on
    // the way, which the box's own text alone would not prove.
    EXPECT_EQ(ExpressionText, "sin(");
    EXPECT_EQ(Control_Panel->Page().LastOutcome.Kind, TDrawOutcome::TKind::Message);
    EXPECT_EQ(dialogs.errors.size(), 1u);
  }
}

TEST_F(PanelInput, OpenListShowsEveryItemWhole) {
  TComboBox* box = Control_Panel->ExpressionBox;
  box->showPopup();
  QAbstractItemView* list = box->view();
  // Measured with the list's own font, which need not be that of the box.
  const QFontMetrics metrics(list->font());
  for (int i = 0; i < box->count(); ++i) {
    // The viewport is the area left for the items once the frame and a scroll bar are taken off,
    // so it is the width that decides whether a text is cut.
    EXPECT_GE(list->viewport()->width(), metrics.horizontalAdvance(box->itemText(i)))
        << box->itemText(i).toStdString();
  }
  EXPECT_GT(list->viewport()->width(), box->width()) << "wider than the box itself";
  box->hidePopup();
}

TEST_F(PanelInput, ExpressionTooltipHoldsTheWholeText) {
  TComboBox* box = Control_Panel->ExpressionBox;
  for (int i : {1, 2}) {
    box->setCurrentIndex(i);
    EXPECT_TRUE(box->toolTip().contains(box->itemText(i))) << i;
  }
  const std::string typed = "sin(x)*" + std::string(50'000, '1');
  box->SetText(typed);
  // The text must stand at the start and in full, all 50007 characters; what the tooltip adds may
  // follow it.
  EXPECT_TRUE(box->toolTip().startsWith(QString::fromStdString(typed)));
}

// ------------------------------------------------------------ the keyboard

TEST_F(PanelInput, EnterPressesTheFocusedButton) {
  const struct {
    const char* name;
    // A pointer to member, not to a button: the panel is made anew for each press, so the button
    // can only be looked up once the new panel exists.
    TButton* TControl_Panel::*button;
    // The recorder and the application are passed in because each press has its own; the fixture's
    // would show nothing of it.
    std::function<bool(const TRecordingDialogs&, const TApplication&)> pressed;
  } cases[] = {
      {"Draw", &TControl_Panel::DrawButton,
       [](const TRecordingDialogs&, const TApplication&) { return Control_Panel->PointCount > 0; }},
      {"Clear", &TControl_Panel::ClearButton,
       [](const TRecordingDialogs&, const TApplication&) { return InkCount() == 0; }},
      {"Curve Color", &TControl_Panel::CurveColorButton,
       [](const TRecordingDialogs& d, const TApplication&) { return d.colorsOffered.size() == 1; }},
      {"Exit", &TControl_Panel::ExitButton,
       [](const TRecordingDialogs&, const TApplication& a) { return a.Terminated(); }},
  };
  for (const auto& c : cases) {
    // Qt has two codes for the two keys: Key_Return for the main one, and Key_Enter, sent with the
    // keypad modifier, for the one on the number pad.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                         std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
      SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Enter ? ", keypad Enter" : ", Enter"));
      // A fresh panel for each press: Exit ends the program.
      TRecordingDialogs recorder;
      TApplication application("graph2d");
      application.CreateForm(Control_Panel);
      // Puts something on the plane first. On an empty plane the check for Clear, an ink count of
      // 0, would hold without any press.
      Draw2D->FillPlane(1, 2, 3);
      TButton* button = Control_Panel->*c.button;
      Focus(button);
      QTest::keyClick(button, key, modifiers);
      EXPECT_TRUE(c.pressed(recorder, application));
      // The forms go while the application and the recorder of this pass still exist, and before
      // the next pass creates a new panel.
      application.DestroyForms();
    }
  }
}

TEST_F(PanelInput, ShowAxesAnswersSpaceNotEnter) {
  TCheckBox* box = Control_Panel->ShowAxesBox;
  Focus(box);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(box, key);
    // The box starts ticked, so an Enter that toggled it would show after the first of the two
    // keys.
    EXPECT_TRUE(box->Checked());
  }
  EXPECT_EQ(Control_Panel->PointCount, 0) << "no Draw either";
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_FALSE(box->Checked());
}

TEST_F(PanelInput, PlotWindowShortcutsWorkFromThePanel) {
  TControl_Panel& panel = *Control_Panel;
  panel.DrawButton->click();  // something on the plane

  Focus(panel.DrawButton);
  // Emptied first, so that an image found afterwards can only come from this key press.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(panel.DrawButton, Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QGuiApplication::clipboard()->image();
  // Fatal, because the loop below reads 500 by 500 pixels from the copy.
  ASSERT_EQ(copied.size(), QSize(500, 500));
  int differing = 0;
  // Each pixel is compared with the plane itself, so a copy of the window with its menu bar or of
  // a scaled picture would not pass.
  for (int r = 0; r < 500; ++r)
    for (int c = 0; c < 500; ++c) differing += FromQColor(copied.pixelColor(c, r)) != At(c, r);
  EXPECT_EQ(differing, 0) << "the plane";

  // The keys that no text box takes work from anywhere in the panel: each
  // is pressed on a button and in both kinds of text box.
  TValueTableWindow& table = *ValueTableOf(*Draw2D);
  // The recorded lists keep growing through the loops, so each case notes the length before the
  // key and then expects exactly one more; a key answered twice fails as well. The variable has to
  // outlive the lambdas that hold a reference to it.
  std::size_t asked = 0;  // names Save Image asked for before the key
  const struct {
    const char* name;
    Qt::Key key;
    std::function<void()> before;
    std::function<bool()> done;
  } shortcuts[] = {
      {"Ctrl+S, Save Image", Qt::Key_S,
       [this, &asked] {
         asked = dialogs.namesOffered.size();
         // A reply without a value means that no file name is given, so the key has to bring up
         // the question but nothing is saved.
         dialogs.saveReplies = {std::nullopt};
       },
       [this, &asked] { return dialogs.namesOffered.size() == asked + 1; }},
      {"Ctrl+P, Print", Qt::Key_P,
       [this, &asked] {
         asked = dialogs.scalesOffered.size();
         dialogs.printReplies = {std::nullopt};
       },
       [this, &asked] { return dialogs.scalesOffered.size() == asked + 1; }},
      {"Ctrl+T, Table of Values", Qt::Key_T, [&table] { table.hide(); },
       [&table] { return table.isVisible(); }},
  };
  for (QWidget* place :
       {static_cast<QWidget*>(panel.DrawButton), static_cast<QWidget*>(panel.XFromEdit),
        static_cast<QWidget*>(panel.ExpressionBox)}) {
    SCOPED_TRACE(place->metaObject()->className());
    for (const auto& s : shortcuts) {
      SCOPED_TRACE(s.name);
      // This must run before every press: it hides the table again and notes the current counts,
      // without which the second place would pass on what the first one did.
      s.before();
      Focus(place);
      QTest::keyClick(place, s.key, Qt::ControlModifier);
      EXPECT_TRUE(s.done());
    }
  }

  // In a text box Ctrl+C copies the text.
  for (QWidget* box :
       {static_cast<QWidget*>(panel.XFromEdit), static_cast<QWidget*>(panel.ExpressionBox)}) {
    SCOPED_TRACE(box->metaObject()->className());
    Focus(box);
    // Ctrl+C copies only a selection, so each kind of box has its whole text selected first.
    if (box == panel.XFromEdit) {
      panel.XFromEdit->selectAll();
    } else {
      panel.ExpressionBox->lineEdit()->selectAll();
    }
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    // No image may arrive: the plot window's Copy Image has the same key and must give way while a
    // text box has the focus.
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              box == panel.XFromEdit ? QStringLiteral("-4") : QStringLiteral("sin(x)"));
  }
}

// ------------------------------------------------- tooltips and hints

TEST_F(PanelInput, EveryControlSaysWhatItDoes) {
  TControl_Panel& panel = *Control_Panel;
  // The element type is spelled out because the controls are of different classes and no common
  // type could be deduced from them.
  for (QWidget* control : std::initializer_list<QWidget*>{
           panel.DrawButton, panel.ExitButton, panel.ClearButton, panel.CurveColorButton,
           panel.ColorIndicator, panel.ShowAxesBox, panel.ExpressionBox, panel.XFromEdit,
           panel.XToEdit, panel.YFromEdit, panel.YToEdit, panel.SegmentsEdit}) {
    EXPECT_FALSE(control->toolTip().isEmpty()) << control->metaObject()->className();
  }
  for (TEdit* box :
       {panel.XFromEdit, panel.XToEdit, panel.YFromEdit, panel.YToEdit, panel.SegmentsEdit}) {
    EXPECT_TRUE(box->toolTip().contains(QStringLiteral("decimal point"))) << "how it is read";
  }
}

// One text, the kind of box it stands in, and what the hint must contain. The kind matters: "1e10"
// is fine for a range, but as a number of segments it does not fit into 32 bits.
struct THintCase {
  const char* text;
  TNumberBox box;
  const char* says;  // nullptr: no hint; otherwise part of it
};

// The segments are cut to a whole number before their size is judged: 2147483647.9 becomes
// 2147483647, the largest 32-bit value, and gets no hint, while -2147483649 lies one below the
// smallest and does.
TEST(NumberHint, SaysWhatDrawWillUse) {
  // 400 digits are far beyond the largest double, about 1.8e308. The string is a named variable
  // because the table below keeps only the pointer from c_str().
  const std::string manyNines = std::string(400, '9') + "x";
  // A stray character does not simply end the number: "-2.5x" is expected to give 25, its digits
  // without sign and point, and "0,5" gives 0. Texts listed twice are checked for two parts of the
  // same hint.
  const THintCase cases[] = {
      {"-4", TNumberBox::Range, nullptr},
      {" 800", TNumberBox::Segments, nullptr},
      {"2.5", TNumberBox::Range, nullptr},
      {"2.5", TNumberBox::Segments, nullptr},
      {"1e308", TNumberBox::Range, nullptr},
      {"+.5E-3", TNumberBox::Range, nullptr},
      {"0,5", TNumberBox::Range, "Draw will use 0."},
      {"0,5", TNumberBox::Range, "decimal point"},
      {"abc", TNumberBox::Range, "Draw will use 0."},
      {"abc", TNumberBox::Range, "\u201ca\u201d at character 1"},
      {"-2.5x", TNumberBox::Range, "Draw will use 25."},
      {"800 ", TNumberBox::Segments, "Draw will use 800 segments."},
      {"", TNumberBox::Range, "no number"},
      {"1e", TNumberBox::Range, "incomplete"},
      {"1e999", TNumberBox::Range, "Floating point overflow"},
      {"-1e999", TNumberBox::Segments, "Floating point overflow"},
      {"1e10", TNumberBox::Segments, "Invalid floating point operation"},
      {"1e10", TNumberBox::Range, nullptr},
      {"2147483647.9", TNumberBox::Segments, nullptr},
      {"-2147483649", TNumberBox::Segments, "Invalid floating point operation"},
      // Digits read before the error, beyond the double range.
      {manyNines.c_str(), TNumberBox::Range, "Floating point overflow"},
  };
  for (const THintCase& c : cases) {
    const std::string hint = NumberHint(c.text, c.box);
    if (c.says == nullptr) {
      // Where no hint is expected the text must be empty; elsewhere a part is enough, so the
      // wording around it may change.
      EXPECT_EQ(hint, "") << "«" << c.text << "»";
    } else {
      EXPECT_NE(hint.find(c.says), std::string::npos) << "«" << c.text << "»: " << hint;
    }
  }
}

TEST(NumberHint, DrawHintsLookAtTheValuesTogether) {
  // Bounds are compared as numbers, not as texts: "2" equals "2.0" and "1e3" equals "1000". 0.9
  // segments count as 0, hence the division by zero, and from -1e308 to 1e308 the width of 2e308
  // is more than a double holds.
  const struct {
    const char* name;
    std::array<const char*, 5> texts;  // x from, x to, y from, y to, segments
    // Entries left out are null, so {} expects all five boxes to be without a hint. For 100000
    // segments the step is 8 / 100000 = 0.00008, and 800 steps from -4 lead to about -3.936, which
    // is why the expected part ends in "-3.93".
    std::array<const char*, 5> says;   // per box; nullptr: no hint
  } cases[] = {
      {"the defaults", {"-4", "4", "-8", "8", "800"}, {}},
      {"one segment", {"-4", "4", "-8", "8", "1"}, {}},
      {"x bounds equal",
       {"2", "2.0", "-8", "8", "800"},
       {"x from equals x to", "division by zero", nullptr, nullptr, nullptr}},
      {"y bounds equal",
       {"-4", "4", "1e3", "1000", "800"},
       {nullptr, nullptr, "y from equals y to", "division by zero", nullptr}},
      {"y reversed",
       {"-4", "4", "8", "-8", "800"},
       {nullptr, nullptr, "upside down", "upside down"}},
      {"x reversed", {"4", "-4", "-8", "8", "800"}, {"single sample", "mirrored"}},
      {"x reversed, one segment: past x to",
       {"4", "-4", "-8", "8", "1"},
       {"mirrored", "mirrored", nullptr, nullptr, "after 801 samples"}},
      {"no segments",
       {"-4", "4", "-8", "8", "0.9"},
       {nullptr, nullptr, nullptr, nullptr, "division by zero"}},
      {"no segments, reversed",
       {"4", "-4", "-8", "8", "0"},
       {"mirrored", "mirrored", nullptr, nullptr, "division by zero"}},
      {"too many",
       {"-4", "4", "-8", "8", "100000"},
       {nullptr, nullptr, nullptr, nullptr,
        "More than 800 segments: Draw will stop after 801 samples, the most it holds, at x = "
        "-3.93"}},
      {"negative",
       {"-4", "4", "-8", "8", "-800"},
       {nullptr, nullptr, nullptr, nullptr,
        "x go down from x from, off the plane: Draw will stop after 801 samples"}},
      {"a step beyond the doubles",
       {"-1e308", "1e308", "-8", "8", "1"},
       {nullptr, nullptr, nullptr, nullptr, "overflow"}},
      // A text Draw stops at first: NumberHint tells that fault alone.
      {"x equal, y overflows", {"2", "2", "-8", "1e999", "800"}, {}},
      {"x equal, segments beyond 32 bits", {"2", "2", "-8", "8", "1e10"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TDrawHints hints = DrawHints(c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]);
    // The order is that of texts and says, so that one index serves all three.
    const std::string* got[] = {&hints.XFrom, &hints.XTo, &hints.YFrom, &hints.YTo,
                                &hints.Segments};
    for (std::size_t box = 0; box < 5; ++box) {
      if (c.says[box] == nullptr) {
        EXPECT_EQ(*got[box], "") << "box " << box;
      } else {
        EXPECT_NE(got[box]->find(c.says[box]), std::string::npos)
            << "box " << box << ": " << *got[box];
      }
    }
  }
}

TEST_F(PanelInput, BoxesFlagTextsDrawReadsOtherwise) {
  TControl_Panel& panel = *Control_Panel;
  // Taken from a box that holds its default text, and so the colour of a box without a warning.
  const QColor normal = panel.XToEdit->palette().color(QPalette::Base);
  const struct {
    TEdit* box;
    const char* text;
    bool flagged;
  } cases[] = {
      {panel.XFromEdit, "0,5", true},  {panel.XFromEdit, "abc", true},
      {panel.YToEdit, "1e999", true},  {panel.SegmentsEdit, "1e10", true},
      {panel.XFromEdit, "-4", false},  {panel.SegmentsEdit, " 800", false},
      {panel.YFromEdit, "2.5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string before = c.box->Text();
    c.box->SetText(c.text);
    // Warning, background and tooltip have to agree; a user may notice any one of them.
    EXPECT_EQ(!c.box->Warning().empty(), c.flagged);
    EXPECT_EQ(c.box->palette().color(QPalette::Base) != normal, c.flagged);
    // This holds for unflagged boxes too, since their warning is empty and any text starts with an
    // empty one.
    EXPECT_EQ(c.box->toolTip().startsWith(QString::fromStdString(c.box->Warning())), true);
    c.box->SetText(before);
    // Putting the old text back must also take the colour away, or the next case with the same box
    // would start out flagged.
    EXPECT_EQ(c.box->palette().color(QPalette::Base), normal) << "cleared";
  }

  // The hint names the value Draw then really uses.
  panel.XFromEdit->SetText("0,5");
  EXPECT_NE(panel.XFromEdit->Warning().find("Draw will use 0."), std::string::npos);
  panel.DrawButton->click();
  // "0,5" is read as 0 because the comma ends it, and the plot's left edge must be the value that
  // the hint named.
  EXPECT_EQ(Draw2D->XMin, 0.0);
}

// Values that make Draw fail, stop early or draw otherwise are flagged as
// soon as they are typed, in the boxes concerned, and Draw then does what
// the hint says, unchanged.
TEST_F(PanelInput, HintsOfValuesTogetherSayWhatDrawDoes) {
  TControl_Panel& panel = *Control_Panel;
  const QColor normal = panel.XToEdit->palette().color(QPalette::Base);
  // A std::string copy, so that the recorded errors can be compared with a vector holding just
  // this message.
  const std::string tooMany(msgTooManyPoints);
  const struct {
    const char* name;
    TEdit* box;
    const char* text;
    // The boxes that must show a warning; the others must show none. The hint's wording is checked
    // on the first of them only.
    std::vector<TEdit*> flagged;
    const char* says;
    // Runs after the Draw while the changed text is still in its box, and compares what happened
    // with what the hint announced.
    std::function<void()> drawn;  // checks what Draw did
  } cases[] = {
      {"x bounds equal",
       panel.XToEdit,
       "-4.0",
       {panel.XFromEdit, panel.XToEdit},
       "division by zero",
       [this] {
         // The fault must be the only one recorded, and the empty plane shows that Draw failed
         // before anything was drawn.
         EXPECT_EQ(dialogs.faults, std::vector<std::string>{"Floating point division by zero."});
         EXPECT_EQ(InkCount(), 0);
       }},
      {"x reversed",
       panel.XFromEdit,
       "5",
       {panel.XFromEdit, panel.XToEdit},
       "single sample",
       [this] {
         // x from is 5 and x to is 4: the first sample already lies past the end, so it is also
         // the last, and this counts neither as an error nor as a fault.
         EXPECT_EQ(Control_Panel->PointCount, 1);
         EXPECT_TRUE(dialogs.errors.empty());
         EXPECT_TRUE(dialogs.faults.empty());
       }},
      {"y reversed",
       panel.YToEdit,
       "-24",
       {panel.YFromEdit, panel.YToEdit},
       "upside down",
       [] {
         // x - 12 rises from -16 to -8 over the x range: towards the top
         // of an upright plane from -24 to -8, here towards its bottom.
         int top = 0, bottom = 0;
         // Just the last ten columns are read, where x is close to 4 and the curve close to y =
         // -8. Anything that is not white counts as ink.
         for (int r = 0; r < 500; ++r)
           for (int c = 490; c < 500; ++c) (r < 250 ? top : bottom) += At(c, r) != 0xFFFFFFu;
         EXPECT_EQ(top, 0);
         EXPECT_GT(bottom, 0);
       }},
      {"no segments",
       panel.SegmentsEdit,
       "0",
       {panel.SegmentsEdit},
       "division by zero",
       [this] {
         EXPECT_EQ(dialogs.faults, std::vector<std::string>{"Floating point division by zero."});
       }},
      {"too many segments",
       panel.SegmentsEdit,
       "100000",
       {panel.SegmentsEdit},
       "Draw will stop after 801 samples",
       [this, &tooMany] {
         // The table is full at 801 points, and Draw says so in an error box after drawing what it
         // has.
         EXPECT_EQ(Control_Panel->PointCount, 801);
         EXPECT_EQ(dialogs.errors, std::vector<std::string>{tooMany});
       }},
      {"negative segments",
       panel.SegmentsEdit,
       "-800",
       {panel.SegmentsEdit},
       "off the plane",
       [this, &tooMany] {
         EXPECT_EQ(Control_Panel->PointCount, 801);
         EXPECT_EQ(dialogs.errors, std::vector<std::string>{tooMany});
         // The step is 8 / -800 = -0.01, so x runs away from x to and the last of the 801 samples
         // lies near -12, left of the plane.
         EXPECT_LT(Draw2D->Points[800].X, -4.0);
       }},
  };
  panel.ExpressionBox->SetText("x-12");
  // The axes would count as ink, and the cases that look at the plane are about the curve alone.
  panel.ShowAxesBox->SetChecked(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Plane, errors and faults are emptied for each case, so that the checks see just this Draw.
    // Clear comes before the new text is set, while the boxes hold their defaults.
    panel.ClearButton->click();
    dialogs.errors.clear();
    dialogs.faults.clear();
    const std::string before = c.box->Text();
    c.box->SetText(c.text);
    for (TEdit* box :
         {panel.XFromEdit, panel.XToEdit, panel.YFromEdit, panel.YToEdit, panel.SegmentsEdit}) {
      // Compared for all five boxes, so a warning that spreads to a box not concerned fails as
      // well as one that is absent.
      const bool flagged = std::find(c.flagged.begin(), c.flagged.end(), box) != c.flagged.end();
      EXPECT_EQ(!box->Warning().empty(), flagged) << box->Warning();
      EXPECT_EQ(box->palette().color(QPalette::Base) != normal, flagged);
    }
    const std::string& hint = c.flagged.front()->Warning();
    EXPECT_NE(hint.find(c.says), std::string::npos) << hint;
    EXPECT_TRUE(c.flagged.front()->toolTip().startsWith(QString::fromStdString(hint)));
    panel.DrawButton->click();
    c.drawn();
    // True for the two cases that fill the table, too many segments and negative ones; in the
    // others there is no such point to compare with.
    if (dialogs.errors == std::vector<std::string>{tooMany}) {  // stopped at the table's end
      // The comma after the number makes the match cover all its digits: a hint with a rounded or
      // shortened x would not contain it.
      EXPECT_NE(hint.find("at x = " + ShortestText(Draw2D->Points[800].X) + ","), std::string::npos)
          << "where Draw really stopped: " << hint;
    }
    // The cases build on the defaults in the other boxes, so the changed one is put back before
    // the next case.
    c.box->SetText(before);
    EXPECT_EQ(c.box->Warning(), "") << "cleared";
  }
}

// ------------------------------------------------- colour and icon

TEST_F(PanelInput, BothWindowsCarryTheProgramsIcon) {
  for (QWidget* window : {static_cast<QWidget*>(Control_Panel), static_cast<QWidget*>(Draw2D)}) {
    const QPixmap icon = window->windowIcon().pixmap(32, 32);
    ASSERT_FALSE(icon.isNull()) << window->windowTitle().toStdString();
    const QImage pixels = icon.toImage();
    int opaque = 0;
    // A pixmap that is not null may still be fully transparent, so the pixels that show at least a
    // little are counted.
    for (int r = 0; r < pixels.height(); ++r)
      for (int c = 0; c < pixels.width(); ++c) opaque += qAlpha(pixels.pixel(c, r)) > 0;
    EXPECT_GT(opaque, 100) << "something is drawn";
  }
}

}  // namespace
