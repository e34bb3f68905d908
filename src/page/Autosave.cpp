#include "Autosave.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "Page.h"
#include "Session.h"
#include "WrittenSize.h"

namespace {

// A journal's name, new for every file it continues.
std::string NewJournalName() {
  return QString::number(QRandomGenerator::global()->generate64(), 16).toStdString();
}

}  // namespace

std::string ReplacedWorkFile(const std::string& autosave) {
  // A session file like any other, which Open Session… lists; no autosave
  // slot ever takes this name.
  const std::string extension = ".graph2d";
  if (autosave.size() > extension.size() &&
      autosave.compare(autosave.size() - extension.size(), extension.size(), extension) == 0) {
    return autosave.substr(0, autosave.size() - extension.size()) + "-replaced" + extension;
  }
  return autosave + "-replaced" + extension;
}

std::string DefaultAutosaveFile() {
  return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
          QStringLiteral("/graph2d/autosave.graph2d"))
      .toStdString();
}

std::string DefaultGraphAutosaveFile() {
  return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
          QStringLiteral("/graph2d/graph.graph2d"))
      .toStdString();
}

TAutosave::TAutosave() = default;
TAutosave::~TAutosave() = default;

std::vector<std::string> TAutosave::Start(const std::string& fileName) {
  journal_.Close();
  replacedFile_.clear();
  lock_.reset();
  file_.clear();
  offered_.clear();
  if (fileName.empty()) return {};
  QDir().mkpath(QFileInfo(FileNameText(fileName)).absolutePath());
  TAutosaveStart start = StartAutosaves(fileName);
  file_ = start.Own;
  lock_ = std::move(start.OwnLock);
  offered_ = std::move(start.Offered);
  return std::move(start.Told);
}

void TAutosave::Forget(std::size_t offer) {
  if (offer >= offered_.size()) return;
  ForgetOffer(offered_[offer]);
  offered_.erase(offered_.begin() + static_cast<std::ptrdiff_t>(offer));
}

std::string TAutosave::KeepReplaced(const TSession& work) {
  if (file_.empty()) return {};
  if (replacedFile_.empty()) {
    // Work an earlier run replaced is its own: this run keeps its own
    // beside it, under the first name that nothing stands at.
    const std::string first = ReplacedWorkFile(file_);
    replacedFile_ = first;
    struct stat status {};
    for (int number = 2; ::lstat(replacedFile_.c_str(), &status) == 0 && number < 1000; ++number) {
      replacedFile_ = first.substr(0, first.size() - std::string(".graph2d").size()) + "-" +
                      std::to_string(number) + ".graph2d";
    }
  }
  return WriteSessionFile(replacedFile_, work);
}

void TAutosave::Remove() {
  if (file_.empty()) return;
  journal_.Close();
  ::unlink(JournalFileName(file_).c_str());
  ::unlink(file_.c_str());
}

std::string TAutosave::WriteWhole(const TPage& page) {
  journal_.Close();
  // Written from the page's own steps and texts, not a copy of them.
  const std::string journalName = NewJournalName();
  const TSessionParts session{
      page.History().Steps(), page.History().Position(), page.Panel, page.Parameters, journalName,
      page.PlaneWidth,        page.PlaneHeight};
  QByteArray json;
  std::string reason = SessionFileText(session, json);
  // The file first, then the journal that continues it: should the second
  // write not happen, the older journal's name differs from the file's,
  // and its lines, which the file holds already, are ignored.
  if (reason.empty())
    reason = WriteWholeFile(file_, std::string_view(json.constData(), json.size()));
  fileBytes_ = static_cast<std::size_t>(json.size());
  // The text goes before the panel is kept for the journal: the two would
  // otherwise be held together beside the page's and the box's own.
  QByteArray().swap(json);
  const QByteArray header = JournalHeader(session.Journal);
  const std::string journal = JournalFileName(file_);
  if (reason.empty())
    reason = WriteWholeFile(journal, std::string_view(header.constData(), header.size()));
  if (reason.empty()) reason = journal_.Open(journal);
  if (!reason.empty()) return reason;
  journalBytes_ = static_cast<std::size_t>(header.size());
  journaledPanel_ = page.Panel;
  journaledArea_ = {session.PlaneWidth, session.PlaneHeight};
  return {};
}

std::string TAutosave::WriteWithJournal(const TSessionParts& session) {
  journal_.Close();
  QByteArray json;
  std::string reason = SessionFileText(session, json);
  if (reason.empty())
    reason = WriteWholeFile(file_, std::string_view(json.constData(), json.size()));
  fileBytes_ = static_cast<std::size_t>(json.size());
  const QByteArray header = JournalHeader(session.Journal);
  const std::string journal = JournalFileName(file_);
  if (reason.empty())
    reason = WriteWholeFile(journal, std::string_view(header.constData(), header.size()));
  if (reason.empty()) reason = journal_.Open(journal);
  if (reason.empty()) journalBytes_ = static_cast<std::size_t>(header.size());
  return reason;
}

std::string TAutosave::KeepGraph(const TGraphSession& graph, std::uint64_t changes) {
  if (file_.empty()) return {};
  if (journal_.IsOpen() && changes == journaledChanges_ && kept_) return {};
  // A line a change holds the whole document: a workspace is a few rows,
  // whose line costs what an append does, and the file is written again
  // once the journal has outgrown it.
  std::string reason;
  if (journal_.IsOpen() && journalBytes_ <= std::max<std::size_t>(1 << 20, fileBytes_)) {
    const QByteArray line = GraphJournalLine(graph);
    reason = journal_.Append(std::string_view(line.constData(), line.size()));
    journalBytes_ += static_cast<std::size_t>(line.size());
  } else {
    reason = "-";
  }
  if (!reason.empty()) {
    TSession session;
    session.Journal = NewJournalName();
    session.Graph = graph;
    reason = WriteWithJournal(TSessionParts::Of(session));
  }
  journaledChanges_ = changes;
  kept_ = reason.empty();
  if (!kept_) journal_.Close();
  return reason;
}

std::string TAutosave::Keep(const TPage& page) {
  if (file_.empty()) return {};
  const THistory& history = page.History();
  // The journal holds changes of the history only: a plane of another size
  // is written with the whole file.
  const bool sameArea = journaledArea_ == std::pair{page.PlaneWidth, page.PlaneHeight};
  if (journal_.IsOpen() && history.Changes() == journaledChanges_ && sameArea) return {};
  // One line for one Add, Undo or Redo, until the journal outgrows the
  // file it continues; then (and for anything else) the whole history.
  // A line also only while what the file and its journal hold together is
  // sure to be a session that can be written again, which the reader asks;
  // beyond that the whole file is written, or refused with the reason.
  const TDrawSettings& panel = page.Panel;
  const bool oneLine = journal_.IsOpen() && sameArea &&
                       history.Changes() == journaledChanges_ + 1 &&
                       history.LastChange() != THistory::TChange::Assign &&
                       journalBytes_ <= std::max<std::size_t>(1 << 20, fileBytes_) &&
                       SessionSizeBound(history.WrittenBytes(), panel, page.Parameters) <=
                           static_cast<std::size_t>(kMaxSessionBytes);
  std::string reason;
  if (oneLine) {
    const QByteArray lines = JournalLines(history, panel, journaledPanel_);
    reason = journal_.Append(std::string_view(lines.constData(), lines.size()));
    journalBytes_ += static_cast<std::size_t>(lines.size());
    if (!(journaledPanel_ == panel)) journaledPanel_ = panel;
  } else {
    reason = WriteWhole(page);
  }
  if (oneLine && !reason.empty()) reason = WriteWhole(page);
  journaledChanges_ = history.Changes();
  kept_ = reason.empty();
  if (!kept_) journal_.Close();  // the next change writes everything again
  return reason;
}
