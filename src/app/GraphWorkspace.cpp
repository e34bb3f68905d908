#include "GraphWorkspace.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>

#include "Application.h"
#include "ControlPanel.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "Forms.h"
#include "GraphWindow.h"
#include "HistoryControls.h"
#include "Preferences.h"

namespace {

std::vector<TGraphWindow*> windows;
std::string autosaves;
// The program shows its workspace windows alone: the last one's close ends
// it.
bool graphOnly = false;
bool askFlag = false;
TControl_Panel* thePanel = nullptr;
TDraw2D* thePlot = nullptr;

void ShowClassic() {
  if (thePanel == nullptr || thePlot == nullptr) return;
  graphOnly = false;
  thePlot->show();
  thePanel->show();
  thePlot->raise();
  thePlot->activateWindow();
}

}  // namespace

const std::vector<TGraphWindow*>& GraphWindows() { return windows; }

void SetGraphAutosaves(const std::string& first) { autosaves = first; }

void ApplyAskOnExit(bool commandLine) {
  askFlag = commandLine;
  const bool ask = askFlag || Preferences().Switch(kAskOnExit, false);
  if (thePanel != nullptr) HistoryControlsOf(*thePanel).AskOnExit = ask;
  for (TGraphWindow* window : windows) window->AskOnExit = ask;
}

TGraphWindow* OpenGraphWindow(const std::string& fileName) {
  auto* window = new TGraphWindow();
  windows.push_back(window);
  window->NewWindow = [] { return OpenGraphWindow(); };
  window->AskOnExit = askFlag || Preferences().Switch(kAskOnExit, false);
  window->OnPreferences = [] { ApplyAskOnExit(askFlag); };
  window->OpenClassic = [](const std::string& file) {
    if (thePanel == nullptr) return;
    ShowClassic();
    HistoryControlsOf(*thePanel).OpenSessionFile(file);
  };
  window->OnClosed = [](TGraphWindow& closed) {
    std::erase(windows, &closed);
    // Alone on the screen, the last workspace window ends the program.
    if (windows.empty() && graphOnly && thePanel != nullptr) {
      QTimer::singleShot(0, thePanel, [] { InvokeHandler([] { thePanel->Finish(); }); });
    }
  };
  if (thePanel != nullptr) {
    auto* classic = new QAction(
        QCoreApplication::translate("GraphWorkspace", "Control Panel and Plot Window"), window);
    QObject::connect(classic, &QAction::triggered, window, [] { InvokeHandler(ShowClassic); });
    if (QMenu* file = window->menuBar()->actions().value(0)->menu()) {
      file->insertAction(window->Close, classic);
      file->insertSeparator(window->Close);
    }
  }
  window->show();
  window->raise();
  window->activateWindow();
  if (!fileName.empty()) window->OpenFile(fileName);
  // Typing begins in the first row.
  if (!window->Document().Rows().empty()) {
    window->List->Focus(window->Document().Rows().front().Id);
  }
  if (!autosaves.empty()) window->SetAutosaveFile(autosaves);
  return window;
}

void StartWithGraph(const std::string& fileName) {
  graphOnly = true;
  if (thePanel != nullptr) thePanel->hide();
  if (thePlot != nullptr) thePlot->hide();
  OpenGraphWindow(fileName);
}

bool CloseGraphWindows() {
  // Each is asked, and closed, in turn; a Cancel keeps it and the rest.
  const std::vector<TGraphWindow*> open = windows;
  for (TGraphWindow* window : open) {
    if (!window->ConfirmClose()) return false;
    window->OnClosed = nullptr;
    std::erase(windows, window);
    window->hide();
    window->deleteLater();
  }
  return true;
}

QAction* AttachGraphWorkspace(TControl_Panel& panel, TDraw2D& plot) {
  thePanel = &panel;
  thePlot = &plot;
  // The program's windows go (as in the tests, one set after another): the
  // workspace's are let go with them.
  QObject::connect(&panel, &QObject::destroyed, [] {
    thePanel = nullptr;
    thePlot = nullptr;
    graphOnly = false;
    for (TGraphWindow* window : std::vector<TGraphWindow*>(windows)) {
      window->OnClosed = nullptr;
      delete window;
    }
    windows.clear();
  });
  auto* newGraph = new QAction(QCoreApplication::translate("GraphWorkspace", "New Graph"), &plot);
  newGraph->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  QObject::connect(newGraph, &QAction::triggered, &plot,
                   [] { InvokeHandler([] { OpenGraphWindow(); }); });
  plot.AddMenuAction(TMenuPlace::FileSession, newGraph, TContextMenu::Exclude);
  // Ctrl+N works from the control panel too, as the plot window's other
  // shortcuts do.
  ShareAction(newGraph);
  // A file that holds a workspace opens in a window of its own, wherever it
  // is opened: Open Session, a drop, the command line.
  THistoryControls& history = HistoryControlsOf(panel);
  history.OpenGraph = [](const std::string& file) { OpenGraphWindow(file); };
  // Exit, and closing the plot window, ask the workspace windows too, after
  // the page's own question.
  history.ConfirmOtherWindows = [] { return CloseGraphWindows(); };
  return newGraph;
}
