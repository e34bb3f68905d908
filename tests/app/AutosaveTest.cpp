// The autosave: one per running instance, a journal that carries the file
// on change by change and reads back to the same history, a damaged one
// moved aside and told before anything writes over it, and sessions that
// the program writes are always sessions it reads.
#include <QAction>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <variant>

#include "AutosavePlaces.h"
#include "HistoryControls.h"
#include "HistoryFixture.h"
#include "PlotView.h"
#include "RecordingDialogs.h"
#include "Session.h"
#include "Windows.h"

namespace {

constexpr TColor kGreen = RGBColor(0, 140, 0);
constexpr TColor kPurple = RGBColor(160, 0, 160);

// A file that cannot be opened gives an empty array, the same as an empty file, so a missing
// autosave shows up as a failed comparison and does not stop the test.
QByteArray Bytes(const std::string& name) {
  QFile file(QString::fromStdString(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder must exist already, since QFile creates files but not folders; tests that plant files
// before the window has run call mkpath first. Opening WriteOnly empties an existing file, so the
// bytes given are all it then holds. A failed ASSERT returns from this helper only, and the
// calling test goes on with the failure recorded.
void Put(const std::string& name, const QByteArray& bytes) {
  QFile file(QString::fromStdString(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// What a session file keeps of a step (outcomes are found again by a
// replay).
void ExpectSameSteps(const std::vector<TStep>& read, const std::vector<TStep>& kept) {
  // Different lengths end the comparison here, so the loop below cannot index past the end of the
  // shorter list.
  ASSERT_EQ(read.size(), kept.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(read[i].Kind, kept[i].Kind);
    EXPECT_EQ(read[i].Target, kept[i].Target);
    EXPECT_EQ(read[i].SampleLimit, kept[i].SampleLimit);
    const TDrawSettings& a = read[i].Settings;
    const TDrawSettings& b = kept[i].Settings;
    EXPECT_EQ(a.Expression, b.Expression);
    EXPECT_EQ(a.XFrom, b.XFrom);
    EXPECT_EQ(a.XTo, b.XTo);
    EXPECT_EQ(a.YFrom, b.YFrom);
    EXPECT_EQ(a.YTo, b.YTo);
    EXPECT_EQ(a.Segments, b.Segments);
    EXPECT_EQ(a.ShowAxes, b.ShowAxes);
    EXPECT_EQ(a.Color, b.Color);
  }
}

// Adds to the history fixture a folder of its own and the steps of a program's life:
// SetAutosaveFile gives the window its place, Restart stands for quitting and starting again, and
// ExpectAutosaveIsTheHistory compares what is on disk with what is in memory. The windows start
// without a place in this folder, so each test chooses when the search for earlier work happens
// and can plant files before it.
class Autosave : public HistoryFixture {
 protected:
  std::string Path(const char* name) const {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
  }
  std::string First() const { return Path("data/autosave.graph2d"); }
  // Looked up at each call and not kept, because Restart destroys the control panel and a
  // reference held across it would dangle.
  static THistoryControls& Window() { return HistoryControlsOf(*Control_Panel); }
  // The process, the application object and the recording dialogs live on; only the forms are new.
  // Errors recorded before a restart therefore still count after it, and the new window needs its
  // own SetAutosaveFile call.
  void Restart() {
    app.DestroyForms();
    CreateWindows(app);
  }
  // The autosave as read back, which must be the window's history.
  void ExpectAutosaveIsTheHistory() {
    // Asks the window where it writes instead of assuming First(), as it may have taken another
    // place such as autosave-2. The read goes through the file and its journal together, so it
    // checks the pair and not either one alone.
    const auto read = ReadSessionFile(Window().AutosaveFile());
    ASSERT_TRUE(std::holds_alternative<TSession>(read));
    const TSession& session = std::get<TSession>(read);
    ExpectSameSteps(session.Steps, History().Steps());
    EXPECT_EQ(session.Position, History().Position());
    EXPECT_EQ(session.Panel, Control_Panel->CurrentSettings());
  }

  // A new folder for each test, removed with it, so no test finds the autosaves or locks of
  // another.
  QTemporaryDir dir;
};

TEST_F(Autosave, TheJournalReadsBackAsTheHistoryAfterEveryKindOfChange) {
  Window().SetAutosaveFile(First());
  // The order matters, as each change works on what the ones before it left: hiding, recolouring
  // and using need the two Draws, and the Redo needs an Undo before it. The entries capture by
  // reference and run only in the loop below, so PageStep is asked for the page as it is at that
  // moment.
  const std::function<void()> changes[] = {
      [&] { Draw(Settings("sin(x)")); },
      [&] { Draw(Settings("x/2", kGreen, false)); },
      [&] { SetCurveShown(Control_Panel->Page(), PageStep(0), false); },
      [&] { RecolorCurve(Control_Panel->Page(), PageStep(1), kPurple); },
      [&] { UseCurve(Control_Panel->Page(), PageStep(1)); },
      [&] { UndoStep(Control_Panel->Page()); },
      [&] { UndoStep(Control_Panel->Page()); },
      [&] { RedoStep(Control_Panel->Page()); },
      [&] { Control_Panel->ClearButton->click(); },
      [&] { Draw(Settings("cos(x)")); },
      [&] { DeleteCurve(Control_Panel->Page(), PageStep(0)); },
      [&] { UndoStep(Control_Panel->Page()); },
      [&] { Draw(Settings("x*x/8-2")); },  // drops what Redo would bring back
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE("after change " + std::to_string(i));
    changes[i]();
    // Compared after every change and not just at the end, so the trace names the first change
    // whose journal line reads back wrongly, before later ones can cover it.
    ExpectAutosaveIsTheHistory();
  }
  // There are 13 changes, and the first Draw goes into the autosave file itself. More than 10
  // lines in the journal shows that the later ones were appended to it, and that the file was not
  // simply written anew for each.
  EXPECT_GT(Bytes(JournalFileName(First())).count('\n'), 10) << "written as a journal";
}

TEST_F(Autosave, ATornLastLineAndAnOlderJournalAreLeftOut) {
  Window().SetAutosaveFile(First());
  Draw(Settings("sin(x)"));
  Draw(Settings("x/2"));
  const std::string journal = JournalFileName(First());
  // At this point the autosave file holds the first Draw and the journal carries the second, which
  // is what lets the two halves of the test tell file and journal apart.
  const QByteArray whole = Bytes(journal);
  // A crash in the middle of the next append.
  Put(journal, whole + "{\"add\": {\"kind\": \"dr");
  // The torn line has neither its closing braces nor a newline. It must be skipped without an
  // error, leaving both complete Draws.
  ExpectAutosaveIsTheHistory();
  // A journal whose name the file does not give: the file holds it already.
  Put(journal, QByteArray(whole).replace("\"journal\":\"", "\"journal\":\"0ld"));
  // The replacement puts 0ld in front of the name in the journal's header, so a name like cafe
  // would become 0ldcafe and no longer match the one in the file. The journal's Draw is then
  // ignored, which leaves one step of the two.
  const auto read = ReadSessionFile(First());
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  EXPECT_EQ(std::get<TSession>(read).Steps.size(), 1u)
      << "only the file, written at the first Draw";
}

// One kind of damage and the words it must be reported with. The name becomes part of the test's
// name, where GoogleTest accepts only letters, digits and underscores, hence the run-together
// words.
struct TDamageCase {
  const char* name;
  QByteArray autosave;  // empty: a good autosave whose journal is damaged
  // Empty when there is no journal to plant; the test then neither writes one nor looks for a
  // moved one.
  QByteArray journal;
  // Looked for inside the message and not compared with all of it, so a case may give just the
  // telling part.
  const char* reason;
};

class DamagedAutosave : public Autosave, public testing::WithParamInterface<TDamageCase> {};

TEST_P(DamagedAutosave, IsMovedAsideAndToldOnceBeforeAnythingWritesThere) {
  const TDamageCase& c = GetParam();
  QDir().mkpath(QString::fromStdString(Path("data")));
  QByteArray autosave = c.autosave;
  if (autosave.isEmpty()) {
    TSession session;
    // The same name as in the headers of the cases' journals. With another name the journal would
    // count as an older one and be left out, and its damage would never be seen.
    session.Journal = "cafe";
    autosave = SessionJson(session);
  }
  Put(First(), autosave);
  if (!c.journal.isEmpty()) Put(JournalFileName(First()), c.journal);

  Window().SetAutosaveFile(First());
  // The damage has to be found as the window takes its place, before any work exists: the check
  // stands ahead of the first Draw, which would write to the same file.
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find(First() + ".damaged"), std::string::npos) << dialogs.errors[0];
  EXPECT_NE(dialogs.errors[0].find(c.reason), std::string::npos) << dialogs.errors[0];
  EXPECT_FALSE(Window().Restore->isVisible());
  EXPECT_EQ(Bytes(First() + ".damaged"), autosave) << "kept as it was";
  if (!c.journal.isEmpty()) {
    EXPECT_EQ(Bytes(JournalFileName(First()) + ".damaged"), c.journal);
  }

  // This Draw starts a new autosave under the original name. The copy moved aside must keep its
  // bytes, and the new pair must read back without a trace of the damaged one.
  Draw(Settings("sin(x)"));
  EXPECT_EQ(Bytes(First() + ".damaged"), autosave) << "not written over";
  ExpectAutosaveIsTheHistory();
  EXPECT_EQ(dialogs.errors.size(), 1u) << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedAutosave,
    testing::Values(
        TDamageCase{"NotJson", "graph2d\n", {}, "it is not JSON text"},
        TDamageCase{"CutShort", "{\"format\": \"graph2d-session\", \"vers", {}, "not JSON"},
        TDamageCase{"AJournalLineThatIsNoChange",
                    {},
                    "{\"format\":\"graph2d-journal\",\"journal\":\"cafe\"}\n{\"teleport\":1}\n"
                    "{\"undo\":true}\n",
                    "its journal is damaged (line 2)"},
        TDamageCase{"AJournalThatUndoesNothing",
                    {},
                    "{\"format\":\"graph2d-journal\",\"journal\":\"cafe\"}\n{\"undo\":true}\n",
                    "its journal is damaged (line 2)"},
        // Every member of a line is checked as the file's are, and named.
        TDamageCase{"APanelThatIsNoObject",
                    {},
                    "{\"format\":\"graph2d-journal\",\"journal\":\"cafe\"}\n{\"panel\":5}\n",
                    "its journal is damaged (line 2): panel is not an object"},
        TDamageCase{"APanelTextThatIsANumber",
                    {},
                    "{\"format\":\"graph2d-journal\",\"journal\":\"cafe\"}\n"
                    "{\"panel\":{\"expression\":1}}\n",
                    "its journal is damaged (line 2): panel.expression is not a string"},
        TDamageCase{"AnUndoThatIsFalse",
                    {},
                    "{\"format\":\"graph2d-journal\",\"journal\":\"cafe\"}\n"
                    "{\"add\":{\"kind\":\"clear\"}}\n{\"undo\":false}\n",
                    "its journal is damaged (line 3): undo is not true"},
        TDamageCase{"AStepOfTheWrongKind",
                    {},
                    "{\"format\":\"graph2d-journal\",\"journal\":\"cafe\"}\n"
                    "{\"add\":{\"kind\":\"erase\"}}\n",
                    "its journal is damaged (line 2): add.kind has a value out of its range or "
                    "unknown"},
        TDamageCase{"TwoChangesInALine",
                    {},
                    "{\"format\":\"graph2d-journal\",\"journal\":\"cafe\"}\n"
                    "{\"add\":{\"kind\":\"clear\"},\"undo\":true}\n",
                    "its journal is damaged (line 2): it holds more than one change"},
        TDamageCase{"AControlCharacterInALine",
                    {},
                    "{\"format\":\"graph2d-journal\",\"journal\":\"cafe\"}\n"
                    "{\"panel\":{\"expression\":\"\x02\"}}\n",
                    "its journal is damaged (line 2): it is not JSON text (a control character "
                    "in a string at byte 24)"}),
    [](const testing::TestParamInfo<TDamageCase>& p) { return std::string(p.param.name); });

// A journal that is no ordinary file, or too large to read, says so.
TEST_F(Autosave, AJournalThatCannotBeReadIsNamedForWhatItIs) {
  QDir().mkpath(QString::fromStdString(Path("data")));
  TSession session;
  session.Journal = "cafe";
  // The autosave itself is good and names its journal, so the reader has a reason to go to the
  // journal and each refusal below is about that alone.
  Put(First(), SessionJson(session));
  const std::string journal = JournalFileName(First());
  // Each case puts a different thing at the journal's one path. The FIFO has no writer, and a
  // plain blocking open for reading would wait for one without end, so the reader has to look at
  // what the file is before it reads.
  const struct {
    const char* name;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(journal.c_str(), 0666), 0); },
       "its journal cannot be read (it is a FIFO (a named pipe), not an ordinary file)"},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(QString::fromStdString(journal))); },
       "its journal cannot be read (Is a directory)"},
      {"too large",
       [&] {
         QFile file(QString::fromStdString(journal));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         // One byte over the limit. Resizing sets the length without writing data, so the case
         // needs next to no disk space on file systems that support holes.
         ASSERT_TRUE(file.resize(static_cast<qint64>(kMaxJournalBytes) + 1));  // sparse
       },
       "its journal is larger than 192 MiB, more than is read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const auto read = ReadSessionFile(First());
    ASSERT_TRUE(std::holds_alternative<TSessionError>(read));
    EXPECT_EQ(SessionRefusal("a", std::get<TSessionError>(read)),
              std::string("Cannot read session 'a': ") + c.reason + ".");
    // The path must be free for the next case. QFile::remove takes away the file or the FIFO and
    // fails on the folder, while rmdir takes only the folder, so calling both covers all three
    // without asking which it was.
    QFile::remove(QString::fromStdString(journal));
    QDir().rmdir(QString::fromStdString(journal));
  }
}

// Whatever the reader takes, the writer writes: a journal line whose step
// is too large for any session is refused when read, with the reason.
TEST_F(Autosave, WhatAJournalGivesCanBeWrittenAgain) {
  QDir().mkpath(QString::fromStdString(Path("data")));
  TSession session;
  session.Journal = "cafe";
  Put(First(), SessionJson(session));
  TStep huge;
  huge.Settings = Settings("x");
  // The text alone is 1000 bytes longer than a whole session may be, so no session file could hold
  // this step, however little else is in it.
  huge.Settings.Expression.assign(static_cast<std::size_t>(kMaxSessionBytes) + 1000, 'x');
  THistory history;
  history.Add(huge);
  Put(JournalFileName(First()),
      JournalHeader("cafe") + JournalLines(history, session.Panel, session.Panel));
  // Neither object is needed once the journal is on disk. Emptying them drops their texts of more
  // than 64 MiB before the reader builds its own.
  huge = {};
  history = {};
  const auto read = ReadSessionFile(First());
  // Two outcomes are allowed: a session that is accepted must also be writable, which
  // SessionFileText shows by returning an empty message, or the read is refused with the exact
  // reason. What must not happen is a session that is read and then cannot be saved.
  if (const auto* kept = std::get_if<TSession>(&read)) {
    QByteArray json;
    EXPECT_EQ(SessionFileText(*kept, json), "");
  } else {
    EXPECT_EQ(SessionRefusal("a", std::get<TSessionError>(read)),
              "Cannot read session 'a': it holds more than a session can: written again it "
              "would be larger than 64 MiB.");
  }
}

TEST_F(Autosave, AnInstanceThatRunsKeepsItsAutosaveAndIsNotOffered) {
  // Another instance holds the first autosave (a lock of this process,
  // which is running).
  QDir().mkpath(QString::fromStdString(Path("data")));
  // This first window only serves to leave a real autosave with one Draw of sin(x) in the first
  // place, for the lock to guard.
  Window().SetAutosaveFile(First());
  Draw(Settings("sin(x)"));
  QLockFile other(QString::fromStdString(First() + ".lock"));
  Window().SetAutosaveFile({});   // this window lets it go ...
  // A wait of 0 makes one attempt, so this also shows that the window has already released its
  // lock when SetAutosaveFile returns.
  ASSERT_TRUE(other.tryLock(0));  // ... and the other instance has it

  Restart();
  Window().SetAutosaveFile(First());
  // The first place is locked, so the search moves on to the next name, and the sin(x) there is
  // neither taken over nor offered.
  EXPECT_EQ(Window().AutosaveFile(), Path("data/autosave-2.graph2d"));
  EXPECT_FALSE(Window().Restore->isVisible()) << "the running instance's is not offered";
  Draw(Settings("x/2"));
  // Taken after the second window has begun to write, then compared after another Draw, so any
  // stray write by that further change would show.
  const QByteArray held = Bytes(First());
  Draw(Settings("cos(x)"));
  EXPECT_EQ(Bytes(First()), held) << "never written by another instance";

  // Once both have quit, the next start offers the newest and writes in
  // its place; the older one, which Restore does not offer, stays as it was.
  other.unlock();
  Restart();
  Window().SetAutosaveFile(First());
  // Both places now hold work and neither is locked. The second was written last, so it is the one
  // this window takes.
  EXPECT_EQ(Window().AutosaveFile(), Path("data/autosave-2.graph2d"));
  ASSERT_TRUE(Window().Restore->isVisible());
  Window().Restore->trigger();
  // The two Draws of the second window, x/2 and cos(x). The first place holds only one step, so
  // the count already tells which autosave came back.
  ASSERT_EQ(History().Steps().size(), 2u);
  EXPECT_EQ(History().Steps()[1].Settings.Expression, "cos(x)");
  Draw(Settings("x/3"));
  EXPECT_EQ(Bytes(First()), held) << "an autosave Restore does not offer is never written over";
}

// Two programs at once, each with its own session: neither autosave is
// lost to the other.
TEST(AutosaveProcesses, TwoInstancesEachKeepTheirOwn) {
  QTemporaryDir dir;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Qt derives the program's data folder from this variable, so the instances write below the
  // temporary folder and not among the user's own files.
  environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
  // Nor the user's preferences (a workspace window at start).
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess instances[2];
  std::string sessions[2];
  for (int i = 0; i < 2; ++i) {
    TSession session;
    TStep draw;
    draw.Settings = {i == 0 ? "sin(x)" : "x/2", "-4", "4", "-8", "8", "8", true, 200};
    // The first instance gets one Draw and the second gets two, so the number of steps read back
    // tells whose work an autosave holds.
    session.Steps.assign(static_cast<std::size_t>(i + 1), draw);
    session.Position = session.Steps.size();
    sessions[i] = dir.filePath(QStringLiteral("s%1.graph2d").arg(i)).toStdString();
    ASSERT_EQ(WriteSessionFile(sessions[i], session), "");
    instances[i].setProcessEnvironment(environment);
  }
  const QString folder = dir.filePath(QStringLiteral("data/graph2d/"));
  const QString autosaves[2] = {folder + "autosave.graph2d", folder + "autosave-2.graph2d"};
  // One after the other, so that which takes which is known.
  for (int i = 0; i < 2; ++i) {
    instances[i].start(QStringLiteral(GRAPH2D_PATH), {QString::fromStdString(sessions[i])});
    ASSERT_TRUE(instances[i].waitForStarted());
    // Bounds the wait to 60 seconds. If the file never appears the loop just ends, and the read
    // further down reports the failure.
    QDeadlineTimer deadline(60'000);
    while (!QFile::exists(autosaves[i]) && !deadline.hasExpired()) QThread::msleep(20);
  }
  for (QProcess& instance : instances) {
    // Killed and not closed, so neither instance can tidy up on its way out: on an ordinary exit
    // with the work in a file, the autosave would go. Waiting for the end makes sure nothing is
    // still writing when the files are read.
    instance.kill();
    instance.waitForFinished();
  }
  for (int i = 0; i < 2; ++i) {
    const auto read = ReadSessionFile(autosaves[i].toStdString());
    ASSERT_TRUE(std::holds_alternative<TSession>(read)) << i;
    EXPECT_EQ(std::get<TSession>(read).Steps.size(), static_cast<std::size_t>(i + 1));
  }
}

// ------------------------------------------ earlier runs' work stays

TEST(AutosavePlan, TheNewestEarlierWorkMovesAsideForTheInstanceThatTakesItsPlace) {
  using S = TAutosavePlace::TState;
  // The number is the time of the last change, and a larger one is newer. It is 0 here because
  // only places with work are compared by age.
  const TAutosavePlace held{S::Held, 0}, free{S::Free, 0};
  const auto work = [](long long changed) { return TAutosavePlace{S::Work, changed}; };
  // Places are given by index, and an empty optional means none. With {work(5), held, work(9),
  // work(7)} the newest work is at 2, so Own is 2. No place is free to move that work to, so the
  // oldest, at 0, goes out and its place becomes MoveTo. Offered lists the work from newest to
  // oldest, 2, 3, 0, and leaves the held place out. When the only work is the one being displaced,
  // Own and Out are the same place and nothing moves.
  const struct {
    const char* name;
    std::vector<TAutosavePlace> places;
    std::optional<std::size_t> own, moveTo, out;
    std::vector<std::size_t> offered;
  } cases[] = {
      {"a first start", {free, free}, 0, {}, {}, {}},
      {"another instance runs", {held, free}, 1, {}, {}, {}},
      {"every place held", {held, held}, {}, {}, {}, {}},
      {"earlier work, the newest second", {work(5), work(9), free, free}, 1, 2, {}, {1, 0}},
      {"no free place: the oldest goes out", {work(5), held, work(9), work(7)}, 2, 0, 0, {2, 3, 0}},
      {"no free place and one work: it goes out", {held, work(3)}, 1, {}, 1, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TAutosavePlan plan = PlanAutosaves(c.places);
    EXPECT_EQ(plan.Own, c.own);
    EXPECT_EQ(plan.MoveTo, c.moveTo);
    EXPECT_EQ(plan.Out, c.out);
    EXPECT_EQ(plan.Offered, c.offered);
  }
}

// An autosave as an earlier run leaves it: a session of these Draws.
void PutEarlierWork(const std::string& file, const std::vector<std::string>& expressions) {
  // Writes a plain session with no journal and no lock beside it. The position is set to the end,
  // so every Draw is done and nothing is left for Redo. The folder is created when needed, which
  // lets tests call this before any window has run.
  TSession session;
  for (const std::string& expression : expressions) {
    TStep draw;
    draw.Settings = {expression, "-4", "4", "-8", "8", "8", true, 200};
    session.Steps.push_back(draw);
  }
  session.Position = session.Steps.size();
  QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath());
  ASSERT_EQ(WriteSessionFile(file, session), "");
}

TEST_F(Autosave, EveryEarlierRunsWorkIsOfferedAndStaysUntilItIsRestored) {
  PutEarlierWork(Path("data/autosave.graph2d"), {"sin(x)"});
  PutEarlierWork(Path("data/autosave-2.graph2d"), {"x/2", "x/3"});
  // The first is the newer.
  const auto now = QDateTime::currentDateTime();
  QFile older(QString::fromStdString(Path("data/autosave-2.graph2d")));
  // ReadWrite keeps the contents, where WriteOnly would empty the file. The time has to be set
  // explicitly because the two files were written moments apart, too close to rely on for their
  // order.
  ASSERT_TRUE(older.open(QIODevice::ReadWrite));
  ASSERT_TRUE(older.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime));
  older.close();

  Window().SetAutosaveFile(First());
  ASSERT_EQ(Window().Offered().size(), 2u);
  EXPECT_TRUE(Window().Restore->isVisible());
  EXPECT_TRUE(Window().Restore->font().bold()) << "marked";
  ASSERT_NE(Window().Restore->menu(), nullptr) << "one entry for each";
  // The entries run from newest to oldest, so entry 0 is the single Draw of sin(x) and entry 1 the
  // two steps ending in x/3. The list is kept because the test triggers the second entry later on.
  const QList<QAction*> entries = Window().Restore->menu()->actions();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_TRUE(entries[0]->text().endsWith(QStringLiteral("1 step(s), last sin(x)")))
      << entries[0]->text().toStdString();
  EXPECT_TRUE(entries[1]->text().endsWith(QStringLiteral("2 step(s), last x/3")));
  const std::string note = PlotViewOf(*Draw2D)->Note();
  EXPECT_NE(note.find("2 earlier run(s)"), std::string::npos) << note;

  // Work of this run goes into the first place, whose earlier work has
  // moved to a free one; nothing earlier is written over.
  Draw(Settings("cos(x)"));
  EXPECT_EQ(PlotViewOf(*Draw2D)->Note(), "") << "it goes with the first step";
  EXPECT_EQ(Window().AutosaveFile(), First());
  // Gives 0 for a file that is missing or cannot be read, so a lost autosave fails the comparison
  // instead of throwing from std::get.
  const auto stepsIn = [](const std::string& file) {
    const auto read = ReadSessionFile(file);
    return std::holds_alternative<TSession>(read) ? std::get<TSession>(read).Steps.size() : 0u;
  };
  // The offer has to follow the file to its new place: First() now holds this run's cos(x), so the
  // path is taken from the offer and not assumed.
  EXPECT_EQ(stepsIn(Window().Offered()[0].File), 1u);
  EXPECT_EQ(stepsIn(Path("data/autosave-2.graph2d")), 2u);

  // Restoring the older one keeps it in this run's autosave; its own file
  // then goes, and the other stays offered.
  entries[1]->trigger();
  ASSERT_EQ(History().Steps().size(), 2u);
  EXPECT_EQ(History().Steps()[1].Settings.Expression, "x/3");
  ExpectAutosaveIsTheHistory();
  // The file may go only because the check before this one found its steps in this run's autosave;
  // there is never a moment when no file holds them.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("data/autosave-2.graph2d"))));
  ASSERT_EQ(Window().Offered().size(), 1u);
  // With one offer left there is nothing to choose between, so the menu goes.
  EXPECT_EQ(Window().Restore->menu(), nullptr);
  EXPECT_EQ(stepsIn(Window().Offered()[0].File), 1u);
  // The work this replaced is kept too (the answer was Discard).
  EXPECT_EQ(stepsIn(ReplacedWorkFile(First())), 1u);

  // A start after this one offers what was not restored, and this run's work.
  Restart();
  Window().SetAutosaveFile(First());
  // The two are sin(x) from its moved place and the restored work in this run's autosave. The
  // replaced cos(x) is kept on disk but does not add to the count.
  EXPECT_EQ(Window().Offered().size(), 2u);
}

TEST_F(Autosave, AnEmptyOrGarbageLockHidesNothing) {
  // One lock file is empty and the other has 10 bytes that name no process. Neither proves that an
  // instance is running, so the work behind them must still be offered.
  for (const QByteArray& lock : {QByteArray(), QByteArray("\x01garbage\n\n", 10)}) {
    // Each round needs new windows and an empty folder, or the second would find what the first
    // left and count more than one offer.
    Restart();
    QDir(QString::fromStdString(Path("data"))).removeRecursively();
    PutEarlierWork(First(), {"sin(x)"});
    Put(First() + ".lock", lock);
    Window().SetAutosaveFile(First());
    EXPECT_EQ(Window().Offered().size(), 1u);
    EXPECT_EQ(Window().AutosaveFile(), First()) << "the lock is taken over";
    // Releases the lock before the next round removes the folder under it.
    Window().SetAutosaveFile({});
  }
}

// Work that an earlier run replaced stays where it was kept; this run keeps
// its own beside it.
TEST_F(Autosave, AnEarlierRunsReplacedWorkIsNotWrittenOver) {
  const std::string earlier = ReplacedWorkFile(First());
  PutEarlierWork(earlier, {"sin(x)"});
  const QByteArray kept = Bytes(earlier);
  Window().SetAutosaveFile(First());
  Draw(Settings("x/2"));
  PutEarlierWork(Path("other.graph2d"), {"cos(x)"});
  // The answer for the question that opening another session raises while x/2 is not in a session
  // file.
  dialogs.unsavedReplies = {TUnsavedAnswer::Discard};
  ASSERT_TRUE(Window().OpenSessionFile(Path("other.graph2d")));
  EXPECT_EQ(Bytes(earlier), kept);
  // The plain name is taken by the earlier run's work, so this run's goes to the next numbered
  // one.
  const auto mine = ReadSessionFile(Path("data/autosave-replaced-2.graph2d"));
  ASSERT_TRUE(std::holds_alternative<TSession>(mine));
  EXPECT_EQ(std::get<TSession>(mine).Steps.front().Settings.Expression, "x/2");
}

// Exit runs in the message loop, as the program's own does: each case has a
// program of its own.
TEST(AutosaveExit, AsksOnlyWhenToldAndLetsTheAutosaveGoOnlyWhenAFileHoldsTheWork) {
  // Two things are told apart: whether the program ends, and whether the autosave outlives it.
  // Without a question the autosave stays unless a session file holds the work. Cancel keeps both
  // the program and the autosave. After Discard the autosave goes, but its work must turn up in
  // the file for replaced work, which is checked at the end of the loop.
  const struct {
    const char* name;
    bool ask;
    bool save;  // saved to a session file before Exit
    std::vector<TUnsavedAnswer> answers;
    std::size_t asked;
    bool ends;
    bool autosaveStays;
  } cases[] = {
      {"at once, the work kept for the next start", false, false, {}, 0, true, true},
      {"at once, the work in a file", false, true, {}, 0, true, false},
      {"asked: Cancel", true, false, {TUnsavedAnswer::Cancel}, 1, false, true},
      {"asked: Discard", true, false, {TUnsavedAnswer::Discard}, 1, true, false},
      {"nothing to ask about", true, true, {}, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const std::string autosave = dir.filePath(QStringLiteral("autosave.graph2d")).toStdString();
    TRecordingDialogs dialogs;
    TApplication app("graph2d");
    CreateWindows(app);
    THistoryControls& window = HistoryControlsOf(*Control_Panel);
    window.SetAutosaveFile(autosave);
    window.AskOnExit = c.ask;
    // One click gives one Draw with the panel's starting values; that is the single step looked
    // for later in the discarded work.
    Control_Panel->DrawButton->click();
    if (c.save) {
      ASSERT_TRUE(
          window.SaveSessionFile(dir.filePath(QStringLiteral("saved.graph2d")).toStdString()));
    }
    dialogs.unsavedReplies.assign(c.answers.begin(), c.answers.end());
    // A timer of 0 fires once Run has started the loop, so the click happens inside it. If Exit
    // was cancelled the loop would go on for ever, so the lambda leaves it with code 99, and a
    // result other than 0 then means that the program did not end by itself.
    QTimer::singleShot(0, Draw2D, [&app] {
      Control_Panel->ExitButton->click();
      if (!app.Terminated()) QCoreApplication::exit(99);
    });
    EXPECT_EQ(app.Run() == 0, c.ends);
    EXPECT_EQ(dialogs.unsavedAsked.size(), c.asked);
    // Checked before the forms are destroyed, so that it shows what Exit did and not what taking
    // down the windows might do.
    EXPECT_EQ(QFile::exists(QString::fromStdString(autosave)), c.autosaveStays);
    if (c.answers == std::vector{TUnsavedAnswer::Discard}) {
      const auto kept = ReadSessionFile(ReplacedWorkFile(autosave));
      ASSERT_TRUE(std::holds_alternative<TSession>(kept)) << "discarded, not destroyed";
      EXPECT_EQ(std::get<TSession>(kept).Steps.size(), 1u);
    }
    // The forms must go while the application still exists, and the global pointers are cleared so
    // that the next round does not begin with ones that dangle.
    app.DestroyForms();
    Control_Panel = nullptr;
    Draw2D = nullptr;
  }
}

// Instances of the program as processes, each started with a session of its
// own, all keeping their autosaves in one folder.
class AutosaveInstances : public testing::Test {
 protected:
  AutosaveInstances() {
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  }
  // Runs before the members are destroyed, so every process has ended by the time the temporary
  // folder is removed, even when a test stopped at a failed ASSERT.
  ~AutosaveInstances() override {
    for (auto& instance : instances) {
      instance->kill();
      instance->waitForFinished();
    }
  }
  // Starts one with a session of one Draw of expression.
  void Start(const std::string& expression) {
    // Numbered by the instances now running: s0, s1 and so on. KillAll starts the count again and
    // the names are reused, which does no harm to the work under test, as the autosaves are in
    // another folder.
    const std::string session =
        dir.filePath(QStringLiteral("s%1.graph2d").arg(instances.size())).toStdString();
    PutEarlierWork(session, {expression});
    // Held by pointer because a QProcess can be neither copied nor moved, which a growing vector
    // would need.
    auto& instance = instances.emplace_back(std::make_unique<QProcess>());
    instance->setProcessEnvironment(environment);
    instance->start(QStringLiteral(GRAPH2D_PATH), {QString::fromStdString(session)});
    ASSERT_TRUE(instance->waitForStarted());
  }
  void KillAll() {
    for (auto& instance : instances) {
      instance->kill();
      instance->waitForFinished();
    }
    instances.clear();
  }
  // The first Draw of every readable autosave in the folder.
  std::multiset<std::string> Kept() const {
    // A multiset keeps duplicates, so a work that is stored twice makes the result differ from
    // what is expected, just as a lost one does.
    std::multiset<std::string> kept;
    QDir folder(dir.filePath(QStringLiteral("data/graph2d")));
    // The pattern matches the end of the name, so lock files and damaged copies, which carry a
    // further ending, are left out.
    for (const QString& name : folder.entryList({QStringLiteral("*.graph2d")}, QDir::Files)) {
      const auto read = ReadSessionFile(folder.filePath(name).toStdString());
      if (const auto* session = std::get_if<TSession>(&read); session && !session->Steps.empty())
        kept.insert(session->Steps.front().Settings.Expression);
    }
    return kept;
  }
  // Waits until the folder keeps every one of these (and maybe more).
  bool WaitForKept(const std::multiset<std::string>& expected) const {
    QDeadlineTimer deadline(90'000);
    while (!deadline.hasExpired()) {
      const std::multiset<std::string> kept = Kept();
      // std::includes needs both ranges sorted, which multisets are. It also counts duplicates, so
      // two equal expected entries need two in the folder.
      if (std::includes(kept.begin(), kept.end(), expected.begin(), expected.end())) return true;
      QThread::msleep(50);
    }
    return false;
  }

  QTemporaryDir dir;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  std::vector<std::unique_ptr<QProcess>> instances;
};

// A crash, a start, another crash: each run's work is still there, and
// the next start offers all of it.
TEST_F(AutosaveInstances, AKilledInstancesWorkIsNeverWrittenOverByTheNext) {
  const char* const runs[] = {"sin(x)", "x/2", "cos(x)"};
  std::multiset<std::string> expected;
  for (const char* run : runs) {
    Start(run);
    expected.insert(run);
    // The kill has to wait until the work is on disk. The expected set grows with each run, so
    // this also shows that the new instance left the earlier work in place: after the second start
    // both sin(x) and x/2 must be there.
    ASSERT_TRUE(WaitForKept(expected)) << run;
    KillAll();
  }
  // The wait accepts extra entries, so this equality is what rules out copies left behind by the
  // moves.
  EXPECT_EQ(Kept(), expected);
}

// Started together, every instance gets an autosave of its own.
TEST_F(AutosaveInstances, InstancesStartedTogetherEachKeepAnAutosave) {
  std::multiset<std::string> expected;
  // Nothing waits between the starts, so the instances compete for the same places and locks. The
  // expressions run from x+0 to x+23, all different, so each work found belongs to one instance.
  for (int i = 0; i < 24; ++i) {
    const std::string expression = "x+" + std::to_string(i);
    Start(expression);
    expected.insert(expression);
  }
  EXPECT_TRUE(WaitForKept(expected));
  EXPECT_EQ(Kept(), expected);
}

// ---------------------------------------- whatever is written can be read

TStep RandomStep(std::mt19937& random, const THistory& history) {
  // Makes one step that is valid for the history as it stands. Of ten equally likely values, 0
  // gives a Clear, 1 to 5 a Draw, and 6 to 9 a change to a curve on the page, or a Draw when the
  // page is empty and there is no curve to name.
  TStep step;
  const std::vector<TPageEntry> page = history.Page();
  const int kind = static_cast<int>(random() % 10);
  if (kind == 0) {
    step.Kind = TStep::TKind::Clear;
    return step;
  }
  if (kind >= 6 && !page.empty()) {
    const TStep::TKind changes[] = {TStep::TKind::Show, TStep::TKind::Hide, TStep::TKind::Delete,
                                    TStep::TKind::Recolor, TStep::TKind::Use};
    step.Kind = changes[random() % 5];
    // The target is the index of the step that drew the curve, not its position on the page, and
    // it is taken from the current page so that it names a curve that is there.
    step.Target = page[random() % page.size()].Step;
    if (step.Kind == TStep::TKind::Recolor) step.Settings.Color = random() & 0xFFFFFF;
    // Use is the one change here that carries a full set of settings, so it goes on to the texts
    // below.
    if (step.Kind != TStep::TKind::Use) return step;
  }
  // Texts of every kind of character, control characters (six bytes each
  // when written) among them, now and then very long.
  auto text = [&random] {
    const std::size_t length = random() % 80 == 0 ? 100000 : random() % 12;
    std::string t;
    for (std::size_t i = 0; i < length; ++i) {
      // Each piece is a whole character in UTF-8, of one to three bytes, so the texts are always
      // valid and must come back unchanged. Bytes that are not UTF-8 have a test of their own.
      const char* pieces[] = {"x", "\x01", "\"", "\\", "\xc3\xa9", "\xe2\x82\xac", "\t", "7"};
      t += pieces[random() % 8];
    }
    return t;
  };
  // The members of a braced list are evaluated from left to right, so the calls to random come in
  // a fixed order and a seed gives the same step each time.
  step.Settings = {text(),
                   text(),
                   text(),
                   text(),
                   text(),
                   text(),
                   random() % 2 == 0,
                   static_cast<TColor>(random() & 0xFFFFFF)};
  if (step.Kind == TStep::TKind::Draw && random() % 7 == 0)
    step.SampleLimit = static_cast<std::int32_t>(random() % 802);
  return step;
}

TEST(SessionRoundTrip, RandomHistoriesWithinTheBoundsReadBackAsWritten) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The standard fixes the numbers this generator yields, and they are used here only through
    // remainders and masks, so a seed named in a failure can be run again with the same result.
    std::mt19937 random(seed);
    THistory history;
    const int changes = 200 + static_cast<int>(random() % 400);
    for (int i = 0; i < changes; ++i) {
      // About one change in ten is an Undo, one a Redo and the rest are new steps. Steps are
      // therefore often added while others are undone, and a history can end with its position
      // short of the last step.
      const auto what = random() % 10;
      if (what == 0) {
        history.Undo();
      } else if (what == 1) {
        history.Redo();
      } else {
        history.Add(RandomStep(random, history));
      }
    }
    TSession session{history.Steps(),
                     history.Position(),
                     {"sin(x)", "-4", "4", "-8", "8", "800", true, 200},
                     {}};
    QByteArray json;
    ASSERT_EQ(SessionFileText(session, json), "");
    EXPECT_LE(json.size(), kMaxSessionBytes);
    // Written in exactly the form Qt's own JSON writer gives.
    EXPECT_EQ(QJsonDocument::fromJson(json).toJson(QJsonDocument::Indented), json);
    // A history of its own for the newest step, so that the journal lines made from it stay few
    // while the step's texts still vary with the seed.
    THistory last;
    last.Add(history.Steps().back());
    const QByteArray line = JournalLines(last, session.Panel, {});
    for (const QByteArray& one : line.split('\n')) {
      // Every line ends in a newline, so the split leaves an empty last piece that is not JSON.
      if (!one.isEmpty()) {
        EXPECT_EQ(QJsonDocument::fromJson(one).toJson(QJsonDocument::Compact), one);
      }
    }
    const auto read = ParseSession(json);
    ASSERT_TRUE(std::holds_alternative<TSession>(read)) << std::get<TSessionError>(read).Field;
    ExpectSameSteps(std::get<TSession>(read).Steps, session.Steps);
    EXPECT_EQ(std::get<TSession>(read).Position, session.Position);
  }
}

// The session's writer gives, byte for byte, what Qt's JSON writer gave for
// every text: bytes that are not UTF-8 become U+FFFD as they did there.
TEST(SessionRoundTrip, EveryKindOfTextIsWrittenAsQtWritesIt) {
  // Valid and invalid sequences are mixed on purpose. One literal is written in two parts because
  // a hex escape takes in every hex digit that follows, and the b after \xff would have become
  // part of it.
  const std::string texts[] = {"",
                               "\x7f",
                               "a\xff"
                               "b",
                               "\xe2\x80\xa8",
                               "\xf0\x9f\x98\x80",
                               "\xed\xa0\x80",
                               "\xc0\xaf",
                               "\x01\x1f\"\\/",
                               "\xe2\x82"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    TSession session;
    session.Panel.Expression = text;
    const QByteArray json = SessionJson(session);
    QJsonObject root;
    root.insert(QStringLiteral("expression"), QString::fromStdString(text));
    const QByteArray qt = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // Cuts from the first quote to the last, so the text x gives "expression": "x" without the
    // braces and the indentation around it. That piece can be found in the session's text at
    // whatever depth the member stands there.
    const QByteArray member = qt.mid(qt.indexOf('"'), qt.lastIndexOf('"') - qt.indexOf('"') + 1);
    EXPECT_NE(json.indexOf(member), -1) << member.constData() << " in " << json.constData();
    const auto read = ParseSession(json);
    ASSERT_TRUE(std::holds_alternative<TSession>(read));
    // Compared with the text after Qt's own conversion and not with the original, since bytes that
    // are not UTF-8 come back as U+FFFD.
    EXPECT_EQ(std::get<TSession>(read).Panel.Expression,
              QString::fromStdString(text).toStdString());
  }
}

TEST(SessionRoundTrip, AHistoryAtItsBoundsIsStillReadable) {
  // The first case goes over the number of steps, the second over the size. There, 40 Draws of 6
  // texts with 150,000 control characters, each written as 6 bytes, would come to 216,000,000
  // bytes, about 206 MiB against the 64 MiB a session may have, so the history has to let older
  // steps go for the write to succeed.
  const struct {
    const char* name;
    std::size_t draws;
    std::size_t textLength;  // of each of the Draw's six texts, control characters
  } cases[] = {
      {"a long afternoon on one page", THistory::kMaxSteps + 5, 1},
      {"texts that escape to six times their size", 40, 150'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THistory history;
    TStep draw;
    const std::string text(c.textLength, '\x01');
    draw.Settings = {text, text, text, text, text, text, true, 200};
    for (std::size_t i = 0; i < c.draws; ++i) history.Add(draw);
    // The target is the last Draw, by its index before this Add. If the Add itself drops older
    // steps, that index has to move with them, which the Check below would notice if it led to a
    // target that does not fit.
    history.Add(TStep{TStep::TKind::Hide, {}, -1, history.Steps().size() - 1, {}});
    EXPECT_LE(history.Steps().size(), THistory::kMaxSteps);
    EXPECT_EQ(history.Steps().back().Kind, TStep::TKind::Hide) << "the newest step stays";
    EXPECT_EQ(THistory::Check(history.Steps(), history.Position()), std::nullopt);
    // The panel carries the same long texts as a Draw, so the bound on the history has to leave
    // room for it in the file as well.
    TSession session{history.Steps(), history.Position(), draw.Settings, {}};
    QByteArray json;
    ASSERT_EQ(SessionFileText(session, json), "");
    const auto read = ParseSession(json);
    ASSERT_TRUE(std::holds_alternative<TSession>(read));
    EXPECT_EQ(std::get<TSession>(read).Steps.size(), history.Steps().size());
  }
}

}  // namespace
