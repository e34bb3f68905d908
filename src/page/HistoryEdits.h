#pragma once
// What the user does with the page: Clear, Undo and Redo, the curve list's
// changes, the parameters, and putting a whole session in place. Each one
// records or moves steps of the page's history and tells the page's
// observers what it asks of them (Page.h): whoever shows the page replays
// it then, so the plane always shows exactly what Clear and the Draws of
// the page in effect would give.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Color.h"
#include "Parameters.h"

class THistory;
class TPage;
struct TReplayStop;
struct TSession;

/// Clear: records a Clear step (a new, empty page); the texts do not
/// change. The plane is the caller's to whiten.
void ClearPage(TPage& page);

/// Undo: takes back the last step in effect; the page is replayed. Taking
/// back a Use gives the texts the settings they had before instead. Nothing
/// to undo: nothing happens.
void UndoStep(TPage& page);
/// Redo: brings back the next step; the page is replayed, or a Use puts its
/// Draw's settings into the texts again. Nothing to redo: nothing happens.
void RedoStep(TPage& page);

/// Shows or hides the Draw step of the current page and replays it.
void SetCurveShown(TPage& page, std::size_t step, bool shown);
/// Removes the Draw step from the current page and replays it.
void DeleteCurve(TPage& page, std::size_t step);
/// Gives the Draw step of the current page a colour and replays it.
void RecolorCurve(TPage& page, std::size_t step, TColor color);
/// Puts the Draw step's texts, Show Axes and (current) colour into the
/// page's texts, as a step; the plane does not change.
void UseCurve(TPage& page, std::size_t step);

/// Gives the parameter (a letter of kParameterLetters) the value text, as
/// one step of the history, and replays the page with it; the live values
/// end. A text that gives no value (ParameterValue) changes nothing and
/// returns false; so does the value it has now (true then).
bool SetParameter(TPage& page, char letter, const std::string& text);
/// SetParameter for several letters at once (a later value of a letter
/// winning), with one replay of the page after all the steps. When a text
/// gives no value or a letter is none, nothing changes and false returns.
bool SetParameterValues(TPage& page, const std::vector<std::pair<char, std::string>>& values);
/// Replays the page with these values in place of the page's parameters,
/// without a step of the history: the page follows a slider while it is
/// dragged or played. Messages and faults mark the curves in the curve list
/// and open no box. EndLiveParameters goes back to the page's own values.
void ShowLiveParameters(TPage& page, const TParameterTexts& texts);
void EndLiveParameters(TPage& page);

/// Puts a session in place: the plane's size, its history (with its undo
/// position), its panel settings and its parameters; the view ends. The
/// observers take the size first and replay the current page quietly.
/// Returns how many of the page's Draws ended with a message, the point
/// limit or a fault in that replay.
int ApplySession(TPage& page, const TSession& session);
/// The same with a session of its own, whose steps and texts it takes.
int ApplySession(TPage& page, TSession&& session);
/// The history, the panel's settings, the parameters and the plane's size
/// as a session.
TSession CurrentSession(const TPage& page);

/// The one box after a replay in which Draws ended early: how many did.
std::string ReplaySummary(int ended);
/// What the window tells of a replay that was stopped: at which
/// Draw of the page, after how many of its samples, and how many Draws after
/// it were not drawn.
std::string ReplayStopNote(const THistory& history, const TReplayStop& stop);
/// The one box after putting a session in place: ReplaySummary when Draws
/// ended early, then ReplayStopNote when the replay was stopped; empty when
/// neither happened.
std::string SessionReplayBox(const TPage& page, int ended);
/// graph2d-render's one line after replaying a session (English): every
/// Draw of the current page that ended early in the replay (also the one in
/// which it was stopped), by its row in the curve list and its expression,
/// with its message or fault; empty when none did.
std::string ReplayReport(const THistory& history);
