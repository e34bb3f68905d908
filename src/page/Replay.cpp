#include "Replay.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

#include "NumberText.h"
#include "ProgressWatch.h"
#include "Sampler.h"

std::string CancelledMessage(std::int32_t samples) {
  const std::string n = IntToText(samples);
  std::string text = "Kreslení přerušeno: ";
  if (samples == 0) return text + "nevykreslen žádný bod";
  if (samples == 1) return text + "vykreslen jen první bod";
  if (samples >= 2 && samples <= 4) return text + "vykresleny první " + n + " body";
  return text + "vykresleno prvních " + n + " bodů";
}

std::string ReplayStoppedMessage(std::int32_t samples) {
  return QCoreApplication::translate("TControl_Panel", "Replay stopped here (samples drawn: %1)")
      .arg(samples)
      .toStdString();
}

std::string SkippedMessage(std::int32_t skipped, const std::string& reason) {
  return QCoreApplication::translate("TControl_Panel", "%n sample(s) skipped where undefined: %1",
                                     nullptr, skipped)
      .arg(QString::fromStdString(reason))
      .toStdString();
}

std::string NotDrawnMessage() {
  return QCoreApplication::translate("TControl_Panel",
                                     "Not drawn: the replay was stopped before it")
      .toStdString();
}

TDrawResult SampleOnPage(const TPage& page, TPlotRecord& plot, const TDrawSettings& settings,
                         std::int32_t sampleLimit, std::int32_t& points) {
  SetParameters(plot, page.ParametersInForce());
  TJoinedWatch watch;
  TSampling sampling = SampleCurve(plot, settings, sampleLimit, points, watch);
  if (sampling.End == TSamplingEnd::Message && sampling.Text == kMsgCurveReadsX) {
    sampling.Text = QCoreApplication::translate("TSampler", kMsgCurveReadsX).toStdString();
  }
  TDrawResult result;
  result.Segments = sampling.Segments;
  TDrawOutcome& outcome = result.Outcome;
  if (sampling.Skipped > 0) {
    // Said in the curve list, never in a box: a Draw where defined is
    // expected to meet such samples.
    outcome.Skipped = sampling.Skipped;
    outcome.Text = SkippedMessage(sampling.Skipped, sampling.SkipReason);
  }
  switch (sampling.End) {
    case TSamplingEnd::Fault:
      result.Fault = *sampling.FaultKind;
      outcome = {TDrawOutcome::TKind::Fault, sampling.Text};
      break;
    case TSamplingEnd::Message:
      outcome = {TDrawOutcome::TKind::Message, sampling.Text};
      break;
    case TSamplingEnd::PointLimit:
      outcome = {TDrawOutcome::TKind::PointLimit, sampling.Text, 0, sampling.Skipped};
      break;
    case TSamplingEnd::Cancelled:
      outcome = {TDrawOutcome::TKind::Cancelled, CancelledMessage(points), 0, sampling.Skipped};
      break;
    case TSamplingEnd::Range:
    case TSamplingEnd::SampleLimit:
      break;
  }
  return result;
}

bool Told(const TDrawOutcome& outcome) {
  return outcome.Kind == TDrawOutcome::TKind::Message ||
         outcome.Kind == TDrawOutcome::TKind::PointLimit ||
         outcome.Kind == TDrawOutcome::TKind::Cancelled;
}

TDrawResult DrawOnPage(TPage& page, TPlotRecord& plot, const TDrawSettings& settings,
                       std::int32_t& points,
                       const std::function<void(const TDrawResult&)>& sampled) {
  points = 0;
  page.LastOutcome = {};
  // Ranges typed over the view's end it: the page now holds a Draw at
  // ranges of its own, and replays give every step its own again.
  if (page.View &&
      !(*page.View == TViewRanges{settings.XFrom, settings.XTo, settings.YFrom, settings.YTo})) {
    page.View.reset();
  }
  TStep step;
  step.Settings = settings;
  TDrawResult result = SampleOnPage(page, plot, settings, -1, points);
  if (sampled) sampled(result);
  TDrawOutcome& outcome = result.Outcome;
  outcome.Samples = points;
  // A stopped Draw is a step that replays only the samples it finished.
  if (outcome.Kind == TDrawOutcome::TKind::Cancelled) step.SampleLimit = points;
  step.Outcome = outcome;
  page.LastOutcome = outcome;
  page.History().Add(std::move(step));
  page.Changed();
  return result;
}

TReplayResult ReplayPage(TPage& page, TPlotRecord& plot, std::int32_t& points, TReplayMode mode,
                         const std::optional<TViewRanges>& asked) {
  const std::optional<TViewRanges> view = asked ? asked : page.View;
  const bool follow = mode == TReplayMode::Follow;
  // The stop of the replay this one follows.
  const bool following = follow && page.LastReplayStop.has_value();
  const TReplayStop followed = following ? *page.LastReplayStop : TReplayStop{};
  plot.FillPlane(255, 255, 255);
  // Whatever ends the replay, the record keeps its own curve colour.
  struct TRestore {
    TPlotRecord& plot;
    std::uint8_t red, green, blue;
    ~TRestore() {
      plot.CurveRed = red;
      plot.CurveGreen = green;
      plot.CurveBlue = blue;
    }
  } restore{plot, plot.CurveRed, plot.CurveGreen, plot.CurveBlue};
  THistory& history = page.History();
  TReplayResult result;
  if (!follow) page.LastReplayStop.reset();
  std::optional<TReplayStop> stop;
  const std::vector<TPageEntry> entries = history.Page();
  const auto draws = std::count_if(entries.begin(), entries.end(),
                                   [](const TPageEntry& entry) { return entry.Shown; });
  // One watch for all the Draws, timed from the start: sixty Draws of a
  // quarter of a second are a long replay that must show its progress and
  // stop as a whole, although none of them is long on its own.
  std::optional<TProgressWatch> watch;
  if (draws > 0) watch.emplace(points, 0, static_cast<int>(draws));
  int number = 0;
  for (std::size_t row = 0; row < entries.size(); ++row) {
    const TPageEntry& entry = entries[row];
    if (!entry.Shown) continue;
    // Stopped: the rest of the page is marked instead of drawn, so the curve
    // list tells which curves the plane lacks.
    if (stop) {
      history.SetOutcome(entry.Step, {TDrawOutcome::TKind::NotDrawn, NotDrawnMessage()});
      ++stop->NotDrawn;
      continue;
    }
    watch->NextDraw(++number);
    std::int32_t limit = history.Steps()[entry.Step].SampleLimit;
    const bool stoppedHere = following && followed.Step == entry.Step;
    if (stoppedHere) limit = followed.Samples;
    const TDrawSettings settings = page.SettingsOnPage(entry, view);
    result.LastSettings = settings;
    const TDrawResult drawn = SampleOnPage(page, plot, settings, limit, points);
    if (drawn.Segments) result.LastSegments = drawn.Segments;
    const TDrawOutcome& outcome = drawn.Outcome;
    if (outcome.Kind == TDrawOutcome::TKind::Cancelled) {
      result.Stopped = true;
      if (follow) break;
      // A step's own sample limit ends it as Normal, so a Cancelled outcome
      // here is the replay being stopped now.
      stop = TReplayStop{entry.Step, row + 1, points, 0};
      history.SetOutcome(entry.Step,
                         {TDrawOutcome::TKind::Cancelled, ReplayStoppedMessage(points), points});
      continue;
    }
    // Faults and messages end a Draw here as on the plane; what was drawn
    // before them is kept, as there.
    if (follow) {
      if (stoppedHere) break;
      continue;
    }
    if (outcome.Kind != TDrawOutcome::TKind::Normal) ++result.Ended;
    // A step stopped by its own sample limit keeps the outcome it was
    // recorded with: the replay ends where that Draw ended.
    if (!(limit >= 0 && points == limit && outcome.Kind == TDrawOutcome::TKind::Normal)) {
      history.SetOutcome(entry.Step, outcome);
    }
  }
  if (!follow) {
    page.LastReplayStop = stop;
    page.LastReplayEnded = result.Ended;
  }
  return result;
}
