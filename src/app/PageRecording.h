#pragma once
// The page as a vector picture: the shown Draws of the history replayed, as
// ReplayPage replays them onto the window's plane, but onto a recording
// plane of the same size (VectorPicture.h). The window's plane, the
// history's outcomes and the panel are left as they were.

#include <optional>

#include "VectorPicture.h"

class TControl_Panel;
class TDraw2D;

/// Replays the page of the panel's history on a recording plane of the plot
/// window's plane's size and pixel ratio: every shown Draw in its colour,
/// at the view's ranges when a view is in force, with the page's
/// parameters, through the sampler. A replay of the window that was stopped
/// is followed: the Draw it stopped in takes the samples it finished, and
/// the Draws after it are left out. The recording is watched as a replay:
/// nullopt when the progress service stopped it (Cancel, a signal, a time
/// limit).
std::optional<TVectorPicture> RecordPage(TControl_Panel& panel, const TDraw2D& plot);
