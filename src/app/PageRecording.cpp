#include "PageRecording.h"

#include <vector>

#include "ControlPanel.h"
#include "Draw2D.h"
#include "History.h"
#include "Parameters.h"
#include "Sampler.h"

TVectorPicture RecordPage(TControl_Panel& panel, const TDraw2D& plot) {
  TRecordingPlane plane(plot.PlaneWidth(), plot.PlaneHeight(), plot.PixelRatio());
  TPlotRecord record(plane);
  const THistory& history = panel.History();
  const std::vector<TPageEntry> page = history.Page();
  // The sampler polls for interrupts as every Draw does; a signal that stops
  // graph2d-render stops this replay too, and no picture is written then.
  TSamplingWatch watch;
  for (const TPageEntry& entry : page) {
    if (!entry.Shown) continue;
    const TStep& step = history.Steps()[entry.Step];
    TDrawSettings settings = step.Settings;
    settings.Color = entry.Color;
    if (panel.View) {
      settings.XFrom = panel.View->XFrom;
      settings.XTo = panel.View->XTo;
      settings.YFrom = panel.View->YFrom;
      settings.YTo = panel.View->YTo;
    }
    std::int32_t limit = step.SampleLimit;
    const bool stoppedHere = panel.LastReplayStop && panel.LastReplayStop->Step == entry.Step;
    if (stoppedHere) limit = panel.LastReplayStop->Samples;
    SetParameters(record, panel.ParametersInForce());
    std::int32_t done = 0;
    // Faults and messages end a Draw here as on the plane; what was drawn
    // before them is kept, as there.
    SampleCurve(record, settings, limit, done, watch);
    if (stoppedHere) break;
  }
  return plane.Picture(record);
}
