#include "Replay.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

#include "Interrupt.h"
#include "NumberText.h"
#include "ProgressWatch.h"
#include "ProvedBreaks.h"
#include "ProvedCurve.h"
#include "ProvedRelation.h"
#include "Relation.h"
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

namespace {

// A count of pixels as a number of the translation's forms.
int PixelCount(std::int64_t pixels) {
  return static_cast<int>(std::min<std::int64_t>(pixels, INT32_MAX));
}

}  // namespace

std::string UnknownMessage(std::int64_t unknown) {
  const int n = PixelCount(unknown);
  return QCoreApplication::translate("TControl_Panel", "Proved: %n pixel(s) unknown", nullptr, n)
      .toStdString();
}

std::string ProofStoppedMessage(std::int64_t unknown) {
  const int n = PixelCount(unknown);
  return QCoreApplication::translate("TControl_Panel", "Proof stopped: %n pixel(s) left unknown",
                                     nullptr, n)
      .toStdString();
}

namespace {

// The watch of a proof: the Draw's own, with the proof's polls counted and,
// with a limit, the proof stopped after that many. A proof polls at the
// same points of its work every time, so the count says where it stopped.
class TProofWatch final : public TSamplingWatch {
 public:
  TProofWatch(TSamplingWatch& watch, std::int64_t limit) : watch_(watch), limit_(limit) {}
  void Begin(const std::int32_t& done, std::int32_t expected) override {
    watch_.Begin(done, expected);
  }
  void Poll() override {
    if (limit_ >= 0 && polls_ >= limit_) {
      limited_ = true;
      throw DrawInterrupted();
    }
    watch_.Poll();
    ++polls_;
  }
  void End() override { watch_.End(); }
  std::int64_t Polls() const { return polls_; }
  bool Limited() const { return limited_; }

 private:
  TSamplingWatch& watch_;
  std::int64_t limit_;
  std::int64_t polls_ = 0;
  bool limited_ = false;
};

// Proves the curve the sampler set up (or the relation of an implicit
// Draw) on the record's plane and paints its pixels there. A relation that
// does not read ends the Draw with its message.
void Prove(TPlotRecord& plot, const TDrawSettings& settings, const TParameterTexts& parameters,
           const TSampling& sampling, std::int64_t proofLimit, TSamplingWatch& watch,
           TDrawResult& result) {
  TDrawOutcome& outcome = result.Outcome;
  // The sampling stopped: so is the proof, before it began, which leaves
  // every pixel unknown; a replay of the step stops it there again.
  const bool sampledWhole = sampling.End != TSamplingEnd::Cancelled;
  TProofWatch proofWatch(watch, sampledWhole ? proofLimit : 0);
  std::int64_t unknown = 0;
  bool stopped = false;
  if (settings.Kind == TCurveKind::Implicit) {
    const auto read =
        // Each side in the Draw's notation, with x and y its variables.
        ReadRelation(settings.Expression, [&plot, &settings](std::string text, std::string& error,
                                                             TPostfixProgram& program) {
          CompileInNotation(plot, settings, text, 'x', program, 'y');
          error = plot.ErrorText;
        });
    if (const auto* message = std::get_if<TRelationMessage>(&read)) {
      outcome = {TDrawOutcome::TKind::Message, message->Translated().toStdString()};
      return;
    }
    const TRelationStates states =
        ProveRelation(plot, std::get<TRelation>(read), TProofBudget{}, proofWatch);
    PaintRelation(plot.Plane(), states, settings.Color);
    unknown = states.UnknownCount();
    stopped = states.Statistics.Stopped;
  } else {
    const TPixelStates states =
        ProveCurve(plot, sampling.TFrom, sampling.TTo, TProofBudget{}, proofWatch);
    PaintStates(plot.Plane(), states, settings.Color);
    unknown = states.UnknownCount();
    stopped = states.Statistics.Stopped;
    // The holes and jumps of y = f(x) that the complete analysis proves, as
    // dots over the proof's pixels. It reads the control panel's language
    // only, and its polls are the proof's, stopped with it.
    if (settings.Kind == TCurveKind::Function && settings.Notation == TNotation::Classic &&
        !stopped) {
      const std::vector<TBreakDot> dots =
          BreakDots(plot, settings.Expression, parameters, proofWatch, stopped);
      PaintDots(plot.Plane(), plot, dots, settings.Color);
    }
  }
  plot.Plane().ShowPlane();
  result.ProofPolls = proofWatch.Polls();
  result.ProofLimited = proofWatch.Limited();
  outcome.Unknown = unknown;
  // Samples skipped are no news in a proved Draw: its curve is not theirs.
  outcome.Skipped = 0;
  if (!sampledWhole || (stopped && !proofWatch.Limited())) {
    outcome = {TDrawOutcome::TKind::Cancelled, ProofStoppedMessage(unknown), 0, 0, unknown};
  } else if (outcome.Kind != TDrawOutcome::TKind::PointLimit) {
    outcome = {TDrawOutcome::TKind::Normal, UnknownMessage(unknown), 0, 0, unknown};
  }
}

}  // namespace

TDrawResult SampleOnPage(const TPage& page, TPlotRecord& plot, const TDrawSettings& settings,
                         std::int32_t sampleLimit, std::int32_t& points, std::int64_t proofLimit) {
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
  if (IsProved(settings) && sampling.End != TSamplingEnd::Message &&
      sampling.End != TSamplingEnd::Fault) {
    Prove(plot, settings, page.ParametersInForce(), sampling, proofLimit, watch, result);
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
  // A stopped Draw is a step that replays only the samples it finished,
  // and a stopped proof only the polls that went on.
  if (outcome.Kind == TDrawOutcome::TKind::Cancelled) {
    step.SampleLimit = points;
    if (result.ProofPolls >= 0) step.ProofLimit = result.ProofPolls;
  }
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
    std::int64_t proofLimit = history.Steps()[entry.Step].ProofLimit;
    const bool stoppedHere = following && followed.Step == entry.Step;
    if (stoppedHere) {
      limit = followed.Samples;
      proofLimit = followed.ProofPolls;
    }
    const TDrawSettings settings = page.SettingsOnPage(entry, view);
    result.LastSettings = settings;
    const TDrawResult drawn = SampleOnPage(page, plot, settings, limit, points, proofLimit);
    if (drawn.Segments) result.LastSegments = drawn.Segments;
    const TDrawOutcome& outcome = drawn.Outcome;
    if (outcome.Kind == TDrawOutcome::TKind::Cancelled) {
      result.Stopped = true;
      if (follow) break;
      // A step's own sample limit ends it as Normal, so a Cancelled outcome
      // here is the replay being stopped now.
      stop = TReplayStop{entry.Step, row + 1, points, 0, drawn.ProofPolls};
      history.SetOutcome(
          entry.Step, {TDrawOutcome::TKind::Cancelled,
                       drawn.ProofPolls >= 0 ? outcome.Text : ReplayStoppedMessage(points), points,
                       0, outcome.Unknown});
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
    const bool ownLimit =
        drawn.ProofLimited || (!IsProved(settings) && limit >= 0 && points == limit &&
                               outcome.Kind == TDrawOutcome::TKind::Normal);
    if (!ownLimit) {
      history.SetOutcome(entry.Step, outcome);
    }
  }
  if (!follow) {
    page.LastReplayStop = stop;
    page.LastReplayEnded = result.Ended;
  }
  return result;
}
