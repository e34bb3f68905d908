#pragma once
// The graph workspace beside the program's classic windows: New Graph
// (Ctrl+N) in the plot window's File menu, its shortcut shared with the
// control panel; a file that holds a workspace opens in a window of its own,
// wherever it is opened; and the workspace windows take part in the
// program's end. The control panel and the plot window themselves start and
// behave as they always did.

#include <string>
#include <vector>

class QAction;
class TControl_Panel;
class TDraw2D;
class TGraphWindow;

/// Gives the plot window New Graph (and the panel its shortcut), the
/// history's controls the workspace's files, and Exit the workspace
/// windows' questions. Returns New Graph.
QAction* AttachGraphWorkspace(TControl_Panel& panel, TDraw2D& plot);

/// Opens a new workspace window, shown and active, with its autosave (see
/// SetGraphAutosaves); with a file name, the file in it (a file that cannot
/// be opened leaves the window empty).
TGraphWindow* OpenGraphWindow(const std::string& fileName = {});

/// The workspace windows open now, oldest first.
const std::vector<TGraphWindow*>& GraphWindows();

/// Where the windows opened from now on keep their documents (the first of
/// the workspace's autosave places; empty: nowhere, as in the tests).
void SetGraphAutosaves(const std::string& first);

/// Exit and closing a window ask Save / Discard / Cancel while work is in
/// no file: with the command line's --ask-on-exit (given here), or while the
/// preference says so. Gives the history's controls and every workspace
/// window what holds now; Preferences… in a workspace window calls it
/// again.
void ApplyAskOnExit(bool commandLine);

/// The program starts with a workspace window alone: the control panel and
/// the plot window stay hidden until asked for, and closing the last
/// workspace window ends the program as Exit does.
void StartWithGraph(const std::string& fileName = {});

/// Before the program ends: each workspace window asks what its AskOnExit
/// asks and is closed; false, with the windows that were not asked yet
/// still open, when one's Cancel keeps it.
bool CloseGraphWindows();
