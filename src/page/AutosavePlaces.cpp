#include "AutosavePlaces.h"

#include <QCoreApplication>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <variant>

#include "Files.h"
#include "Session.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("THistoryControls", text); }

// Whether anything at all stands at the name (a file, a link that leads
// nowhere, a folder).
bool Stands(const std::string& name) {
  struct stat status {};
  return ::lstat(name.c_str(), &status) == 0 || errno != ENOENT;
}

std::string LockName(const std::string& file) { return file + ".lock"; }

// Longer than any scan takes: it reads at most every place's autosave.
constexpr std::chrono::seconds kScanWait{30};

// Puts the work of the autosave at from (file and journal, as one session)
// into to, which holds nothing, and removes it from from. Returns the
// reason when it could not be written (from then stays as it was).
std::string MoveWork(const std::string& from, const std::string& to) {
  auto read = ReadSessionFile(from);
  if (const auto* error = std::get_if<TSessionError>(&read)) return SessionRefusal(from, *error);
  TSession& session = std::get<TSession>(read);
  session.Journal.clear();  // its lines are in it now
  const std::string reason = WriteSessionFile(to, session);
  if (!reason.empty()) return reason;
  ::unlink(JournalFileName(from).c_str());
  ::unlink(from.c_str());
  return {};
}

// Moves the work at file out of the places, beside them, where no one
// writes: "<file>.kept.graph2d" (or "-2", … after it). Returns the new name,
// or nullopt with the reason.
std::optional<std::string> MoveOut(const std::string& file, std::string& reason) {
  // One file that holds the journal's lines, so that the name it moves to
  // needs no journal beside it.
  auto read = ReadSessionFile(file);
  if (const auto* error = std::get_if<TSessionError>(&read)) {
    reason = SessionRefusal(file, *error);
    return std::nullopt;
  }
  TSession& session = std::get<TSession>(read);
  if (!session.Journal.empty()) {
    session.Journal.clear();
    reason = WriteSessionFile(file, session);
    if (!reason.empty()) return std::nullopt;
    ::unlink(JournalFileName(file).c_str());
  }
  return MoveAside(file, ".kept.graph2d", reason);
}

// What the menu tells of an earlier run's work.
TAutosaveOffer OfferOf(const TSession& session, long long changed) {
  TAutosaveOffer offer;
  offer.Changed = changed;
  offer.Steps = session.Steps.size();
  // Only as much as a menu shows: a curve may be megabytes long.
  const auto cut = [](const std::string& curve) {
    std::size_t end = std::min<std::size_t>(curve.size(), 160);
    while (end < curve.size() && end > 0 && (static_cast<unsigned char>(curve[end]) & 0xC0) == 0x80)
      --end;
    return curve.substr(0, end) + (end < curve.size() ? "\u2026" : "");
  };
  if (session.Graph) {
    const auto& rows = session.Graph->State.Rows;
    offer.Graph = true;
    offer.Steps = rows.size();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      if (row->Text.find_first_not_of(" \t") != std::string::npos) {
        offer.LastCurve = cut(row->Text);
        break;
      }
    }
    return offer;
  }
  for (auto step = session.Steps.rbegin(); step != session.Steps.rend(); ++step) {
    if (step->Kind == TStep::TKind::Draw) {
      offer.LastCurve = cut(CurveText(step->Settings));
      break;
    }
  }
  return offer;
}

}  // namespace

std::string AutosavePlace(const std::string& first, int number) {
  if (number == 1) return first;
  const std::string extension = ".graph2d";
  const std::string suffix = "-" + std::to_string(number);
  if (first.size() > extension.size() &&
      first.compare(first.size() - extension.size(), extension.size(), extension) == 0) {
    return first.substr(0, first.size() - extension.size()) + suffix + extension;
  }
  return first + suffix;
}

TAutosavePlan PlanAutosaves(const std::vector<TAutosavePlace>& places) {
  using S = TAutosavePlace::TState;
  std::vector<std::size_t> works;
  std::vector<std::size_t> frees;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i].State == S::Work) works.push_back(i);
    if (places[i].State == S::Free) frees.push_back(i);
  }
  std::stable_sort(works.begin(), works.end(), [&places](std::size_t a, std::size_t b) {
    return places[a].Changed > places[b].Changed;
  });
  TAutosavePlan plan;
  plan.Offered = works;
  if (works.empty()) {
    if (!frees.empty()) plan.Own = frees.front();
    return plan;
  }
  plan.Own = works.front();
  if (!frees.empty()) {
    plan.MoveTo = frees.front();
  } else if (works.size() > 1) {
    // Every place taken: the oldest work leaves the places to make room.
    plan.Out = works.back();
    plan.MoveTo = works.back();
  } else {
    plan.Out = works.front();
  }
  return plan;
}

TAutosaveStart StartAutosaves(const std::string& first) {
  using S = TAutosavePlace::TState;
  TAutosaveStart start;
  TFileLock scan;
  // Without the turn (a scan that hangs, a folder that takes no lock) the
  // scan goes on alone: it can only take a place that another scan looks at
  // for a held one.
  [[maybe_unused]] const bool turn = scan.Lock(first + ".scan", kScanWait);

  std::vector<TAutosavePlace> places(kAutosavePlaces);
  std::vector<std::unique_ptr<TFileLock>> locks(kAutosavePlaces);
  std::vector<TAutosaveOffer> offers(kAutosavePlaces);
  // Only the first free place is ever used (for this instance, or for the
  // work it moves aside): the others are let go at once, for the others.
  bool haveFree = false;
  const auto freed = [&](std::size_t at) {
    if (haveFree) {
      locks[at].reset();
      places[at].State = S::Held;
    }
    haveFree = true;
  };
  for (int number = 1; number <= kAutosavePlaces; ++number) {
    const auto at = static_cast<std::size_t>(number - 1);
    const std::string file = AutosavePlace(first, number);
    const std::string journal = JournalFileName(file);
    auto lock = std::make_unique<TFileLock>();
    if (!lock->TryLock(LockName(file))) {
      places[at].State = S::Held;
      continue;
    }
    locks[at] = std::move(lock);
    if (!Stands(file) && !Stands(journal)) {
      freed(at);
      continue;
    }
    auto read = ReadSessionFile(file);
    if (auto* session = std::get_if<TSession>(&read)) {
      places[at].State = S::Work;
      places[at].Changed =
          std::max(ModifiedTime(file).value_or(0), ModifiedTime(journal).value_or(0));
      offers[at] = OfferOf(*session, places[at].Changed);
      continue;
    }
    // Damaged: aside before anything is written there, and told.
    std::string reason;
    std::optional<std::string> aside;
    bool moved = true;
    for (const std::string& name : {file, journal}) {
      if (!Stands(name)) continue;
      const auto to = MoveAside(name, ".damaged", reason);
      if (!to) moved = false;
      if (to && name == file) aside = to;
    }
    const QString refusal =
        QString::fromStdString(SessionRefusal(file, std::get<TSessionError>(read)));
    const QString told =
        moved && aside
            ? Tr(QT_TRANSLATE_NOOP("THistoryControls",
                                   "The autosave of an earlier session cannot be read, so it was "
                                   "moved aside to \u201E%1\u201C: %2"))
                  .arg(FileNameText(*aside), refusal)
            : Tr(QT_TRANSLATE_NOOP("THistoryControls",
                                   "The autosave of an earlier session cannot be read, nor moved "
                                   "aside (%1): %2"))
                  .arg(QString::fromStdString(reason), refusal);
    start.Told.push_back(told.toStdString());
    if (moved) {
      freed(at);
    } else {
      places[at].State = S::Held;  // unusable: nothing may be written there
    }
  }

  TAutosavePlan plan = PlanAutosaves(places);
  const auto fileOf = [&first](std::size_t at) {
    return AutosavePlace(first, static_cast<int>(at) + 1);
  };
  std::vector<std::string> workFiles(kAutosavePlaces);
  for (const std::size_t at : plan.Offered) workFiles[at] = fileOf(at);
  if (plan.Out) {
    std::string reason;
    if (const auto out = MoveOut(fileOf(*plan.Out), reason)) {
      workFiles[*plan.Out] = *out;
      start.Told.push_back(Tr(QT_TRANSLATE_NOOP("THistoryControls",
                                                "All %1 autosaves hold work, so the work of an "
                                                "earlier session was kept in \u201E%2\u201C, "
                                                "which Open Session\u2026 opens."))
                               .arg(kAutosavePlaces)
                               .arg(FileNameText(*out))
                               .toStdString());
      places[*plan.Out].State = S::Free;
    } else {
      plan.Own.reset();  // nothing may be written over it
      plan.MoveTo.reset();
    }
  }
  if (plan.Own && places[*plan.Own].State == S::Work) {
    if (!plan.MoveTo || MoveWork(fileOf(*plan.Own), fileOf(*plan.MoveTo)) != "") {
      // It stays where it is: this instance writes in the place it would
      // have gone to, or nowhere.
      plan.Own = plan.MoveTo;
    } else {
      workFiles[*plan.Own] = fileOf(*plan.MoveTo);
    }
  }
  if (plan.Own) {
    start.Own = fileOf(*plan.Own);
    start.OwnLock = std::move(locks[*plan.Own]);
  }
  for (const std::size_t at : plan.Offered) {
    // The lock of the place where the work lies now (none once it is out).
    std::unique_ptr<TFileLock> lock;
    for (std::size_t other = 0; other < locks.size(); ++other) {
      if (locks[other] && fileOf(other) == workFiles[at]) lock = std::move(locks[other]);
    }
    offers[at].File = workFiles[at];
    offers[at].Lock = std::move(lock);
    start.Offered.push_back(std::move(offers[at]));
  }
  return start;  // the other places' locks go with `locks`
}

void ForgetOffer(TAutosaveOffer& offer) {
  ::unlink(JournalFileName(offer.File).c_str());
  ::unlink(offer.File.c_str());
  if (offer.Lock) offer.Lock->Unlock();
  offer.Lock.reset();
}
