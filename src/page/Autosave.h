#pragma once
// The autosave of a page: where this instance keeps its page after every
// change, among the places of AutosavePlaces.h, and the earlier runs' work
// found there. After each change of the history one journal line is
// appended (Session.h), until the journal outgrows the file it continues;
// anything else writes the whole file again. Work that Open or Restore
// replaces unsaved is kept beside the autosave. Boxes, menus and questions
// are the window's: this says what happened and why.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AutosavePlaces.h"
#include "DrawData.h"
#include "FileLock.h"
#include "Files.h"

class TPage;
struct TGraphSession;
struct TSession;
struct TSessionParts;

/// Where replaced work is kept beside the autosave of that name:
/// "<name>-replaced.graph2d" for "<name>.graph2d" (or, when an earlier run
/// left its own there, "<name>-replaced-2.graph2d", …; see
/// TAutosave::KeepReplaced).
std::string ReplacedWorkFile(const std::string& autosave);

/// The autosave file of the user: the application data folder of
/// "graph2d" (under $XDG_DATA_HOME, ~/.local/share by default), whatever
/// the running program is called.
std::string DefaultAutosaveFile();
/// The first autosave of the graph workspace's windows, beside the control
/// panel's in the same folder ("graph.graph2d"): places of their own, whose
/// work only the workspace offers.
std::string DefaultGraphAutosaveFile();

/// One instance's autosave.
class TAutosave {
 public:
  TAutosave();
  ~TAutosave();
  TAutosave(const TAutosave&) = delete;
  TAutosave& operator=(const TAutosave&) = delete;

  /// Keeps the page in an autosave from now on; empty: nowhere. Each
  /// running instance has an autosave of its own, held by a lock, among
  /// fileName and its siblings (StartAutosaves): this instance writes where
  /// the newest earlier work was, once that has moved to a free place, or
  /// else in a free place. Every autosave that no running instance holds is
  /// an earlier run's work, all of it offered and none ever written over.
  /// Returns the sentences for one box (StartAutosaves' Told).
  std::vector<std::string> Start(const std::string& fileName);
  /// The autosave this instance writes (empty: none).
  const std::string& File() const { return file_; }
  /// The earlier runs' work on offer, newest first.
  std::vector<TAutosaveOffer>& Offered() { return offered_; }
  const std::vector<TAutosaveOffer>& Offered() const { return offered_; }
  /// Removes the offer's file and lets its place go (ForgetOffer), once its
  /// work is kept in this autosave.
  void Forget(std::size_t offer);

  /// Keeps what changed of the page since the last call: one journal line
  /// for one Add, Undo or Redo (preceded by the panel's settings when they
  /// changed) while the journal is no larger than the file it continues (or
  /// 1 MiB) and the two together stay a session that can be written again;
  /// else the whole file and a new journal. A plane of another size is
  /// written with the whole file. Returns an empty string, or why the page
  /// could not be kept (the next change then writes everything again).
  std::string Keep(const TPage& page);
  /// Whether the last change is in the autosave.
  bool Kept() const { return kept_; }
  /// Keeps a graph workspace's document (an autosave of its own, never one
  /// that keeps a page), unless the autosave holds it at these changes
  /// already (TGraphDocument::Changes): the whole document as one journal
  /// line while the journal is no larger than the file it continues, or
  /// 1 MiB; else the whole file and a new journal. Returns an empty string,
  /// or why it could not be kept (the next change then writes everything).
  std::string KeepGraph(const TGraphSession& graph, std::uint64_t changes);

  /// Writes work being replaced beside the autosave (ReplacedWorkFile, or
  /// the next free sibling of it when an earlier run's stands there, chosen
  /// once for this run). Returns an empty string, or the reason; "" and
  /// nothing written when there is no autosave (then Where is empty).
  std::string KeepReplaced(const TSession& work);
  /// Where KeepReplaced writes (empty until the first).
  const std::string& ReplacedFile() const { return replacedFile_; }

  /// The page is in a session file now: the autosave and its journal go,
  /// so that the next start does not offer it.
  void Remove();

 private:
  // Writes the whole history to the autosave and starts a new journal.
  std::string WriteWhole(const TPage& page);
  // Writes the file that the journal continues, and starts the journal.
  std::string WriteWithJournal(const TSessionParts& session);

  std::string file_;
  std::unique_ptr<TFileLock> lock_;
  std::vector<TAutosaveOffer> offered_;
  std::string replacedFile_;
  // The journal: one line a change, until it outgrows the file.
  TFileAppender journal_;
  std::uint64_t journaledChanges_ = 0;  // the history's Changes() it holds
  TDrawSettings journaledPanel_;        // the panel it holds last
  std::pair<int, int> journaledArea_;   // the plane's size its file holds
  std::size_t journalBytes_ = 0;
  std::size_t fileBytes_ = 0;
  bool kept_ = false;
};
