#pragma once
// The graph workspace in a session file: the member "graph" (version 3 of
// the format, docs/session-format.md) with the document's rows, view,
// options, areas and tangents, and the size of the plot that showed it.
// Reading checks every value and names the member that is wrong, as the
// rest of the session's reading does.

#include <QJsonObject>
#include <QJsonValue>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "GraphDocument.h"

struct TSessionError;

/// The most rows, and the most areas and tangents each, a file may hold.
inline constexpr std::size_t kMaxGraphRows = 1000;

/// A workspace as a session file holds it.
struct TGraphSession {
  /// Areas and tangents name their rows by index in Rows.
  TGraphState State;
  /// The plot's size in pixels of the screen's layout when it was written
  /// (graph2d-render draws at this size unless told otherwise).
  std::optional<std::pair<int, int>> Size;
  friend bool operator==(const TGraphSession&, const TGraphSession&) = default;
};

/// The document's state with its areas and tangents naming their rows by
/// index, as a file holds them (ids are the document's own).
TGraphState StateWithIndexes(const TGraphState& state);

/// The member "graph".
QJsonObject GraphJson(const TGraphSession& graph);

/// Reads the member "graph"; a value that is wrong gives the refusal, its
/// field named from "graph." on ("graph.rows[2].width").
std::variant<TGraphSession, TSessionError> ReadGraphJson(const QJsonValue& value);
