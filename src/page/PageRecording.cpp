#include "PageRecording.h"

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
  return plane.Picture(record);
}
