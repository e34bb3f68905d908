#pragma once
// Drawing the page onto a plot record, through the one sampler (Sampler.h):
// a Draw as pressed, recorded as a step of the history, and the replay of
// the page's shown Draws, which the plot window, the page's vector picture
// and graph2d-render all make through ReplayPage.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "DrawData.h"
#include "Fault.h"
#include "Page.h"
#include "PlotRecord.h"

/// The message of a Draw stopped after `samples` samples were computed;
/// they are drawn. Czech, like the engine's messages, agreeing with the
/// number ("vykreslen jen první bod", "vykresleny první 3 body",
/// "vykresleno prvních 37 bodů").
std::string CancelledMessage(std::int32_t samples);
/// The recorded outcome of the Draw in which a replay was stopped, after
/// `samples` samples (English, translated).
std::string ReplayStoppedMessage(std::int32_t samples);
/// The recorded outcome of a Draw where defined that skipped samples
/// (English, translated): how many, and the first one's reason.
std::string SkippedMessage(std::int32_t skipped, const std::string& reason);
/// The outcome of a proved Draw (or an implicit curve) that ended normally:
/// how many of its pixels are unknown (English, translated).
std::string UnknownMessage(std::int64_t unknown);
/// The outcome of a proved Draw whose proof was stopped (English,
/// translated): how many pixels it left unknown.
std::string ProofStoppedMessage(std::int64_t unknown);
/// The recorded outcome of a Draw that a stopped replay did not reach
/// (English, translated).
std::string NotDrawnMessage();

/// What one Draw onto a record gave.
struct TDrawResult {
  /// How it ended: Normal, Message, PointLimit or Cancelled (Samples: the
  /// points computed), or Fault with the fault's text and a full stop.
  TDrawOutcome Outcome;
  /// The fault that ended it, for the caller to raise where it tells
  /// faults (the window's handler guard).
  std::optional<TFaultKind> Fault;
  /// The number of segments read from the text, once it was read.
  std::optional<std::int32_t> Segments;
  /// A proved Draw (or an implicit curve) that was proved: the polls of its
  /// proof that went on (TStep::ProofLimit); -1 otherwise.
  std::int64_t ProofPolls = -1;
  /// Whether its proof was stopped by its own limit rather than the
  /// progress service.
  bool ProofLimited = false;
};

/// Samples one Draw onto plot with the page's parameters in force (the
/// record's K N R S T Y Z), at most sampleLimit samples (-1: no limit of
/// its own); `points` counts the samples as they are computed (points 0 ..
/// points-1 of the record hold them). Watched by the progress service as a
/// Draw. Changes nothing of the page.
///
/// A proved Draw (IsProved) is then proved on the plane its sampling set
/// up, ProveCurve (ProveRelation for an implicit curve, whose relation is
/// read by ReadRelation) with the default budget, and its states painted
/// (PaintStates, PaintRelation): its outcome says how many pixels are
/// unknown (UnknownMessage). The proof stops after proofLimit polls of its
/// watch (-1: no limit of its own) or when the progress service stops it,
/// which leaves what it did not prove unknown; a sampling that was stopped
/// stops the proof before it begins. A proof stopped by the service ends
/// the Draw Cancelled (ProofStoppedMessage).
TDrawResult SampleOnPage(const TPage& page, TPlotRecord& plot, const TDrawSettings& settings,
                         std::int32_t sampleLimit, std::int32_t& points,
                         std::int64_t proofLimit = -1);

/// Draw: samples settings onto plot (SampleOnPage) and hands the result to
/// sampled (the window shows a message, the point limit or a stop in its
/// error box: Told), then records the Draw as a step (a stopped one as a
/// step that replays only the samples it finished) with its outcome, which
/// becomes the page's LastOutcome, and tells the page's observers. Ranges
/// typed over the view's end the view. A fault is recorded like any end,
/// and returned.
TDrawResult DrawOnPage(TPage& page, TPlotRecord& plot, const TDrawSettings& settings,
                       std::int32_t& points,
                       const std::function<void(const TDrawResult&)>& sampled = {});
/// Whether a Draw that ended so is told to whoever pressed it: a message,
/// the point limit or a stop (a fault is told as a fault).
bool Told(const TDrawOutcome& outcome);

/// What a replay is for.
enum class TReplayMode {
  /// The page's own plane (the window's, graph2d-render's): every shown
  /// Draw's outcome is recorded in the history, and a stop is the page's
  /// LastReplayStop.
  Replay,
  /// Another record of the page as the last replay left it (its vector
  /// picture): the Draw that replay stopped in takes the samples it
  /// finished and the Draws after it are left out; the page is not changed.
  Follow,
};

/// What a replay gave.
struct TReplayResult {
  /// How many Draws ended with a message, the point limit or a fault (the
  /// one stopped not counted).
  int Ended = 0;
  /// Whether the progress service stopped it.
  bool Stopped = false;
  /// The settings and segments of the last Draw made, when any was.
  std::optional<TDrawSettings> LastSettings;
  std::optional<std::int32_t> LastSegments;
};

/// Fills plot's plane white and draws every shown Draw of the page, in
/// order, through the sampler with the page's parameters in force, each with
/// its step's own texts, Show Axes and the colour the page gives it, and,
/// when view is given (else when the page's View is in force), its four
/// ranges in place of the step's. The record's curve colour is as before
/// afterwards. `points` ends as the last Draw's samples.
///
/// The whole replay reports to the progress service as one piece of work,
/// timed from its start. When the service stops it, no later Draw is made:
/// the plane keeps the Draws before and the finished samples of the one
/// stopped. In Replay mode that Draw's outcome is Cancelled
/// (ReplayStoppedMessage), the shown Draws after it get NotDrawn, and the
/// page's LastReplayStop says where; LastReplayEnded is the result's Ended.
TReplayResult ReplayPage(TPage& page, TPlotRecord& plot, std::int32_t& points,
                         TReplayMode mode = TReplayMode::Replay,
                         const std::optional<TViewRanges>& view = std::nullopt);
