#pragma once
// The program's windows, built in one place and handed to each other: the
// control panel (whose creation makes the plot window), then the windows
// that serve both: the plot window's overlay with zoom and pan, the Table of
// Values, the history's controls and the Analysis window. The panel knows
// none of them; they know the panel.

class TApplication;

/// Creates the control panel through application (Control_Panel; its
/// creation makes Draw2D), gives the plot window Save Image, Print and Copy
/// Image (PlaneExport.h), then attaches to the plot window its overlay with
/// zoom and pan (PlotView.h) and the Table of Values (ValueTable.h), which
/// follows every view change, and gives both windows the history's controls
/// (Undo, Redo, the Curves window, sessions and the autosave:
/// HistoryControls.h), and last the Analysis window (AnalysisWindow.h),
/// which follows the history's and the view's changes after the others;
/// then Exit and the Help menu (HelpWindows.h). Every action of the plot
/// window goes through TDraw2D::AddMenuAction, into the menu bar and, for
/// most, the context menu.
void CreateWindows(TApplication& application);
