#pragma once
// Session files: the whole Draw history, its undo position and the panel's
// current settings, as JSON text (docs/session-format.md describes it).
// Reading checks everything before anything is used, so a refused file
// changes nothing; writing replaces a file only once the new one is complete.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "DrawData.h"
#include "GraphSession.h"
#include "History.h"
#include "Parameters.h"
#include "WrittenSize.h"

/// The format name and the newest version this program reads. A session
/// that needs nothing of a later version is written as version 1, exactly
/// as before it; version 2 adds parametric and polar curves, parameters and
/// a plane other than the standard 500 x 500; version 3 proved Draws,
/// implicit curves and the standard notation (with its definitions and
/// degrees) in a Draw's settings, and the graph workspace. NeedsVersion
/// decides which a session needs.
inline constexpr const char* kSessionFormat = "graph2d-session";
inline constexpr int kSessionVersion = 3;
/// A session file may be at most this large. The history keeps its steps
/// within THistory::kMaxWrittenBytes of it, which leaves the rest for the
/// panel's texts, so every session the program writes is one it reads. The
/// texts themselves have no bound of their own: the text boxes keep texts of
/// any length, and the file's size bounds the memory a session takes.
inline constexpr std::int64_t kMaxSessionBytes = 64 * 1024 * 1024;
/// An autosave's journal may be at most this large: it is written anew
/// once it outgrows the file it continues (or 1 MiB), so it stays below
/// that file's bound and one change's lines.
inline constexpr std::size_t kMaxJournalBytes = 3 * static_cast<std::size_t>(kMaxSessionBytes);

/// What a session file holds.
struct TSession {
  std::vector<TStep> Steps;  ///< outcomes are not kept: a replay finds them again
  std::size_t Position = 0;
  TDrawSettings Panel;
  /// The parameters' values as typed (all empty: every one 0).
  TParameterTexts Parameters{};
  /// The autosave only: the name of the journal that continues this file
  /// (JournalFileName) and carries it on; empty for a plain session.
  std::string Journal{};
  /// The plot window's client area, whose size the plane has (in pixels of
  /// the screen's layout; the plane has more on a high-density screen).
  int PlaneWidth = 500;
  int PlaneHeight = 500;
  /// A graph workspace's document (version 3): a file that holds one opens
  /// in the workspace window.
  std::optional<TGraphSession> Graph{};
};

/// What a session file holds, where it already is: a page writes its
/// session from its own steps and texts, which a session of texts of tens of
/// megabytes would otherwise copy.
struct TSessionParts {
  const std::vector<TStep>& Steps;
  std::size_t Position;
  const TDrawSettings& Panel;
  const TParameterTexts& Parameters;
  const std::string& Journal;
  int PlaneWidth;
  int PlaneHeight;
  /// A graph workspace's document, when the session holds one.
  const TGraphSession* Graph = nullptr;
  /// The parts of a session of its own.
  static TSessionParts Of(const TSession& session) {
    return {session.Steps,       session.Position,
            session.Panel,       session.Parameters,
            session.Journal,     session.PlaneWidth,
            session.PlaneHeight, session.Graph ? &*session.Graph : nullptr};
  }
};

/// The version a session is written as: the lowest that holds everything
/// in it (1, 2 or kSessionVersion). Every member that needs a later version
/// says so here, and only here.
int NeedsVersion(const TSessionParts& session);

/// Why a file was refused.
struct TSessionError {
  enum class TKind {
    Unreadable,         ///< Detail: the system's reason
    TooLarge,           ///< over kMaxSessionBytes
    NotJson,            ///< Detail: the parser's reason and where
    NotASession,        ///< no "format": "graph2d-session"
    FutureVersion,      ///< Number: the version found
    TooManySteps,       ///< Number: the steps found
    WrongType,          ///< Field: which value; Detail: what it should be (English)
    BadValue,           ///< Field: which value is out of its range or unknown
    BadStep,            ///< Number: the step that names no Draw of its page
    BadJournal,         ///< Line: the journal's line that cannot be applied; Detail: why (English)
    JournalUnreadable,  ///< Detail: the system's reason, or what stands there instead
    JournalTooLarge,    ///< over kMaxJournalBytes
    Unwritable,         ///< what it holds would be over kMaxSessionBytes written again
  };
  TKind Kind = TKind::Unreadable;
  std::string Field;
  std::string Detail;
  std::int64_t Number = 0;
  /// The journal's line (from 1) where a member is wrong; 0: in the file.
  std::int64_t Line = 0;
};

/// The session as JSON text (UTF-8, indented).
QByteArray SessionJson(const TSessionParts& session);
inline QByteArray SessionJson(const TSession& session) {
  return SessionJson(TSessionParts::Of(session));
}
/// Reads a session from JSON text; every value is checked. Strings are
/// JSON's own: a control character must be escaped, and a backslash starts
/// one of JSON's escapes (\" \\ \/ \b \f \n \r \t \uXXXX); anything else is
/// refused, so every text is read exactly as it was written.
std::variant<TSession, TSessionError> ParseSession(const QByteArray& json);
/// Reads a session file (its name's bytes): an ordinary file only, refused
/// without waiting when it is anything else (a FIFO, a device), and refused
/// unread when it is over kMaxSessionBytes. An autosave's journal is
/// applied. What it gives can always be written again (SessionFileText):
/// a session that could not is refused (Unwritable). A journal that is
/// too large, or not an ordinary file, is refused with its own reason.
std::variant<TSession, TSessionError> ReadSessionFile(const std::string& fileName);
/// The text of a session file in json. Returns an empty string, or why the
/// session cannot be written (its text would be over kMaxSessionBytes, which
/// only the panel's texts can make it); json is empty then.
std::string SessionFileText(const TSessionParts& session, QByteArray& json);
inline std::string SessionFileText(const TSession& session, QByteArray& json) {
  return SessionFileText(TSessionParts::Of(session), json);
}
/// Writes the session to the file through the one file writer (Files.h):
/// the old file stays whole until the new one is. A session whose text would
/// be over kMaxSessionBytes (only the panel's texts can make it so) is not
/// written. Returns an empty string on success, otherwise the reason.
std::string WriteSessionFile(const std::string& fileName, const TSession& session);

/// The journal that continues an autosave: after each change of the
/// history one line is appended instead of the whole file being written
/// again, so a change costs the same at 5 steps and at 10,000. Reading the
/// autosave (ReadSessionFile) applies the lines of the journal whose name
/// the file gives, through the history's own Add, Undo and Redo; a journal
/// of another name is an older one, already in the file, and is ignored. A
/// torn last line (a crash in the middle of an append) is left out.
std::string JournalFileName(const std::string& sessionFileName);
/// The journal's first line, naming it.
QByteArray JournalHeader(const std::string& journal);
/// The line of one change: the history's last change (Add, Undo or Redo),
/// preceded by the panel's settings when they are not lastPanel.
QByteArray JournalLines(const THistory& history, const TDrawSettings& panel,
                        const TDrawSettings& lastPanel);
/// The line of a graph workspace's change: its whole document, which
/// replaces the one before when the journal is read.
QByteArray GraphJournalLine(const TGraphSession& graph);

/// "Cannot read session '<file>': <reason>.", in the user's language (the
/// window's error box; graph2d-render, which loads no translation, in
/// English). The file's name is put in byte for byte.
std::string SessionRefusal(const std::string& fileName, const TSessionError& error);
