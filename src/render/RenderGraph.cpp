#include "RenderGraph.h"

#include <csignal>
#include <string_view>
#include <variant>

#include "Files.h"
#include "GraphAxes.h"
#include "GraphFiles.h"
#include "GraphSession.h"
#include "ProgressWatch.h"
#include "QuotedText.h"
#include "Session.h"

namespace {

// The text of a row for a curve option, in the standard notation.
std::string RowText(const TRenderCurve& curve) {
  switch (curve.Kind) {
    case TCurveKind::Parametric:
      return "(" + curve.Expression + ", " + curve.YOfT + ")";
    case TCurveKind::Polar:
      return "r = " + curve.Expression;
    // A relation is a row of its own form.
    case TCurveKind::Function:
    case TCurveKind::Implicit:
      break;
  }
  return curve.Expression;
}

}  // namespace

TGraphSession GraphOfOptions(const TRenderOptions& options, TGraphSession graph) {
  TGraphState& state = graph.State;
  // A new workspace's one empty row gives way to the rows asked for.
  if (!options.Graph) state.Rows.clear();
  for (std::size_t i = 0; i < options.Curves.size(); ++i) {
    TGraphRowEntry row;
    row.Text = RowText(options.Curves[i]);
    std::vector<TColor> used;
    for (const TGraphRowEntry& other : state.Rows) used.push_back(other.Color);
    // --color by rank, as the classic Draws take it; else the palette's
    // next, as a new row of the window gets.
    row.Color = i < options.Colors.size() ? options.Colors[i]
                : !options.Colors.empty() ? options.Colors.back()
                                          : NextRowColor(used);
    if (options.TFrom) row.TFrom = *options.TFrom;
    if (options.TTo) row.TTo = *options.TTo;
    state.Rows.push_back(row);
  }
  if (options.LineWidth) {
    for (TGraphRowEntry& row : state.Rows) row.Width = *options.LineWidth;
  }
  if (options.XFrom) state.View.XFrom = *options.XFrom;
  if (options.XTo) state.View.XTo = *options.XTo;
  if (options.YFrom) state.View.YFrom = *options.YFrom;
  if (options.YTo) state.View.YTo = *options.YTo;
  if (options.Grid) state.Settings.Grid = true;
  if (options.NoAxes) state.Settings.Axes = false;
  if (options.LogX) state.Settings.XScale = TAxisScale::Logarithmic;
  if (options.LogY) state.Settings.YScale = TAxisScale::Logarithmic;
  if (options.Legend) state.Settings.Legend = *options.Legend;
  if (options.Size) {
    graph.Size = options.Size;
  } else if (!graph.Size) {
    graph.Size = std::pair{500, 500};
  }
  return graph;
}

int RenderGraph(const TRenderOptions& options, const TGraphRenderHooks& hooks) {
  TGraphSession graph;
  if (options.Graph) {
    auto read = ReadSessionFile(*options.Graph);
    if (const auto* error = std::get_if<TSessionError>(&read)) {
      hooks.Print(SessionRefusal(QuotedText(*options.Graph), *error));
      return kExitData;
    }
    TSession& session = std::get<TSession>(read);
    if (!session.Graph) {
      hooks.Print("'" + QuotedText(*options.Graph) +
                  "' holds no graph workspace: graph2d-render --session draws its page.");
      return kExitData;
    }
    graph = std::move(*session.Graph);
  } else {
    graph.State.Rows.emplace_back();
  }
  graph = GraphOfOptions(options, std::move(graph));
  const TGraphState& state = graph.State;

  TGraphMeaning meaning = ReadGraph(state);
  bool message = false;
  for (std::size_t i = 0; i < meaning.Rows.size(); ++i) {
    const TGraphRowMeaning& row = meaning.Rows[i];
    const std::string& said = row.Message.empty() ? row.SettingsMessage : row.Message;
    if (said.empty()) continue;
    hooks.Print("row " + std::to_string(i + 1) + " '" + QuotedText(state.Rows[i].Text) +
                "': " + said);
    message = true;
  }
  if (!meaning.ViewMessage.empty()) {
    hooks.Print(meaning.ViewMessage);
    message = true;
  }
  // Axes that cannot show even the view drawn instead (a logarithmic one
  // over the default range) would give paper only: nothing is drawn, and the
  // refusal was told above.
  if (!AxesRefusal(meaning.Scene).empty()) {
    if (meaning.ViewMessage.empty()) hooks.Print(AxesRefusal(meaning.Scene));
    return kExitMessage;
  }
  TJoinedWatch watch;
  LabelAreas(meaning, state, watch);
  const auto stopped = [&hooks] {
    const int signal = hooks.Signal();
    return signal == SIGINT ? kExitInterrupt : kExitTerminated;
  };
  if (hooks.Signal() != 0) return stopped();

  if (!options.Output) {
    // Drawn for its messages alone, as the classic Draws are without it.
    const TGraphFrame frame{graph.Size->first, graph.Size->second, 1};
    TGraphDrawn drawn;
    GraphImage(meaning.Scene, frame, watch, &drawn);
    if (hooks.Signal() != 0) return stopped();
    if (!drawn.Completed) {
      hooks.Print(drawn.Message.empty() ? hooks.TimeLimitReason() : drawn.Message);
      return kExitMessage;
    }
    return message ? kExitMessage : kExitDrawn;
  }
  std::string reason;
  const QByteArray bytes = GraphImageBytes(
      meaning.Scene, {graph.Size->first, graph.Size->second, 1}, options.Format, watch, reason);
  if (hooks.Signal() != 0) return stopped();
  if (bytes.isEmpty()) {
    // Stopped by the time limit, or a picture that could not be made: no
    // file is written, an earlier one stays.
    if (hooks.TimeIsUp()) {
      hooks.Print(hooks.TimeLimitReason());
      return kExitMessage;
    }
    hooks.Print("Cannot write '" + QuotedText(*options.Output) + "': " + reason + ".");
    return kExitWrite;
  }
  TFileWriter writer;
  reason = writer.Open(*options.Output);
  if (reason.empty()) reason = writer.Write(std::string_view(bytes.constData(), bytes.size()));
  if (reason.empty()) reason = writer.Flush();
  // The last look at the signals before the picture is put in place.
  if (hooks.Signal() != 0) {
    writer.Cancel();
    return stopped();
  }
  if (reason.empty()) reason = writer.Commit();
  if (!reason.empty()) {
    writer.Cancel();
    hooks.Print("Cannot write '" + QuotedText(*options.Output) + "': " + reason + ".");
    return kExitWrite;
  }
  return message ? kExitMessage : kExitDrawn;
}
