// The autosave: one per running instance, a journal that carries the file
// on change by change and reads back to the same history, a damaged one
// moved aside and told before anything writes over it, and sessions that
// the program writes are always sessions it reads.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <random>
#include <string>
#include <variant>

#include "HistoryControls.h"
#include "HistoryFixture.h"
#include "Session.h"
#include "Windows.h"

namespace {

// The colours here differ from each other, so that a curve's first colour and its recoloured one
// cannot be mistaken for one another when they are read back.
constexpr TColor kGreen = RGBColor(0, 140, 0);
constexpr TColor kPurple = RGBColor(160, 0, 160);

// A file that cannot be opened gives an empty array, the same as an empty file. Compared with
// bytes that are known not to be empty, a missing file therefore still fails the test.
QByteArray Bytes(const std::string& name) {
  QFile file(QString::fromStdString(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly cuts the file to nothing first, so the bytes given become its whole
// content. The folder must exist already, since QFile makes none. A failed ASSERT leaves only this
// helper: the test that called it records the failure and goes on.
void Put(const std::string& name, const QByteArray& bytes) {
  QFile file(QString::fromStdString(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// What a session file keeps of a step (outcomes are found again by a
// replay).
void ExpectSameSteps(const std::vector<TStep>& read, const std::vector<TStep>& kept) {
  // Leaves the helper before the loop when the lengths differ, since the loop runs over read and
  // would index past the end of a shorter kept.
  ASSERT_EQ(read.size(), kept.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(read[i].Kind, kept[i].Kind);
    EXPECT_EQ(read[i].Target, kept[i].Target);
    EXPECT_EQ(read[i].SampleLimit, kept[i].SampleLimit);
    // The settings are compared member by member, so that a failure names the member that differs
    // and shows both of its values.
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

// Fixture for one window whose autosave lies in a temporary folder of the test's own. A test names
// the autosave with SetAutosaveFile, changes the page through the window's controls, and then
// reads the file back with ReadSessionFile, beside the window and not through it. The folder and
// what was written there go when dir is destroyed.
class Autosave : public HistoryFixture {
 protected:
  std::string Path(const char* name) const {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
  }
  std::string First() const { return Path("data/autosave.graph2d"); }
  // Looked up at each call and not kept, because Restart destroys the forms and a reference held
  // across it would dangle.
  static THistoryControls& Window() { return HistoryControlsOf(*Control_Panel); }
  // Quits and starts within this one process: the forms are destroyed and made anew. The tests
  // name the autosave again afterwards, as a start of the program would.
  void Restart() {
    app.DestroyForms();
    CreateWindows(app);
  }
  // The autosave as read back, which must be the window's history.
  void ExpectAutosaveIsTheHistory() {
    // The name comes from the window and not from First(), because a window that finds the first
    // autosave taken writes to another one.
    const auto read = ReadSessionFile(Window().AutosaveFile());
    // std::get throws on the wrong alternative, so the kind of result is asserted before it is
    // used.
    ASSERT_TRUE(std::holds_alternative<TSession>(read));
    const TSession& session = std::get<TSession>(read);
    ExpectSameSteps(session.Steps, History().Steps());
    EXPECT_EQ(session.Position, History().Position());
    // The panel's present texts belong to the session too. They can differ from those of the last
    // Draw, for example after a Use.
    EXPECT_EQ(session.Panel, Control_Panel->CurrentSettings());
  }

  QTemporaryDir dir;
};

// The changes build on one another, so their order matters: PageStep is worked out when each
// lambda runs, and rows 0 and 1 exist only once the first two Draws are made. The first Undo takes
// back the Use and the second the recolouring, which Redo then brings back. Clear is thus added
// while the Use is still undone, and the last Draw while the Delete is, so dropping undone steps
// is covered twice.
TEST_F(Autosave, TheJournalReadsBackAsTheHistoryAfterEveryKindOfChange) {
  Window().SetAutosaveFile(First());
  const std::function<void()> changes[] = {
      [&] { Draw(Settings("sin(x)")); },
      [&] { Draw(Settings("x/2", kGreen, false)); },
      [&] { SetCurveShown(*Control_Panel, PageStep(0), false); },
      [&] { RecolorCurve(*Control_Panel, PageStep(1), kPurple); },
      [&] { UseCurve(*Control_Panel, PageStep(1)); },
      [&] { UndoStep(*Control_Panel); },
      [&] { UndoStep(*Control_Panel); },
      [&] { RedoStep(*Control_Panel); },
      [&] { Control_Panel->ClearButton->click(); },
      [&] { Draw(Settings("cos(x)")); },
      [&] { DeleteCurve(*Control_Panel, PageStep(0)); },
      [&] { UndoStep(*Control_Panel); },
      [&] { Draw(Settings("x*x/8-2")); },  // drops what Redo would bring back
  };
  // The file is read back after each change and not just at the end, so a change that the journal
  // records wrongly is named by its index, even if a later one would hide it.
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE("after change " + std::to_string(i));
    changes[i]();
    ExpectAutosaveIsTheHistory();
  }
  // Thirteen changes were made and the first Draw writes the file itself, so more than ten lines
  // mean that the later changes were added to the journal and the file was not written anew for
  // each.
  EXPECT_GT(Bytes(JournalFileName(First())).count('\n'), 10) << "written as a journal";
}

TEST_F(Autosave, ATornLastLineAndAnOlderJournalAreLeftOut) {
  Window().SetAutosaveFile(First());
  Draw(Settings("sin(x)"));
  Draw(Settings("x/2"));
  const std::string journal = JournalFileName(First());
  // The intact journal is kept so that both kinds of damage start from the same good bytes, the
  // second not from the already torn ones.
  const QByteArray whole = Bytes(journal);
  // A crash in the middle of the next append.
  Put(journal, whole + "{\"add\": {\"kind\": \"dr");
  ExpectAutosaveIsTheHistory();
  // A journal whose name the file does not give: the file holds it already.
  Put(journal, QByteArray(whole).replace("\"journal\":\"", "\"journal\":\"0ld"));
  // Putting 0ld before the name makes the journal's name differ from the one in the file.
  // ExpectAutosaveIsTheHistory would not do here: the window's history holds both Draws, while the
  // file without its journal holds one. Reading still succeeds, as a journal of another name is no
  // damage.
  const auto read = ReadSessionFile(First());
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  EXPECT_EQ(std::get<TSession>(read).Steps.size(), 1u)
      << "only the file, written at the first Draw";
}

// One damaged autosave. An empty journal means that no journal file is written at all, and reason
// is a part of the message that the user must be shown, not the whole of it.
struct TDamageCase {
  const char* name;
  QByteArray autosave;  // empty: a good autosave whose journal is damaged
  QByteArray journal;
  const char* reason;
};

class DamagedAutosave : public Autosave, public testing::WithParamInterface<TDamageCase> {};

// The files are put in place before SetAutosaveFile, because that call is the one that reads them,
// moves them aside and tells of it. The Draw afterwards makes the window write to the name that
// has become free.
TEST_P(DamagedAutosave, IsMovedAsideAndToldOnceBeforeAnythingWritesThere) {
  const TDamageCase& c = GetParam();
  // Put makes no folders, and at this point the window has not yet had a reason to make this one.
  QDir().mkpath(QString::fromStdString(Path("data")));
  QByteArray autosave = c.autosave;
  if (autosave.isEmpty()) {
    TSession session;
    // Must be the name in the first line of the journals below. With another name the journal
    // would be passed over as an older one and no damage would be told.
    session.Journal = "cafe";
    autosave = SessionJson(session);
  }
  Put(First(), autosave);
  if (!c.journal.isEmpty()) Put(JournalFileName(First()), c.journal);

  Window().SetAutosaveFile(First());
  // Asserted and not just expected, since the next lines read errors[0].
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find(First() + ".damaged"), std::string::npos) << dialogs.errors[0];
  EXPECT_NE(dialogs.errors[0].find(c.reason), std::string::npos) << dialogs.errors[0];
  EXPECT_FALSE(Window().Restore->isVisible());
  // This holds for the journal cases too: the autosave itself is good there, yet it is moved aside
  // together with its journal, so the pair stays whole.
  EXPECT_EQ(Bytes(First() + ".damaged"), autosave) << "kept as it was";
  if (!c.journal.isEmpty()) {
    EXPECT_EQ(Bytes(JournalFileName(First()) + ".damaged"), c.journal);
  }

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
                    "its journal is damaged (line 2)"}),
    [](const testing::TestParamInfo<TDamageCase>& p) { return std::string(p.param.name); });

TEST_F(Autosave, AnInstanceThatRunsKeepsItsAutosaveAndIsNotOffered) {
  // Another instance holds the first autosave (a lock of this process,
  // which is running).
  QDir().mkpath(QString::fromStdString(Path("data")));
  Window().SetAutosaveFile(First());
  Draw(Settings("sin(x)"));
  // The lock file lies beside the autosave and has its name with .lock added. A QLockFile made
  // here under that name competes with the window's own.
  QLockFile other(QString::fromStdString(First() + ".lock"));
  Window().SetAutosaveFile({});   // this window lets it go ...
  // A timeout of 0 tries without waiting, so this succeeds only if the empty name has already made
  // the window give up its lock.
  ASSERT_TRUE(other.tryLock(0));  // ... and the other instance has it

  Restart();
  Window().SetAutosaveFile(First());
  // The first name is locked, so the window goes on to the next one, numbered from 2.
  EXPECT_EQ(Window().AutosaveFile(), Path("data/autosave-2.graph2d"));
  EXPECT_FALSE(Window().Restore->isVisible()) << "the running instance's is not offered";
  Draw(Settings("x/2"));
  // Taken once this window has begun to write its own autosave. The further Draw then has to leave
  // these bytes alone.
  const QByteArray held = Bytes(First());
  Draw(Settings("cos(x)"));
  EXPECT_EQ(Bytes(First()), held) << "never written by another instance";

  // Once both have quit, the next start offers the newest and writes in
  // its place; the older one, which Restore does not offer, stays as it was.
  other.unlock();
  // The lock is given up before the restart, because SetAutosaveFile decides by the locks it finds
  // at that moment which autosaves are free.
  Restart();
  Window().SetAutosaveFile(First());
  EXPECT_EQ(Window().AutosaveFile(), Path("data/autosave-2.graph2d"));
  ASSERT_TRUE(Window().Restore->isVisible());
  Window().Restore->trigger();
  // Two steps, x/2 and cos(x), are the second window's session. The older autosave holds one step,
  // sin(x), so the count already tells which was restored.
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
  // Both programs get the same data folder inside the temporary one, so they compete for the same
  // names and the user's own autosaves are not touched. The offscreen platform lets them run
  // without a display.
  environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess instances[2];
  std::string sessions[2];
  for (int i = 0; i < 2; ++i) {
    TSession session;
    TStep draw;
    draw.Settings = {i == 0 ? "sin(x)" : "x/2", "-4", "4", "-8", "8", "8", true, 200};
    // The first session gets one step and the second two, so the number of steps read at the end
    // tells whose autosave it is.
    session.Steps.assign(static_cast<std::size_t>(i + 1), draw);
    // A position equal to the number of steps means that nothing is undone.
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
    // Looks for the file every 20 ms for up to a minute. Running out of time fails nothing here:
    // the reads after the kill decide.
    QDeadlineTimer deadline(60'000);
    while (!QFile::exists(autosaves[i]) && !deadline.hasExpired()) QThread::msleep(20);
  }
  for (QProcess& instance : instances) {
    // Killed and not closed, so the autosaves are read as a crash would leave them. Waiting for
    // the end makes sure that neither process still writes while they are read.
    instance.kill();
    instance.waitForFinished();
  }
  for (int i = 0; i < 2; ++i) {
    const auto read = ReadSessionFile(autosaves[i].toStdString());
    ASSERT_TRUE(std::holds_alternative<TSession>(read)) << i;
    EXPECT_EQ(std::get<TSession>(read).Steps.size(), static_cast<std::size_t>(i + 1));
  }
}

// ---------------------------------------- whatever is written can be read

TStep RandomStep(std::mt19937& random, const THistory& history) {
  // Makes a step that fits the history as it stands. Of ten values 0 gives a Clear, 1 to 5 a Draw,
  // and 6 to 9 a change to a curve on the page. With an empty page there is no curve to change, so
  // a 7, say, gives a Draw instead.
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
    // The target is the curve's index among the history's steps, not its row on the page; the two
    // differ as soon as anything comes before the page's first Draw.
    step.Target = page[random() % page.size()].Step;
    if (step.Kind == TStep::TKind::Recolor) step.Settings.Color = random() & 0xFFFFFF;
    // A Use carries settings as a Draw does, so it goes on to be given texts. The other changes
    // need no more than their target.
    if (step.Kind != TStep::TKind::Use) return step;
  }
  // Texts of every kind of character, control characters (six bytes each
  // when written) among them, now and then very long.
  auto text = [&random] {
    // About one text in 80 has 100000 pieces, the rest 0 to 11. A piece is a whole character of
    // one to three bytes, so the text stays valid UTF-8 and a long one can reach 300000 bytes.
    const std::size_t length = random() % 80 == 0 ? 100000 : random() % 12;
    std::string t;
    for (std::size_t i = 0; i < length; ++i) {
      const char* pieces[] = {"x", "\x01", "\"", "\\", "\xc3\xa9", "\xe2\x82\xac", "\t", "7"};
      t += pieces[random() % 8];
    }
    return t;
  };
  // Items in braces are evaluated from left to right, which the arguments of a plain call are not
  // bound to be, so a seed gives the same texts everywhere.
  step.Settings = {text(),
                   text(),
                   text(),
                   text(),
                   text(),
                   text(),
                   random() % 2 == 0,
                   static_cast<TColor>(random() & 0xFFFFFF)};
  // The kind is tested again because a Use comes this far too. The limit lies between 0 and 801.
  if (step.Kind == TStep::TKind::Draw && random() % 7 == 0)
    step.SampleLimit = static_cast<std::int32_t>(random() % 802);
  return step;
}

TEST(SessionRoundTrip, RandomHistoriesWithinTheBoundsReadBackAsWritten) {
  // Fixed seeds make a failure repeatable: the trace names the seed, and the same seed builds the
  // same 200 to 599 changes again.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    THistory history;
    const int changes = 200 + static_cast<int>(random() % 400);
    for (int i = 0; i < changes; ++i) {
      // Undo and Redo get one change in ten each. One may come with nothing to undo or redo, and
      // an Add after an Undo meets steps that are still undone.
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
    // SessionFileText returns its error as text, so an empty string means success and json holds
    // the file.
    ASSERT_EQ(SessionFileText(session, json), "");
    EXPECT_LE(json.size(), kMaxSessionBytes);
    const auto read = ParseSession(json);
    // The text after << is evaluated only when the assertion fails, so asking for the
    // TSessionError cannot throw on a good read.
    ASSERT_TRUE(std::holds_alternative<TSession>(read)) << std::get<TSessionError>(read).Field;
    // Compared with the steps the history still holds, not with the number added, since undone
    // steps are dropped along the way.
    ExpectSameSteps(std::get<TSession>(read).Steps, session.Steps);
    EXPECT_EQ(std::get<TSession>(read).Position, session.Position);
  }
}

// The first case goes past the limit on steps, the second presses on the size. There 40 Draws of
// six texts with 150000 control characters each make 36 million characters, which at six bytes
// apiece would take 216 million bytes in the file.
TEST(SessionRoundTrip, AHistoryAtItsBoundsIsStillReadable) {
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
    // The target is the newest Draw, taken from the size after the loop, because the history may
    // hold fewer steps by then than were added.
    history.Add(TStep{TStep::TKind::Hide, {}, -1, history.Steps().size() - 1, {}});
    EXPECT_LE(history.Steps().size(), THistory::kMaxSteps);
    EXPECT_EQ(history.Steps().back().Kind, TStep::TKind::Hide) << "the newest step stays";
    // Dropping old steps moves the indices of those that stay, so the history is checked as a
    // whole: the Hide must still point at a Draw that is there.
    EXPECT_EQ(THistory::Check(history.Steps(), history.Position()), std::nullopt);
    TSession session{history.Steps(), history.Position(), draw.Settings, {}};
    QByteArray json;
    ASSERT_EQ(SessionFileText(session, json), "");
    const auto read = ParseSession(json);
    ASSERT_TRUE(std::holds_alternative<TSession>(read));
    EXPECT_EQ(std::get<TSession>(read).Steps.size(), history.Steps().size());
  }
}

}  // namespace
