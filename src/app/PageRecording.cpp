#include "PageRecording.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ControlPanel.h"
#include "Draw2D.h"
#include "History.h"
#include "Parameters.h"
#include "ProgressWatch.h"
#include "Sampler.h"

std::optional<TVectorPicture> RecordPage(TControl_Panel& panel, const TDraw2D& plot) {
  TRecordingPlane plane(plot.PlaneWidth(), plot.PlaneHeight(), plot.PixelRatio());
  TPlotRecord record(plane);
  SetParameters(record, panel.ParametersInForce());
  const THistory& history = panel.History();
  const std::vector<TPageEntry> page = history.Page();
  const auto draws =
      std::count_if(page.begin(), page.end(), [](const TPageEntry& entry) { return entry.Shown; });
  // Watched as a replay of the window is: a long page shows the progress
  // window and may be cancelled; a signal or the time limit of
  // graph2d-render stops it too.
  std::int32_t done = 0;
  std::optional<TProgressWatch> watch;
  if (draws > 0) watch.emplace(done, 0, static_cast<int>(draws));
  TJoinedWatch drawWatch;
  int number = 0;
  for (const TPageEntry& entry : page) {
    if (!entry.Shown) continue;
    watch->NextDraw(++number);
    std::int32_t limit = history.Steps()[entry.Step].SampleLimit;
    const bool stoppedHere = panel.LastReplayStop && panel.LastReplayStop->Step == entry.Step;
    if (stoppedHere) limit = panel.LastReplayStop->Samples;
    // Faults and messages end a Draw here as on the plane; what was drawn
    // before them is kept, as there.
    const TSampling sampling =
        SampleCurve(record, panel.SettingsOnPage(entry, panel.View), limit, done, drawWatch);
    if (sampling.End == TSamplingEnd::Cancelled) return std::nullopt;
    if (stoppedHere) break;
  }
  return plane.Picture(record);
}
