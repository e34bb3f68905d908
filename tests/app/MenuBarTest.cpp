// The plot window's menu bar: the same actions as its context menu, in
// menus a user finds without a right click; Exit and Help.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

#include "AnalysisWindow.h"
#include "AppFixture.h"
#include "CurveList.h"
#include "CurveWindow.h"
#include "HelpWindows.h"
#include "HistoryControls.h"
#include "ParametersWindow.h"
#include "ValueTable.h"

namespace {

// A menu's visible items by text ("-" for a line that is shown).
std::vector<std::string> Items(const QMenu* menu) {
  std::vector<std::string> items;
  // A separator is held back until a visible item follows it, so a line at the end of the menu is
  // dropped and two lines with nothing but hidden items between them become one: A, line, hidden
  // B, line, C gives A, "-", C.
  bool pendingLine = false;
  for (const QAction* action : menu->actions()) {
    if (!action->isVisible()) continue;
    if (action->isSeparator()) {
      // With nothing listed yet the line would stand at the top of the menu, so it is forgotten.
      pendingLine = !items.empty();
      continue;
    }
    if (pendingLine) items.push_back("-");
    pendingLine = false;
    items.push_back(action->text().toStdString());
  }
  return items;
}

// The keys are the titles with their mnemonic ampersand, "&File" and not "File". Ask only for
// titles that are in the bar: operator[] would add a null menu for another, and Items dereferences
// what it is given.
std::map<std::string, QMenu*> Menus() {
  std::map<std::string, QMenu*> menus;
  for (QAction* action : Draw2D->MenuBar->actions())
    menus[action->text().toStdString()] = action->menu();
  return menus;
}

TEST_F(AppFixture, TheMenuBarListsEveryActionInItsPlace) {
  // The titles are compared as a vector because the map returned by Menus is sorted by key and
  // would hide a wrong order in the bar.
  std::vector<std::string> titles;
  for (const QAction* action : Draw2D->MenuBar->actions()) {
    titles.push_back(action->text().toStdString());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&View", "&Curves", "&Help"}));
  auto menus = Menus();
  EXPECT_EQ(Items(menus["&File"]),
            (std::vector<std::string>{"Open Session\u2026", "Save Session\u2026", "New Graph", "-",
                                      "Save Image\u2026", "Print\u2026", "-", "Exit"}));
  EXPECT_EQ(Items(menus["&Edit"]), (std::vector<std::string>{"Undo", "Redo", "-", "Copy Image"}));
  EXPECT_EQ(Items(menus["&View"]),
            (std::vector<std::string>{"Zoom In", "Zoom Out", "Pan Left", "Pan Right", "Pan Up",
                                      "Pan Down", "-", "Reset View", "Back", "Forward", "-",
                                      "Show Control Panel", "Standard Size (500 \u00D7 500)", "-",
                                      "Draw Where Defined", "Draw Proved"}));
  EXPECT_EQ(Items(menus["&Curves"]),
            (std::vector<std::string>{"Curves\u2026", "Parametric Curve\u2026", "Polar Curve\u2026",
                                      "Implicit Curve\u2026", "Parameters\u2026", "-",
                                      "Table of Values", "Analysis\u2026"}));
  EXPECT_EQ(
      Items(menus["&Help"]),
      (std::vector<std::string>{"Keys and Mouse", "The Expression Language", "About graph2d"}));
  // Restore Last Session and Restore Replaced Work show in the File menu when
  // the context menu shows them: they are the same actions.
  THistoryControls& history = HistoryControlsOf(*Control_Panel);
  // Items skips hidden actions, so showing this one is enough to make it appear. It takes index 2,
  // where New Graph stood before.
  history.Restore->setVisible(true);
  EXPECT_EQ(Items(menus["&File"]).at(2), "Restore Last Session");
}

TEST_F(AppFixture, EveryContextMenuActionIsInTheMenuBarAsTheSameObject) {
  // Pointers are collected, not texts: a second action with the same text would have its own tick
  // and its own enabled state, and must fail here.
  std::vector<QAction*> inBar;
  for (QAction* title : Draw2D->MenuBar->actions()) {
    for (QAction* action : title->menu()->actions()) inBar.push_back(action);
  }
  int listed = 0;
  for (QAction* action : Draw2D->actions()) {
    if (action->isSeparator()) continue;
    ++listed;
    // A count of exactly 1 also rules out an action that stands in two of the bar's menus.
    EXPECT_EQ(std::count(inBar.begin(), inBar.end(), action), 1) << action->text().toStdString();
  }
  // Without a lower bound the loop above would pass on an empty context menu.
  EXPECT_GE(listed, 15);
  // A switch is one switch: ticked in one menu, ticked in the other.
  QAction* whereDefined = Control_Panel->WhereDefinedAction;
  // Triggering a checkable action flips its tick. The settings are read as well, since the tick
  // alone would not show that the switch has reached them.
  whereDefined->trigger();
  EXPECT_TRUE(whereDefined->isChecked());
  EXPECT_TRUE(Control_Panel->CurrentSettings().WhereDefined);
}

TEST_F(AppFixture, AnActionAddedLaterJoinsBothMenusOrOnlyTheBar) {
  auto* listed = new QAction(QStringLiteral("Listed"), Draw2D);
  // Without a third argument the action joins the context menu too; with Exclude, as below, it
  // goes to the bar alone.
  Draw2D->AddMenuAction(TMenuPlace::FileImage, listed);
  auto* unlisted = new QAction(QStringLiteral("Unlisted"), Draw2D);
  Draw2D->AddMenuAction(TMenuPlace::FileSession, unlisted, TContextMenu::Exclude);
  EXPECT_TRUE(Draw2D->actions().contains(listed));
  EXPECT_FALSE(Draw2D->actions().contains(unlisted));
  // Each place is a group inside the File menu and a new action goes to the end of its group:
  // Unlisted after New Graph, Listed after Print, both before the line that closes the group.
  EXPECT_EQ(
      Items(Draw2D->MenuOf(TMenuPlace::FileImage)),
      (std::vector<std::string>{"Open Session\u2026", "Save Session\u2026", "New Graph", "Unlisted",
                                "-", "Save Image\u2026", "Print\u2026", "Listed", "-", "Exit"}));
}

// A key that two actions of a window both answer would do neither: Qt
// calls it ambiguous. An action shared by the forms counts once.
TEST_F(AppFixture, NoTwoActionsOfAWindowShareAKey) {
  for (QWidget* form : {static_cast<QWidget*>(Draw2D), static_cast<QWidget*>(Control_Panel)}) {
    std::map<QString, QAction*> byKey;
    // Its own actions, those shared with it, and those of its menus.
    QList<QAction*> actions = form->findChildren<QAction*>();
    actions += form->actions();
    for (const QWidget* widget : form->findChildren<QWidget*>()) actions += widget->actions();
    for (QAction* action : actions) {
      for (const QKeySequence& key : action->shortcuts()) {
        // When the key is already taken, emplace changes nothing and returns the entry of the
        // action that holds it, which is then both compared and named in the message.
        const auto [at, inserted] = byKey.emplace(key.toString(), action);
        EXPECT_TRUE(inserted || at->second == action)
            << key.toString().toStdString() << ": " << action->text().toStdString() << " and "
            << at->second->text().toStdString();
      }
    }
  }
  // Seven actions and one line.
  EXPECT_EQ(Items(Menus()["&Curves"]).size(), 8u);
}

TEST_F(AppFixture, ExitInTheFileMenuEndsTheProgramAsTheButtonDoes) {
  QAction* exit = nullptr;
  for (QAction* action : Draw2D->MenuOf(TMenuPlace::FileExit)->actions()) {
    if (action->text() == QStringLiteral("Exit")) exit = action;
  }
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Run blocks until the program ends, so the trigger has to be queued before it; the zero timer
  // fires once the event loop is running.
  QTimer::singleShot(0, Draw2D, [exit] { exit->trigger(); });
  // The code differs from 0 so that an end by this timer cannot pass for an ordinary exit.
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // safety net
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(Draw2D->isVisible());
}

TEST_F(AppFixture, HelpOpensOneWindowATopicAndAboutNamesVersionAndLicence) {
  QWidget* keys = ShowHelp(*Draw2D, THelpTopic::Keys);
  EXPECT_TRUE(keys->isVisible());
  EXPECT_EQ(keys->windowTitle(), QStringLiteral("Keys and Mouse"));
  // The same pointer must come back for the same topic, while another topic, on the next line,
  // gets a window of its own.
  EXPECT_EQ(ShowHelp(*Draw2D, THelpTopic::Keys), keys) << "opened again, not twice";
  EXPECT_NE(ShowHelp(*Draw2D, THelpTopic::Language), keys);
  // The plain text is searched, so formatting around or inside a key's name does not matter.
  const QString shown = keys->findChild<QTextBrowser*>()->toPlainText();
  for (const char* key :
       {"Ctrl+Z", "Ctrl+L", "Ctrl+T", "Ctrl+K", "Alt+Left", "Home", "Ctrl+drag"}) {
    EXPECT_TRUE(shown.contains(QLatin1String(key))) << key;
  }
  const std::string about = HelpText(THelpTopic::About);
  EXPECT_NE(about.find(std::string("graph2d ") + GRAPH2D_VERSION), std::string::npos) << about;
  EXPECT_NE(about.find("MIT License"), std::string::npos) << about;
}

// A tool window closes with Escape, as a dialog does.
TEST_F(AppFixture, EscapeClosesEveryToolWindow) {
  THistoryControls& history = HistoryControlsOf(*Control_Panel);
  const std::pair<const char*, QWidget*> windows[] = {
      {"Curves", history.CurveList},
      {"Parameters", ParametersWindowOf(*Draw2D)},
      {"Table of Values", ValueTableOf(*Draw2D)},
      {"Analysis", AnalysisWindowOf(*Draw2D)},
      {"Parametric Curve", CurveWindowOf(*Draw2D, TCurveKind::Parametric)},
      {"Polar Curve", CurveWindowOf(*Draw2D, TCurveKind::Polar)},
      {"Implicit Curve", CurveWindowOf(*Draw2D, TCurveKind::Implicit)},
      {"Help", ShowHelp(*Draw2D, THelpTopic::Keys)},
  };
  for (const auto& [name, window] : windows) {
    SCOPED_TRACE(name);
    // A fatal check, because the lines below dereference the window.
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    // Activation is settled by the window system some time after the request, so it is waited for
    // before the focus is looked up.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The key goes to the child that has the focus, as a real key press would, so a child that
    // kept Escape for itself would be noticed. A window without such a child gets the key itself.
    QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
  }
}

// Ctrl+K is Analysis in the menu, and in the expression box too: the box's
// own "delete to the end of the line" does not take it, and the text stays.
TEST_F(AppFixture, CtrlKInTheExpressionBoxOpensAnalysisAndKeepsTheText) {
  Control_Panel->show();
  Control_Panel->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Control_Panel));
  QLineEdit* edit = Control_Panel->ExpressionBox->lineEdit();
  Control_Panel->ExpressionBox->setFocus();
  Control_Panel->ExpressionBox->SetText("sin(x)+1");
  // The cursor stands between "sin" and "(x)+1". With the cursor at the end a deletion would
  // remove nothing and go unseen; from here it would leave "sin".
  edit->setCursorPosition(3);
  QTest::keyClick(Control_Panel->ExpressionBox, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Control_Panel->ExpressionBox->Text(), "sin(x)+1");
  EXPECT_TRUE(AnalysisWindowOf(*Draw2D)->isVisible());
}

}  // namespace
