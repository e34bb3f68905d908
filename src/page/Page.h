#pragma once
// The page as a document: the Draw history and its undo position, the
// parameters in force, the view in force, the plane's size, the texts of
// the control panel and of the curve windows, and how the last replay went.
// It knows no window: the windows show it and change it only through its
// operations (HistoryEdits.h), and graph2d-render builds one from its
// options. Whoever shows the page observes it and is told what a change
// asks of them (draw the page again, show the texts again), so that the
// page never reaches into a view.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DrawData.h"
#include "History.h"
#include "Parameters.h"
#include "PlotRecord.h"

/// The texts of a parametric or polar curve's window as typed (UTF-8): its
/// expressions (YOfT: the parametric y(t) only), its t range and its
/// segments; of the implicit curve's window, its relation (Expression)
/// alone.
struct TCurveTexts {
  std::string Expression, YOfT, TFrom, TTo, Segments;
  friend bool operator==(const TCurveTexts&, const TCurveTexts&) = default;
};

/// What a change of the page asks of whoever shows it.
struct TPageChange {
  /// The plane is to be drawn again from the page (ReplayPage): its Draws,
  /// their colours, the parameters or the view changed.
  bool Replay = false;
  /// The texts changed (a Use, its Undo, a session): the boxes are to show
  /// those of a Draw of TextsKind again: the panel's own for y = f(x); for
  /// a parametric or polar curve the panel's ranges, Show Axes, colour and
  /// Draw Where Defined and that kind's window's texts, the window shown.
  bool Texts = false;
  TCurveKind TextsKind = TCurveKind::Function;
  /// The plane's size changed (a session): the plane is to take it first.
  bool PlaneSize = false;
};

/// The one page of a set of windows (or of a graph2d-render run).
class TPage {
 public:
  /// An empty history, no parameters, the standard plane, and the texts
  /// the panel and the curve windows start with.
  TPage();
  TPage(const TPage&) = delete;
  TPage& operator=(const TPage&) = delete;

  /// Every Draw and Clear as a step, and the curve list's changes.
  THistory& History() { return history_; }
  const THistory& History() const { return history_; }

  /// The panel's texts, Show Axes, curve colour, Draw Where Defined, Draw
  /// Proved and notation, as a y = f(x) Draw reads them (Kind is always
  /// Function).
  TDrawSettings Panel;
  /// The texts of the window of a parametric, polar or implicit curve.
  TCurveTexts& CurveTexts(TCurveKind kind);
  const TCurveTexts& CurveTexts(TCurveKind kind) const;
  /// What a Draw of that kind reads: for y = f(x) Panel; for a parametric,
  /// polar or implicit curve the panel's ranges, Show Axes, colour, Draw
  /// Where Defined, Draw Proved and notation with the texts of the kind's
  /// window.
  TDrawSettings CurrentSettings(TCurveKind kind = TCurveKind::Function) const;
  /// Puts the texts, Show Axes, colour, Draw Where Defined, Draw Proved and
  /// notation of settings in place: settings of another kind than y = f(x)
  /// leave the panel's expression and segments alone and fill the kind's
  /// window's texts.
  void PutSettings(const TDrawSettings& settings);

  /// The parameters' values as typed (Parameters.h): every Draw and replay
  /// reads them. LiveParameters, while set, are read in their place (a
  /// slider being dragged or played).
  TParameterTexts Parameters{};
  std::optional<TParameterTexts> LiveParameters;
  /// The values the Draws read now: LiveParameters while set, else
  /// Parameters.
  const TParameterTexts& ParametersInForce() const {
    return LiveParameters ? *LiveParameters : Parameters;
  }

  /// The view in force: the four ranges that every replay without a view of
  /// its own gives each Draw of the page in place of its own, so that after
  /// a zoom the plane keeps agreeing with the boxes. Set by a view change;
  /// cleared by Home (every step its own ranges again), by putting a session
  /// in place, and by a Draw whose ranges are not the view's.
  std::optional<TViewRanges> View;

  /// The plane's size in pixels of the screen's layout (the plot window's
  /// client area; the plane has more pixels on a high-density screen).
  int PlaneWidth = kStandardPlaneSide;
  int PlaneHeight = kStandardPlaneSide;

  /// How the last Draw made ended (Normal before the first); a replay
  /// leaves it as it is.
  TDrawOutcome LastOutcome;
  /// Where the last replay was stopped; nullopt when it ran to its end (and
  /// before the first).
  std::optional<TReplayStop> LastReplayStop;
  /// How many Draws of the last replay ended with a message, the point
  /// limit or a fault (the one stopped not counted).
  int LastReplayEnded = 0;

  /// What a replay gives a Draw of the page: its step's settings in the
  /// colour the page gives it, with the four ranges of the view (when
  /// given) in place of its own.
  TDrawSettings SettingsOnPage(const TPageEntry& entry,
                               const std::optional<TViewRanges>& view) const;

  /// Whoever shows the page: told of every change, in the order they began
  /// to observe, until they forget it with the number Observe gave.
  using TObserver = std::function<void(const TPageChange&)>;
  std::size_t Observe(TObserver observer);
  void Forget(std::size_t observer);
  /// Tells every observer of a change (the operations do; a view that
  /// changed what the page shows, such as the plane's size, does too).
  void Changed(const TPageChange& change = {});

 private:
  THistory history_;
  TCurveTexts parametric_;
  TCurveTexts polar_;
  TCurveTexts implicit_;
  std::vector<std::pair<std::size_t, TObserver>> observers_;
  std::size_t nextObserver_ = 0;
};
