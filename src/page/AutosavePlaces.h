#pragma once
// Where the autosaves of the running instances and of the runs before them
// lie: the places "<name>.graph2d", "<name>-2.graph2d", … each with its
// journal and its lock. An instance writes only in a place that it holds
// and that holds no one else's work: an earlier run's work (a crash, or an
// Exit that did not ask) stays where the next start finds it and offers it
// for Restore until it is restored, and never is written over.
//
// The decisions take what the start-up scan found as data
// (PlanAutosaves), so that they hold without a window; StartAutosaves does
// the scan and the moves that the plan asks for.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileLock.h"

/// How many places there are: one for each instance that runs at the same
/// time, and the earlier runs' work that waits to be restored.
inline constexpr int kAutosavePlaces = 32;

/// The file of place number (1 for the first): first itself, then
/// "<name>-2.graph2d" for "<name>.graph2d", and so on.
std::string AutosavePlace(const std::string& first, int number);

/// What the start-up scan found in one place.
struct TAutosavePlace {
  enum class TState {
    Held,  ///< a running instance holds its lock (or it cannot be locked)
    Free,  ///< nothing stands at its name nor at its journal's
    Work,  ///< an earlier run's history that no running instance holds
  };
  TState State = TState::Free;
  long long Changed = 0;  ///< Work: when it was last written, in ns since the epoch
};

/// What an instance does with the places it found, by index in that list.
struct TAutosavePlan {
  /// Where it writes; nullopt: nowhere (every place is held).
  std::optional<std::size_t> Own;
  /// The work of this place goes out of the places first, beside them,
  /// because no place is free: the oldest work, or Own's when it is the
  /// only one.
  std::optional<std::size_t> Out;
  /// The earlier work that stands at Own then goes to this place, which
  /// holds nothing (a Free one, or Out's); nullopt when Own is Free or Out.
  std::optional<std::size_t> MoveTo;
  /// The places of earlier work, newest first, as found (Own's among them
  /// when it held some): all of it is offered for Restore.
  std::vector<std::size_t> Offered;
};

/// Own is where the newest earlier work was, so that a run that restores
/// it goes on in its place; that work moves to the first free place before
/// anything is written there. Without earlier work, Own is the first free
/// place. When no place is free, the oldest work makes room (Out).
TAutosavePlan PlanAutosaves(const std::vector<TAutosavePlace>& places);

/// An earlier run's work, offered for Restore.
struct TAutosaveOffer {
  std::string File;       ///< where it lies now
  long long Changed = 0;  ///< when it was last written, in ns since the epoch
  std::size_t Steps = 0;  ///< the steps of its history
  /// Its last Draw's curve in one line (CurveText), its beginning only when
  /// long; empty: none. Of a graph workspace's work: Steps counts its rows,
  /// and LastCurve is its last row that holds a text.
  std::string LastCurve;
  bool Graph = false;
  /// Held while it is offered, so that no other instance offers it or
  /// writes there; none for work moved out of the places.
  std::unique_ptr<TFileLock> Lock;
};

/// What the start-up scan leaves this instance.
struct TAutosaveStart {
  std::string Own;  ///< the autosave this instance writes; empty: none
  std::unique_ptr<TFileLock> OwnLock;
  std::vector<TAutosaveOffer> Offered;  ///< newest first
  /// Sentences for one box: autosaves that could not be read and were moved
  /// aside, work moved out of the places (in the user's language).
  std::vector<std::string> Told;
};

/// Scans the places of first: every place that no running instance holds
/// is locked; one that cannot be read (it, or its journal) is moved aside to
/// "<file>.damaged" (never over anything) and told; the rest is planned by
/// PlanAutosaves and carried out. Instances that start together take turns
/// through a lock of their own ("<first>.scan"), so that none takes another's
/// passing look at a place for a running instance.
TAutosaveStart StartAutosaves(const std::string& first);

/// Removes an offer's file and journal, once its work is kept elsewhere,
/// and lets its place go.
void ForgetOffer(TAutosaveOffer& offer);
