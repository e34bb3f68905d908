#include "Windows.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

#include "AnalysisWindow.h"
#include "Application.h"
#include "ControlPanel.h"
#include "CurveWindow.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "GraphWorkspace.h"
#include "HelpWindows.h"
#include "History.h"
#include "HistoryControls.h"
#include "PageRecording.h"
#include "ParametersWindow.h"
#include "PlaneExport.h"
#include "PlotView.h"
#include "ValueTable.h"

void CreateWindows(TApplication& application) {
  application.CreateForm(Control_Panel);
  TControl_Panel& panel = *Control_Panel;
  TDraw2D& plot = *Draw2D;
  // Save Image, Print and Copy Image first of all the window's actions.
  AddPlaneExport(plot);
  // Reading values off the plot, zooming and panning, the table of values.
  TPlotView* view = AttachPlotView(panel, plot);
  TValueTableWindow* table = AttachValueTable(panel, plot);
  view->OnViewChanged = [table] {
    if (table->isVisible()) table->Refresh();
  };
  // A view must keep the ticks mappable only where a replayed Draw draws
  // axes: the shown Draws of the page, each with its own Show Axes.
  view->PageHasAxes = [&panel] {
    const THistory& history = panel.History();
    const std::vector<TPageEntry> page = history.Page();
    return std::any_of(page.begin(), page.end(), [&history](const TPageEntry& entry) {
      return entry.Shown && history.Steps()[entry.Step].Settings.ShowAxes;
    });
  };
  // Closing the panel only hides it (the plot window is the main window):
  // this brings it back, so that Draws go on without a restart.
  auto* showPanel =
      new QAction(QCoreApplication::translate("CreateWindows", "Show Control Panel"), &plot);
  showPanel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  showPanel->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(showPanel, &QAction::triggered, &panel, [&panel] {
    panel.show();
    panel.raise();
    panel.activateWindow();
  });
  plot.AddMenuAction(TMenuPlace::ViewWindows, showPanel);
  // The plane follows the window's size: a plane of a new size is drawn
  // again by replaying the page, the one way the plane changes besides a
  // Draw and Clear, and the history's followers (the curve list, the
  // autosave, which keeps the size) hear of it.
  const auto replay = [&panel, &plot] {
    panel.Page().PlaneWidth = plot.AreaWidth();
    panel.Page().PlaneHeight = plot.AreaHeight();
    panel.Page().Changed({.Replay = true});
  };
  plot.OnPlaneResized = replay;
  // Save Image's SVG, PDF and LaTeX files and Print draw the page again on
  // a plane of their own.
  plot.RecordPage = [&panel, &plot] {
    return RecordPage(panel.Page(), plot.PlaneWidth(), plot.PlaneHeight(), plot.PixelRatio());
  };
  plot.RecordPgfplots = [&panel, &plot] {
    return RecordPagePgfplots(panel.Page(), plot.PlaneWidth(), plot.PlaneHeight(),
                              plot.PixelRatio());
  };
  auto* standardSize = new QAction(
      QCoreApplication::translate("CreateWindows", "Standard Size (500 \u00D7 500)"), &plot);
  standardSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  standardSize->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(standardSize, &QAction::triggered, &plot, [&plot, replay] {
    InvokeHandler([&plot, replay] {
      if (plot.SetPlaneArea(kStandardPlaneSide, kStandardPlaneSide)) replay();
    });
  });
  plot.AddMenuAction(TMenuPlace::ViewWindows, standardSize);
  // Draw Where Defined belongs to the panel's settings; it is switched in
  // the plot window's menus.
  plot.AddMenuAction(TMenuPlace::ViewOptions, panel.WhereDefinedAction);
  plot.AddMenuAction(TMenuPlace::ViewOptions, panel.ProvedAction);
  // The history's actions, the Curves window and sessions; owned by the
  // panel. What waits to be restored is said above the plane.
  auto* history = new THistoryControls(panel, plot);
  history->ShowNote = [view](const std::string& note) { view->SetNote(note); };
  // The parametric and polar curves, after the Curves window in the menu:
  // their windows draw through the panel,
  // and an open table shows the samples of their Draws too.
  AttachCurveWindows(panel, plot);
  for (const TCurveKind kind : {TCurveKind::Parametric, TCurveKind::Polar, TCurveKind::Implicit}) {
    QObject::connect(CurveWindowOf(plot, kind)->DrawButton, &QPushButton::clicked, table, [table] {
      if (table->isVisible()) table->Refresh();
    });
  }
  // The parameters, after the curve windows: their values replay the page,
  // and an open table shows the samples drawn with the new values.
  AttachParametersWindow(panel, plot);
  panel.OnHistoryChange = [&panel, table, shown = panel.ParametersInForce(),
                           before = std::move(panel.OnHistoryChange)]() mutable {
    if (before) before();
    if (panel.ParametersInForce() == shown) return;
    shown = panel.ParametersInForce();
    if (table->isVisible()) table->Refresh();
  };
  // The overlay's note about the last view goes with the next step of the
  // history, after whatever the history's controls do with it.
  panel.OnHistoryChange = [view, before = std::move(panel.OnHistoryChange)] {
    if (before) before();
    view->ForgetNote();
  };
  // The Analysis window, last: it follows the page after the table of
  // values and the history's controls have followed it.
  AttachAnalysis(panel, plot, *view);
  // Exit and Help, in the menu bar only.
  AttachHelp(panel, plot);
  // The graph workspace: New Graph, its files wherever they are opened, and
  // its windows asked at Exit.
  AttachGraphWorkspace(panel, plot);
}
