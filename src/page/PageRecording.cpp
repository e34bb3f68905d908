#include "PageRecording.h"

#include <limits>

#include "Fault.h"
#include "Numeric.h"
#include "Page.h"
#include "Replay.h"

std::optional<TVectorPicture> RecordPage(TPage& page, int width, int height, double pixelRatio) {
  TRecordingPlane plane(width, height, pixelRatio);
  TPlotRecord record(plane);
  // Watched as a replay of the window is: a long page shows the progress
  // window and may be cancelled; a signal or the time limit of
  // graph2d-render stops it too.
  std::int32_t done = 0;
  if (ReplayPage(page, record, done, TReplayMode::Follow).Stopped) return std::nullopt;
  TVectorPicture picture = plane.Picture(record);
  // The legend lists what the replay drew: the shown Draws up to the one
  // the page's last replay stopped in.
  for (const TPageEntry& entry : page.History().Page()) {
    if (!entry.Shown) continue;
    picture.Legend.push_back({CurveText(page.SettingsOnPage(entry, std::nullopt)), entry.Color});
    if (page.LastReplayStop && page.LastReplayStop->Step == entry.Step) break;
  }
  return picture;
}

namespace {

// A range text read as a Draw reads it; not finite where it is no number
// or overflows, which the picture's writer then refuses.
double RangeValue(const std::string& text) {
  int errorPos = 0;
  try {
    const double value = StoreReal(ParseReal(text, errorPos));
    return errorPos == 0 ? value : std::numeric_limits<double>::quiet_NaN();
  } catch (const FloatingPointFault&) {
    return std::numeric_limits<double>::infinity();
  }
}

}  // namespace

std::optional<TPgfPicture> RecordPagePgfplots(TPage& page, int width, int height, double pixelRatio,
                                              const TPgfPageSize& size) {
  TPgfRecordingPlane plane(width, height, pixelRatio);
  TPlotRecord record(plane);
  plane.Follow(record);
  std::int32_t done = 0;
  const TReplayResult replay = ReplayPage(page, record, done, TReplayMode::Follow);
  if (replay.Stopped) return std::nullopt;
  if (replay.LastSettings) return ClassicPgfPicture(plane, record, size);
  const TDrawSettings& panel = page.Panel;
  const TViewRanges ranges =
      page.View.value_or(TViewRanges{panel.XFrom, panel.XTo, panel.YFrom, panel.YTo});
  return ClassicPgfPicture(plane, RangeValue(ranges.XFrom), RangeValue(ranges.XTo),
                           RangeValue(ranges.YFrom), RangeValue(ranges.YTo), size);
}
