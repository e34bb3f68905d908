#pragma once
// The page as a vector picture: the shown Draws of the history replayed,
// as the page's own plane shows them, but onto a recording plane of the
// same size (VectorPicture.h), or onto one that notes the curves for a
// pgfplots picture (PgfplotsPage.h). The page's plane, the history's
// outcomes and the texts are left as they were.

#include <optional>

#include "PgfplotsPage.h"
#include "VectorPicture.h"

class TPage;

/// Replays the page on a recording plane of width x height plane pixels at
/// the pixel ratio, through the one replay (Replay.h) following the last
/// one: every shown Draw in its colour, at the view's ranges when a view is
/// in force, with the page's parameters. A replay that was stopped is
/// followed: the Draw it stopped in takes the samples it finished, and the
/// Draws after it are left out. The recording is watched as a replay:
/// nullopt when the progress service stopped it (Cancel, a signal, a time
/// limit). Its legend lists the Draws replayed, each with its curve's text
/// (CurveText) and colour.
std::optional<TVectorPicture> RecordPage(TPage& page, int width, int height, double pixelRatio);

/// The page as a pgfplots picture of that size (its width, the height in
/// the plane's proportion): replayed as RecordPage replays it, onto a
/// pgfplots recording plane of width x height plane pixels at the pixel
/// ratio, in the world window of the last Draw replayed (the view's, when
/// one is in force); a page without a Draw in the window that the view's
/// ranges, or else the panel's, give a Draw. Watched as RecordPage is:
/// nullopt when the progress service stopped it.
std::optional<TPgfPicture> RecordPagePgfplots(TPage& page, int width, int height, double pixelRatio,
                                              const TPgfPageSize& size = {});
