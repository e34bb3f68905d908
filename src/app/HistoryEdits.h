#pragma once
// What the user does with the Draw history: Undo and Redo, the curve list's
// changes, and putting a whole session in place. Each one records or moves
// steps of the panel's history and then replays the current page, so the
// plane always shows exactly what Clear and the Draws of the page in effect
// would give.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Color.h"
#include "Parameters.h"

class TControl_Panel;
class THistory;
struct TReplayStop;
struct TSession;

/// Undo: takes back the last step in effect and replays the page. Taking
/// back a Use gives the panel the settings it had before. Nothing to undo:
/// nothing happens.
void UndoStep(TControl_Panel& panel);
/// Redo: brings back the next step and replays the page; a Use puts its
/// Draw's settings into the panel again. Nothing to redo: nothing happens.
void RedoStep(TControl_Panel& panel);

/// Shows or hides the Draw step of the current page and replays it.
void SetCurveShown(TControl_Panel& panel, std::size_t step, bool shown);
/// Removes the Draw step from the current page and replays it.
void DeleteCurve(TControl_Panel& panel, std::size_t step);
/// Gives the Draw step of the current page a colour and replays it.
void RecolorCurve(TControl_Panel& panel, std::size_t step, TColor color);
/// Puts the Draw step's texts, Show Axes and (current) colour into the
/// panel; the plane does not change.
void UseCurve(TControl_Panel& panel, std::size_t step);

/// Gives the parameter (a letter of kParameterLetters) the value text, as
/// one step of the history, and replays the page with it; the live values
/// end. A text that gives no value (ParameterValue) changes nothing and
/// returns false; so does the value it has now (true then).
bool SetParameter(TControl_Panel& panel, char letter, const std::string& text);
/// SetParameter for several letters at once (a later value of a letter
/// winning), with one replay of the page after all the steps. When a text
/// gives no value or a letter is none, nothing changes and false returns.
bool SetParameterValues(TControl_Panel& panel,
                        const std::vector<std::pair<char, std::string>>& values);
/// Replays the page with these values in place of the panel's parameters,
/// without a step of the history: the page follows a slider while it is
/// dragged or played. Messages and faults mark the curves in the curve list
/// and open no box. EndLiveParameters goes back to the panel's own values.
void ShowLiveParameters(TControl_Panel& panel, const TParameterTexts& texts);
void EndLiveParameters(TControl_Panel& panel);

/// Puts a session in place: the plot window's client area and plane at the
/// session's size, its history (with its undo position) and its panel
/// settings, then replays the current page quietly. Returns how many
/// of the page's Draws ended with a message, the point limit or a fault.
int ApplySession(TControl_Panel& panel, const TSession& session);
/// The same with a session of its own, whose steps and texts it takes.
int ApplySession(TControl_Panel& panel, TSession&& session);
/// The history, the panel's settings and the plane's size as a session.
TSession CurrentSession(const TControl_Panel& panel);

/// The one box after a replay in which Draws ended early: how many did.
std::string ReplaySummary(int ended);
/// What the window tells of a replay that was stopped: at which
/// Draw of the page, after how many of its samples, and how many Draws after
/// it were not drawn.
std::string ReplayStopNote(const THistory& history, const TReplayStop& stop);
/// The one box after putting a session in place: ReplaySummary when Draws
/// ended early, then ReplayStopNote when the replay was stopped; empty when
/// neither happened.
std::string SessionReplayBox(const TControl_Panel& panel, int ended);
/// graph2d-render's one line after replaying a session (English): every
/// Draw of the current page that ended early in the replay (also the one in
/// which it was stopped), by its row in the curve list and its expression,
/// with its message or fault; empty when none did.
std::string ReplayReport(const THistory& history);
