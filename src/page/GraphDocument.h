#pragma once
// The graph workspace as a document: its rows as typed (each with its look,
// its domain and, for a constant, its slider), the view as the range boxes
// hold it, the options of the picture and the areas and tangents placed on
// it, with an undo history of its own. It knows no window: the workspace
// window shows it and changes it only through the operations below, and
// graph2d-render builds one from a session file or from its options. Whoever
// shows the document observes it and is told what changed, so that the
// document never reaches into a view.
//
// What the rows mean (a curve, a definition, a constant, points, a relation)
// is read from their texts by GraphRows.h; the document only keeps the texts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Color.h"
#include "GraphScene.h"

/// One row of the workspace as the user left it. Every text is kept exactly
/// as typed.
struct TGraphRowEntry {
  /// Names the row within its document while it lives (areas and tangents
  /// name their rows by it); not kept in files, where rows are in order.
  std::uint32_t Id = 0;
  std::string Text;
  bool Visible = true;
  TColor Color = kRowPalette.front();
  /// The line's width in pixels of the screen's layout, kMinRowWidth to
  /// kMaxRowWidth.
  int Width = static_cast<int>(kDefaultRowWidth);
  TLineStyle Style = TLineStyle::Solid;
  /// A curve y = f(x) is drawn only for x from DomainFrom to DomainTo, where
  /// given (expressions; empty: no bound on that side).
  std::string DomainFrom, DomainTo;
  /// The range of t of a parametric or polar curve (expressions).
  std::string TFrom = "0", TTo = "2pi";
  /// The slider of a constant a = 2: its ends and its step (expressions).
  std::string SliderFrom = "-10", SliderTo = "10", SliderStep = "0.1";
  /// A row of points: each dot carries its name or its coordinates.
  bool Labels = false;
  friend bool operator==(const TGraphRowEntry&, const TGraphRowEntry&) = default;
};

/// The view as the range boxes hold it (expressions such as 2pi or -pi/2).
struct TGraphViewTexts {
  std::string XFrom = "-10", XTo = "10", YFrom = "-10", YTo = "10";
  friend bool operator==(const TGraphViewTexts&, const TGraphViewTexts&) = default;
};

/// How the picture around the rows looks, and how angles are read.
struct TGraphSettings {
  bool Grid = true;
  bool MinorGrid = true;
  bool Axes = true;
  bool EqualScale = true;
  bool PiTicksX = false;
  bool PiTicksY = false;
  /// Each axis linear or logarithmic; a logarithmic one takes only a range
  /// wholly above 0.
  TAxisScale XScale = TAxisScale::Linear;
  TAxisScale YScale = TAxisScale::Linear;
  std::string XName = "x", YName = "y";
  TLegendPlace Legend = TLegendPlace::TopRight;
  /// Angles of the trigonometric functions in degrees.
  bool Degrees = false;
  /// Curves, areas and dots antialiased; off, a curve one pixel wide inks
  /// the pixels the classic plane's Draw inks.
  bool Smooth = true;
  friend bool operator==(const TGraphSettings&, const TGraphSettings&) = default;
};

/// An area between the curve of row Row and the x axis, or the curve of row
/// Other, from From to To (expressions).
struct TGraphAreaEntry {
  std::uint32_t Row = 0;
  std::optional<std::uint32_t> Other;
  std::string From, To;
  friend bool operator==(const TGraphAreaEntry&, const TGraphAreaEntry&) = default;
};

/// A tangent of the curve of row Row at x = At (an expression).
struct TGraphTangentEntry {
  std::uint32_t Row = 0;
  std::string At;
  friend bool operator==(const TGraphTangentEntry&, const TGraphTangentEntry&) = default;
};

/// Everything a workspace file keeps of the document.
struct TGraphState {
  std::vector<TGraphRowEntry> Rows;
  TGraphViewTexts View;
  TGraphSettings Settings;
  std::vector<TGraphAreaEntry> Areas;
  std::vector<TGraphTangentEntry> Tangents;
  friend bool operator==(const TGraphState&, const TGraphState&) = default;
};

/// What a change of the document asks of whoever shows it.
struct TGraphChange {
  /// Rows were added, removed or moved, or everything was replaced (Undo,
  /// Redo, a file): the list is to be shown again.
  bool Structure = false;
  /// Only this row's entry changed (typing, its look, its slider).
  std::optional<std::uint32_t> Row = std::nullopt;
  bool View = false;
  bool Settings = false;
  bool Tools = false;
};

/// One workspace document.
class TGraphDocument {
 public:
  /// At most this many steps can be undone; older ones are forgotten.
  static constexpr std::size_t kMaxUndoSteps = 500;
  /// The texts of the states kept for Undo and Redo take at most about
  /// this many bytes; the oldest steps are forgotten first, the newest
  /// always stays.
  static constexpr std::size_t kMaxUndoBytes = 64 * 1024 * 1024;

  /// One empty row, the default view and options.
  TGraphDocument();
  TGraphDocument(const TGraphDocument&) = delete;
  TGraphDocument& operator=(const TGraphDocument&) = delete;

  const TGraphState& State() const { return state_; }
  const std::vector<TGraphRowEntry>& Rows() const { return state_.Rows; }
  /// The row's index, or nullopt when no row has that id.
  std::optional<std::size_t> IndexOf(std::uint32_t id) const;
  const TGraphRowEntry* Row(std::uint32_t id) const;

  // ---- edits: each is one step of the history, unless said otherwise

  /// Sets a row's text. Typing into one row is one step: consecutive texts
  /// of the same row join the step the first began, until EndTyping or any
  /// other edit. Unknown id or the same text: nothing happens.
  void SetRowText(std::uint32_t id, const std::string& text);
  /// Ends the step of the typing in progress, if any.
  void EndTyping();
  /// Gives a row everything of entry except its id (its look, domain,
  /// slider, t range, text). A slider dragged or played (sliding) joins the
  /// step its first value began, as typing does.
  void SetRow(std::uint32_t id, const TGraphRowEntry& entry, bool sliding = false);
  /// Inserts a new row at index (clamped to the rows), with the text and the
  /// colour no other row has while one is left (NextRowColor); returns its
  /// id.
  std::uint32_t InsertRow(std::size_t index, const std::string& text = {});
  /// A copy of the row right after it, in a new colour; returns its id
  /// (nullopt for an unknown id).
  std::optional<std::uint32_t> DuplicateRow(std::uint32_t id);
  /// Removes the row, with the areas and tangents that name it. The last
  /// row is emptied instead, so that there is always a row to type into.
  void RemoveRow(std::uint32_t id);
  /// Moves the row to index (clamped).
  void MoveRow(std::uint32_t id, std::size_t index);
  /// Sets the range boxes' texts. A view changed by the mouse (zoom, pan;
  /// gesture) joins the step of the gesture before it, as typing does.
  void SetView(const TGraphViewTexts& view, bool gesture = false);
  void SetSettings(const TGraphSettings& settings);
  /// Adds an area or a tangent (rows named must exist); removes one by
  /// index.
  void AddArea(const TGraphAreaEntry& area);
  void RemoveArea(std::size_t index);
  void AddTangent(const TGraphTangentEntry& tangent);
  void RemoveTangent(std::size_t index);
  /// Removes every area and tangent at once; none: nothing happens.
  void RemoveTools();
  /// Puts a whole state in place as one step (rows get new ids; areas and
  /// tangents naming rows by their index in state are given their ids).
  /// With `fresh`, as a new document: the history is cleared instead.
  void Replace(const TGraphState& state, bool fresh = false);

  // ---- the history

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  /// Takes back the last step (the typing in progress ends first); nothing
  /// to undo: nothing happens.
  void Undo();
  void Redo();
  /// Counts every change (edits, Undo, Redo): a file or the autosave holds
  /// the document as long as this is what it was when it was written.
  std::uint64_t Changes() const { return changes_; }

  // ---- observers

  /// Told of every change, in the order they began to observe.
  using TObserver = std::function<void(const TGraphChange&)>;
  std::size_t Observe(TObserver observer);
  void Forget(std::size_t observer);

 private:
  // What joins a step already begun: typing into a row, a slider, a
  // gesture of the view.
  enum class TOpen : std::uint8_t { None, Typing, Sliding, Gesture };
  // Begins a step (or joins the open one of the same kind and row).
  void Begin(TOpen open = TOpen::None, std::uint32_t row = 0);
  void Tell(const TGraphChange& change);
  // Gives rows of a state that came from elsewhere ids of this document.
  void Renumber(TGraphState& state) const;
  std::uint32_t NewId() { return nextId_++; }
  // Forgets the oldest steps beyond the bounds.
  void Bound();

  TGraphState state_;
  std::vector<TGraphState> undo_, redo_;
  TOpen open_ = TOpen::None;
  std::uint32_t openRow_ = 0;
  std::uint32_t nextId_ = 1;
  std::uint64_t changes_ = 0;
  std::vector<std::pair<std::size_t, TObserver>> observers_;
  std::size_t nextObserver_ = 0;
};

/// The texts a state holds, in bytes: what it costs kept for Undo.
std::size_t StateBytes(const TGraphState& state);
