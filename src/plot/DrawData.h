#pragma once
// The data of a Draw, free of any window: what a Draw reads, how it ended,
// the ranges a view puts in place of a step's own, where a replay stopped,
// and a step of the history. The history, sessions and the command line use
// these without knowing the control panel.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Color.h"

/// Told after a Draw whose sampling reached the end of the point table and
/// would have gone on: the first 801 points are drawn, the rest are not.
inline constexpr std::string_view msgTooManyPoints =
    "Příliš mnoho bodů: vykresleno jen prvních 801";

/// How the last Draw ended.
struct TDrawOutcome {
  enum class TKind {
    Normal,      ///< every sample drawn
    Message,     ///< the engine's message ended it; Text is the message
    PointLimit,  ///< the first 801 points drawn, the rest not; Text is the message
    Fault,       ///< a floating-point fault ended it; Text as the fault box shows it
    Cancelled,   ///< the user (or graph2d-render's limit) stopped it, or stopped the
                 ///< replay in it; Text is the message
    NotDrawn,    ///< a replay was stopped before it: not on the plane; Text says so
  };
  TKind Kind = TKind::Normal;
  /// Empty for Normal, but for a Draw where defined that skipped samples
  /// and a proved one (which says how many pixels are unknown).
  std::string Text;
  /// Samples whose y was computed (the points drawn, or that would have
  /// been had the Draw not ended early).
  std::int32_t Samples = 0;
  /// Drawn where defined: the samples skipped (Text then names how many and
  /// the first reason, for a Draw that otherwise ended normally).
  std::int32_t Skipped = 0;
  /// A proved Draw or an implicit curve: the pixels its proof left unknown
  /// (Text then names how many, for a Draw that otherwise ended normally);
  /// -1 for a sampled Draw, and for one that ended before its proof.
  std::int64_t Unknown = -1;
};

/// What kind of curve a Draw draws.
enum class TCurveKind : std::uint8_t {
  Function,    ///< y = f(x): Expression is f(x), sampled over the x range
  Parametric,  ///< x = X(t), y = Y(t): Expression is X(t), YOfT is Y(t)
  Polar,       ///< r = R(t), drawn as x = R(t)*cos(t), y = R(t)*sin(t): Expression is R(t)
  Implicit,    ///< a relation between x and y (x^2+y^2=4, y<sin(x)): Expression is its
               ///< text; always proved, never sampled
};

/// How a Draw draws its curve.
enum class TDrawMethod : std::uint8_t {
  Sampled,  ///< the samples joined by straight segments
  Proved,   ///< every pixel proved on, off or left unknown (ProvedCurve.h); the samples
            ///< are still taken, for the table of values
};

/// The language a Draw's expressions are written in.
enum class TNotation : std::uint8_t {
  Classic,   ///< the control panel's expression language (ToPostfix)
  Standard,  ///< the standard notation (Standard.h: CompileStandard), with definitions
};

/// What a Draw reads from the panel: the expression and the five edit texts
/// exactly as typed (UTF-8), Show Axes and the curve colour; and whether it
/// draws only where the curve is defined (Draw Where Defined: a sample the
/// engine refuses, or that faults, is skipped instead of ending the Draw).
///
/// A parametric or polar Draw reads its expressions, its t range and its
/// segments from the window of its kind, and the world window, Show Axes and
/// the colour from the panel; t is sampled from TFrom to TTo as x is in a
/// y = f(x) Draw. TFrom, TTo and YOfT mean nothing for a y = f(x) Draw.
///
/// An implicit curve reads its relation from its window and everything else
/// from the panel; it is proved pixel by pixel whatever Method says, and
/// its Segments mean nothing. Method, Notation, Definitions and Degrees are
/// the panel's for every kind, kept with each Draw as Draw Where Defined is.
/// Definitions (the rows f(x) = ..., a = ... that the expressions may use)
/// and Degrees (angles in degrees) mean something only in the standard
/// notation.
struct TDrawSettings {
  std::string Expression, XFrom, XTo, YFrom, YTo, Segments;
  bool ShowAxes = true;
  TColor Color = 0;
  bool WhereDefined = false;
  TCurveKind Kind = TCurveKind::Function;
  std::string YOfT{}, TFrom{}, TTo{};
  TDrawMethod Method = TDrawMethod::Sampled;
  TNotation Notation = TNotation::Classic;
  std::vector<std::string> Definitions{};
  bool Degrees = false;
  friend bool operator==(const TDrawSettings&, const TDrawSettings&) = default;
};

/// Whether a Draw of these settings is proved rather than sampled: a proved
/// Draw, and every implicit curve.
inline bool IsProved(const TDrawSettings& s) {
  return s.Method == TDrawMethod::Proved || s.Kind == TCurveKind::Implicit;
}

/// A Draw's curve in one line, as the curve list and the messages about a
/// Draw name it: f(x)'s expression as typed; "x(t) = X, y(t) = Y, t: a .. b"
/// and "r(t) = R, t: a .. b" for the other kinds.
inline std::string CurveText(const TDrawSettings& s) {
  const std::string range = ", t: " + s.TFrom + " .. " + s.TTo;
  switch (s.Kind) {
    case TCurveKind::Function:
    case TCurveKind::Implicit:
      break;
    case TCurveKind::Parametric:
      return "x(t) = " + s.Expression + ", y(t) = " + s.YOfT + range;
    case TCurveKind::Polar:
      return "r(t) = " + s.Expression + range;
  }
  return s.Expression;
}

/// The four range texts that a view change puts in place of each step's own.
struct TViewRanges {
  std::string XFrom, XTo, YFrom, YTo;
  friend bool operator==(const TViewRanges&, const TViewRanges&) = default;
};

/// Where the last replay of a page was stopped (the progress window's
/// Cancel, graph2d-render's limit or a signal).
struct TReplayStop {
  std::size_t Step = 0;      ///< the history step of the Draw stopped
  std::size_t Number = 0;    ///< its row in the curve list: 1 for the page's first Draw
  std::int32_t Samples = 0;  ///< its samples finished, which are drawn
  int NotDrawn = 0;          ///< shown Draws after it, left off the plane
  /// A proved Draw stopped in its proof: the proof's polls that went on
  /// (TStep::ProofLimit); -1 when it was stopped before its proof began.
  std::int64_t ProofPolls = -1;
};

/// One step of the history.
struct TStep {
  enum class TKind {
    Draw,     ///< a Draw as pressed: Settings, SampleLimit; Outcome how it ended
    Clear,    ///< a Clear: starts a new, empty page
    Show,     ///< shows the Draw Target again
    Hide,     ///< hides the Draw Target (it stays in the list)
    Delete,   ///< removes the Draw Target from the page
    Recolor,  ///< gives the Draw Target the colour Settings.Color
    Use,      ///< put the Draw Target's settings into the panel; Settings holds
              ///< the panel's settings before, for Undo
    Set,      ///< gives the parameter Letter the value text Value; Before holds
              ///< its text before, for Undo (an empty text is 0)
  };
  TKind Kind = TKind::Draw;
  TDrawSettings Settings;
  /// Draw: the samples it takes at most (-1: no limit of its own).
  std::int32_t SampleLimit = -1;
  /// Show, Hide, Delete, Recolor, Use: index of the Draw step they change.
  std::size_t Target = 0;
  /// Draw: how it ended when pressed, then how its last replay ended.
  TDrawOutcome Outcome;
  /// Set: the parameter's letter (lower case) and its texts after and
  /// before.
  char Letter = 0;
  std::string Value{}, Before{};
  /// A proved Draw or an implicit curve: the polls of its proof's watch that
  /// go on before the proof stops (-1: no limit of its own). A proof polls
  /// at the same points of its work every time, so a proof that was
  /// stopped is stopped there again by every replay, and leaves the same
  /// pixels unknown.
  std::int64_t ProofLimit = -1;
};
