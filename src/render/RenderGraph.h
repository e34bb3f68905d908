#pragma once
// graph2d-render's picture of the graph workspace: the rows of a --graph
// file and of the curve options read as the workspace window reads them,
// painted as its plot paints them, written to --output through the one
// atomic writer.

#include <functional>
#include <string>

#include "GraphSession.h"
#include "RenderOptions.h"

/// What the run around the picture tells it.
struct TGraphRenderHooks {
  /// The signal caught so far (0: none).
  std::function<int()> Signal;
  /// One line on standard error (a row's message, a refusal).
  std::function<void(const std::string&)> Print;
  /// Whether the run's time limit is reached.
  std::function<bool()> TimeIsUp;
  /// The line that says the time limit was reached.
  std::function<std::string()> TimeLimitReason;
};

/// Draws the workspace picture the options ask for (options.Workspace) and
/// writes it to --output, if given. Each row that does not read is told on
/// a line of its own ("row 2: ...") and draws nothing; the others draw.
/// Returns the exit status: 65 for a --graph file that cannot be read or
/// holds no workspace, 130 or 143 when stopped by a signal, 74 for a failed
/// write, 1 when a row or the view did not read or the time limit stopped
/// the picture (nothing is written then), else 0.
int RenderGraph(const TRenderOptions& options, const TGraphRenderHooks& hooks);

/// The workspace the options describe, with the --graph file's (in `graph`
/// on entry) first; the size it is drawn at (--size, else the file's, else
/// 500 x 500).
TGraphSession GraphOfOptions(const TRenderOptions& options, TGraphSession graph);
