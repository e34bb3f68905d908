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

#include "ControlPanel.h"
#include "History.h"

/// The format name and the one version this program writes and reads.
inline constexpr const char* kSessionFormat = "graph2d-session";
inline constexpr int kSessionVersion = 1;
/// A session file may be at most this large.
inline constexpr std::int64_t kMaxSessionBytes = 64 * 1024 * 1024;
/// A text in a session (UTF-16 code units, as a text box counts them) may be
/// at most this long: far beyond any expression or number a person types,
/// and the text boxes keep texts of any length, so every text goes back into
/// the panel whole.
inline constexpr std::size_t kMaxSessionText = 1000000;

/// What a session file holds.
struct TSession {
  std::vector<TStep> Steps;  ///< outcomes are not kept: a replay finds them again
  std::size_t Position = 0;
  TDrawSettings Panel;
};

/// Why a file was refused.
struct TSessionError {
  enum class TKind {
    Unreadable,     ///< Detail: the system's reason
    TooLarge,       ///< over kMaxSessionBytes
    NotJson,        ///< Detail: the parser's reason and where
    NotASession,    ///< no "format": "graph2d-session"
    FutureVersion,  ///< Number: the version found
    TooManySteps,   ///< Number: the steps found
    TextTooLong,    ///< Field: which text
    WrongType,      ///< Field: which value; Detail: what it should be (English)
    BadValue,       ///< Field: which value is out of its range or unknown
    BadStep,        ///< Number: the step that names no Draw of its page
  };
  TKind Kind = TKind::Unreadable;
  std::string Field;
  std::string Detail;
  std::int64_t Number = 0;
};

/// The session as JSON text (UTF-8, indented).
QByteArray SessionJson(const TSession& session);
/// Reads a session from JSON text; every value is checked.
std::variant<TSession, TSessionError> ParseSession(const QByteArray& json);
/// Reads a session file (UTF-8 path), refusing one over kMaxSessionBytes
/// before reading it.
std::variant<TSession, TSessionError> ReadSessionFile(const std::string& fileName);
/// Writes the session to the file atomically. Returns an empty string on
/// success, otherwise the system's reason.
std::string WriteSessionFile(const std::string& fileName, const TSession& session);

/// "Cannot read session '<file>': <reason>." in English (the command line).
std::string SessionRefusalEnglish(const std::string& fileName, const TSessionError& error);
/// "Soubor „<file>“ nelze otevřít: <reason>." in Czech (the window's error
/// box, beside the engine's messages).
std::string SessionRefusalCzech(const std::string& fileName, const TSessionError& error);
