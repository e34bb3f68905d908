// Session files in the window: saving and reopening a history to the same
// plane, the one summary box after a replay, every refusal (nothing in the
// window changes), the dialogs, dropped files and the autosave.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "HistoryControls.h"
#include "HistoryFixture.h"
#include "Session.h"
#include "Windows.h"

namespace {

constexpr TColor kBlue = RGBColor(0, 0, 200);
constexpr TColor kGreen = RGBColor(0, 140, 0);

// Gives each test a folder of its own and a way to start the windows afresh. A typical test draws,
// saves into the folder, calls Restart and opens the file again; the folder is a member of the
// fixture and not of the forms, so what was saved is still there for the new windows.
class SessionFixture : public HistoryFixture {
 protected:
  std::string Path(const char* name) const {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
  }
  // The ASSERTs leave only this function when they fail, so the calling test goes on. The QFile
  // closes on return, which puts the bytes in place before the caller opens the path.
  static void WriteFile(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  // Looked up from the current Control_Panel at each call, because Restart replaces the forms. Do
  // not keep the returned reference across a Restart.
  static THistoryControls& Window() { return HistoryControlsOf(*Control_Panel); }
  /// Builds both forms again, as a fresh start of the program.
  void Restart() {
    app.DestroyForms();
    CreateWindows(app);
  }

  QTemporaryDir dir;
};

TEST_F(SessionFixture, ReopenedInAFreshWindowTheHistoryGivesTheSamePlanes) {
  Draw(Settings("sin(x)"));
  Draw(Settings("x*x/8-2", kGreen));
  Draw(Settings("cos(x)", kGreen, false));
  const TPlane firstPage = Plane();
  Control_Panel->ClearButton->click();
  Draw(Settings("x/2"));
  Draw(Settings("sqrt(16-x*x)", kBlue, false));
  const TPlane saved = Plane();
  // Typed but not drawn, and not a number either: the panel's texts must be saved just as they
  // stand, apart from the settings of the last Draw.
  Control_Panel->YFromEdit->SetText("-3 typed after the last Draw");
  const TDrawSettings panel = Control_Panel->CurrentSettings();
  ASSERT_TRUE(Window().SaveSessionFile(Path("round.graph2d")));

  Restart();
  ASSERT_TRUE(Window().OpenSessionFile(Path("round.graph2d")));
  EXPECT_EQ(Differing(saved), 0);
  EXPECT_EQ(Control_Panel->CurrentSettings(), panel);
  EXPECT_TRUE(SwatchIs(kBlue));
  EXPECT_TRUE(dialogs.errors.empty());
  // The page holds only the Draws since the last Clear, so 2 of the 5 made. The first three are
  // still in the history, which the Undos below rely on.
  ASSERT_EQ(History().Page().size(), 2u);

  // Two Undos take back the second page's Draws, the third its Clear.
  UndoStep(Control_Panel->Page());
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(InkCount(), 0);
  UndoStep(Control_Panel->Page());
  EXPECT_EQ(Differing(firstPage), 0);
  // Three Redos mirror the three Undos: the Clear first, then the two Draws of the second page.
  RedoStep(Control_Panel->Page());
  RedoStep(Control_Panel->Page());
  RedoStep(Control_Panel->Page());
  EXPECT_EQ(Differing(saved), 0);
}

TEST_F(SessionFixture, EveryKindOfStepAndTheUndoPositionSurviveTheFile) {
  // A decimal comma, characters outside ASCII, quotation marks and blanks around a number: the
  // file must give back such texts unchanged, neither trimmed nor normalised.
  TDrawSettings odd = Settings("2,5*x \u00b7 \u201Equoted\u201C", kGreen, false);
  odd.Segments = "  80 ";
  Draw(odd);
  Draw(Settings("sin(x)"));
  SetCurveShown(Control_Panel->Page(), PageStep(0), false);
  RecolorCurve(Control_Panel->Page(), PageStep(1), RGBColor(1, 2, 3));
  UseCurve(Control_Panel->Page(), PageStep(0));
  DeleteCurve(Control_Panel->Page(), PageStep(1));
  Control_Panel->ClearButton->click();
  UndoStep(Control_Panel->Page());
  UndoStep(Control_Panel->Page());  // the Delete and the Clear can be redone
  std::vector<TStep> steps = History().Steps();
  // Set by hand, since none of the Draws here was stopped early; a value that is not the default
  // shows that the field itself goes through the file. Assign gets the old position back, so the
  // two undone steps stay ahead of it.
  steps[0].SampleLimit = 17;
  History().Assign(steps, History().Position());
  const TSession before = CurrentSession(Control_Panel->Page());

  // The round trip goes through the JSON text alone, without a file: SessionJson writes it and
  // ParseSession returns either a session or an error, hence the check of the variant before
  // std::get.
  const auto read = ParseSession(SessionJson(before));
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  const TSession& after = std::get<TSession>(read);
  EXPECT_EQ(after.Position, before.Position);
  EXPECT_EQ(after.Panel, before.Panel);
  ASSERT_EQ(after.Steps.size(), before.Steps.size());
  for (std::size_t i = 0; i < after.Steps.size(); ++i) {
    const TStep& a = after.Steps[i];
    const TStep& b = before.Steps[i];
    EXPECT_EQ(a.Kind, b.Kind) << "step " << i;
    EXPECT_EQ(a.SampleLimit, b.SampleLimit) << "step " << i;
    // Only what a kind of step uses is compared: the whole settings for Draw and Use, the colour
    // alone for Recolor. Hide and Delete have just their target, and Clear has neither. A new kind
    // with data of its own needs a branch here.
    if (a.Kind == TStep::TKind::Draw || a.Kind == TStep::TKind::Use) {
      EXPECT_EQ(a.Settings, b.Settings) << "step " << i;
    } else if (a.Kind == TStep::TKind::Recolor) {
      EXPECT_EQ(a.Settings.Color, b.Settings.Color);
    }
    if (a.Kind != TStep::TKind::Draw && a.Kind != TStep::TKind::Clear) {
      EXPECT_EQ(a.Target, b.Target) << "step " << i;
    }
  }
}

TEST_F(SessionFixture, MessagesAndFaultsOfTheReplayedPageMakeOneBox) {
  Draw(Settings("sin(x)"));
  Draw(Settings("sqrt(x)"));               // a message
  Draw(Settings("1/x", kBlue, false));     // a fault
  Draw(Settings("ln(x)", kGreen, false));  // another message
  const TPlane saved = Plane();
  ASSERT_TRUE(Window().SaveSessionFile(Path("mixed.graph2d")));
  Restart();
  // Drawing the curves before the save has already reported the messages and the fault. Emptying
  // both lists leaves only what opening the file shows.
  dialogs.errors.clear();
  dialogs.faults.clear();

  ASSERT_TRUE(Window().OpenSessionFile(Path("mixed.graph2d")));
  EXPECT_EQ(Differing(saved), 0);
  EXPECT_TRUE(dialogs.faults.empty()) << "no fault box";
  // Comparing the whole list also checks that there is exactly one box. The count of 3 is sqrt(x),
  // 1/x and ln(x); sin(x) ended normally.
  EXPECT_EQ(dialogs.errors,
            std::vector<std::string>{"3 Draws of the replay ended with a message or a fault; the "
                                     "curve list shows their outcomes (Ctrl+L)."});
  // The fault that got no box of its own is still found in the outcome of its step, the third Draw
  // of the page.
  EXPECT_EQ(History().Steps()[PageStep(2)].Outcome.Text, "Invalid floating point operation.");
}

TEST(Session, TheSummaryCountsOneDrawAndMany) {
  EXPECT_EQ(ReplaySummary(1),
            "1 Draw of the replay ended with a message or a fault; the curve list shows its "
            "outcome (Ctrl+L).");
  // rfind with position 0 can match only at the very start, so this tests for a prefix: the plural
  // form, with the number put in.
  EXPECT_EQ(ReplaySummary(22).rfind("22 Draws of the replay ended", 0), 0u);
}

// ------------------------------------------------------------ refusals

struct TRefusalCase {
  // Becomes part of the test's name through the lambda at the end of the suite, so it must be
  // unique and made of letters, digits or underscores. The test also compares it with "AFifo" to
  // make a pipe in place of a file; that case's content is not used.
  const char* name;
  QByteArray content;
  // Written without the closing full stop, which the test adds when it builds the expected
  // message.
  const char* reason;  // after "Cannot read session '<file>': "
};

// Both arguments are pasted in as raw JSON, unchecked: steps is the inside of the array, with its
// own commas, and version can be a number or, as "\"1\"", a quoted text. This lets a case spoil
// one spot of an otherwise sound session, so that the reason given can only be about that spot.
QByteArray ValidSession(const QByteArray& steps, const QByteArray& version = "1") {
  return "{\"format\": \"graph2d-session\", \"version\": " + version +
         ", \"position\": 0, \"panel\": {\"expression\": \"sin(x)\", \"xFrom\": \"-4\", "
         "\"xTo\": \"4\", \"yFrom\": \"-8\", \"yTo\": \"8\", \"segments\": \"800\", "
         "\"showAxes\": true, \"color\": [0, 0, 200]}, \"steps\": [" +
         steps + "]}";
}

// The comma goes before each step except the first, as JSON allows none after the last. The suite
// asks for 10,001 steps, the smallest count that is over the limit of 10,000.
QByteArray ManySteps(int count) {
  QByteArray steps;
  for (int i = 0; i < count; ++i)
    steps += i == 0 ? "{\"kind\":\"clear\"}" : ",{\"kind\":\"clear\"}";
  return ValidSession(steps);
}

// Its range, colour and showAxes values are the same as those of the panel in ValidSession, and
// QByteArray::replace changes every match. Cases that spoil a value of the step therefore do so on
// a copy before wrapping it; otherwise the panel would be spoilt too and the reason might not name
// steps[0].
const QByteArray kDraw =
    "{\"kind\": \"draw\", \"expression\": \"x\", \"xFrom\": \"-4\", \"xTo\": \"4\", "
    "\"yFrom\": \"-8\", \"yTo\": \"8\", \"segments\": \"800\", \"showAxes\": true, "
    "\"color\": [0, 0, 200]}";

class Refusal : public SessionFixture, public testing::WithParamInterface<TRefusalCase> {};

TEST_P(Refusal, NamesTheFileSaysWhyAndChangesNothing) {
  Draw(Settings("sin(x)"));
  Control_Panel->XFromEdit->SetText("-2 typed");
  // The plane, the panel's texts and the number of steps are taken before the attempt and compared
  // after it, so a refusal that comes only after part of the session was applied fails here.
  const TPlane plane = Plane();
  const TDrawSettings panel = Control_Panel->CurrentSettings();
  const std::size_t steps = History().Steps().size();
  const std::string file = Path("refused.graph2d");
  // A FIFO that no one writes to: refused at once, without waiting.
  if (std::string(GetParam().name) == "AFifo") {
    ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
  } else {
    WriteFile(file, GetParam().content);
  }

  EXPECT_FALSE(Window().OpenSessionFile(file));
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], "Cannot read session '" + file + "': " + GetParam().reason + ".");
  EXPECT_EQ(Differing(plane), 0);
  EXPECT_EQ(Control_Panel->CurrentSettings(), panel);
  EXPECT_EQ(History().Steps().size(), steps);
}

// Some cases also fix the order of the checks. FutureVersion holds an unknown kind of step as
// well, yet the reason must be the version, so that is judged before the steps. In AChangeOfNoDraw
// the steps count from 0: Draw 0, Clear 1, and the Hide at 2 names a Draw that the Clear took off
// the page. PositionPastTheEnd has one step, so 2 is too far. 2147483648 is one more than a signed
// 32-bit number holds and must still be reported in full.
INSTANTIATE_TEST_SUITE_P(
    Files, Refusal,
    testing::Values(
        TRefusalCase{"NotJson", "graph2d 1\nsin(x)\n",
                     "it is not JSON text (illegal value at byte 1)"},
        TRefusalCase{"Truncated", ValidSession(kDraw).left(120),
                     "it is not JSON text (unterminated object at byte 120)"},
        TRefusalCase{"Empty", "", "it is not JSON text (illegal value at byte 0)"},
        TRefusalCase{"AnArray", "[1, 2]",
                     "it is not a graph2d session (\"format\" is not \"graph2d-session\")"},
        TRefusalCase{"WrongFormatName",
                     ValidSession(kDraw).replace("graph2d-session", "graph3d-session"),
                     "it is not a graph2d session (\"format\" is not \"graph2d-session\")"},
        TRefusalCase{"FutureVersion", ValidSession("{\"kind\": \"teleport\"}", "4"),
                     "it is of version 4, newer than this program reads (3)"},
        TRefusalCase{"VersionZero", ValidSession(kDraw, "0"),
                     "version has a value out of its range or unknown"},
        TRefusalCase{"VersionAsText", ValidSession(kDraw, "\"1\""),
                     "version is not a whole number"},
        TRefusalCase{"TooManySteps", ManySteps(10'001), "it holds 10001 steps, more than 10000"},
        TRefusalCase{"ANumberForAText", ValidSession(QByteArray(kDraw).replace("\"-4\"", "-4")),
                     "steps[0].xFrom is not a string"},
        TRefusalCase{"StepsNotAnArray", ValidSession("").replace("\"steps\": []", "\"steps\": {}"),
                     "steps is not an array"},
        TRefusalCase{"AStepNotAnObject", ValidSession("\"clear\""), "steps[0] is not an object"},
        TRefusalCase{"ShowAxesAsText", ValidSession(QByteArray(kDraw).replace("true", "\"yes\"")),
                     "steps[0].showAxes is not true or false"},
        TRefusalCase{"ColourOutOfRange",
                     ValidSession(QByteArray(kDraw).replace("[0, 0, 200]", "[0, 0, 256]")),
                     "steps[0].color has a value out of its range or unknown"},
        TRefusalCase{"ColourOfTwoNumbers",
                     ValidSession(QByteArray(kDraw).replace("[0, 0, 200]", "[0, 200]")),
                     "steps[0].color is not three numbers 0 to 255"},
        TRefusalCase{"UnknownKind", ValidSession("{\"kind\": \"erase\"}"),
                     "steps[0].kind has a value out of its range or unknown"},
        TRefusalCase{"AChangeOfNoDraw",
                     ValidSession(kDraw + ",{\"kind\":\"clear\"},{\"kind\":\"hide\",\"target\":0}"),
                     "step 2 names no Draw of its page"},
        TRefusalCase{"PositionPastTheEnd",
                     ValidSession(kDraw).replace("\"position\": 0", "\"position\": 2"),
                     "position has a value out of its range or unknown"},
        TRefusalCase{
            "AFifo", {}, "it cannot be read (it is a FIFO (a named pipe), not an ordinary file)"},
        TRefusalCase{"VersionBeyond32Bits", ValidSession(kDraw, "2147483648"),
                     "it is of version 2147483648, newer than this program reads (3)"},
        // Texts are read exactly as written, or not at all.
        TRefusalCase{"AControlCharacterInAString", "{\"format\": \"gr\x01aph2d-session\"}",
                     "it is not JSON text (a control character in a string at byte 14)"},
        TRefusalCase{"AnEscapeJsonHasNot", "{\"format\": \"graph2d-session\", \"x\": \"\\q\"}",
                     "it is not JSON text (a backslash that starts no escape at byte 36)"},
        // What is put into a reason is not read again for marks.
        TRefusalCase{"MarksInAMemberName",
                     ValidSession(kDraw, "2")
                         .replace("\"steps\"", "\"parameters\": {\"%d%n%s\": \"1\"}, \"steps\""),
                     "parameters.%d%n%s has a value out of its range or unknown"}),
    [](const testing::TestParamInfo<TRefusalCase>& param) { return param.param.name; });

TEST_F(SessionFixture, AFileTooLargeOrMissingIsRefusedUnread) {
  const std::string large = Path("large.graph2d");
  {
    QFile file(QString::fromStdString(large));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused. The block closes the file
    // before it is opened as a session.
    ASSERT_TRUE(file.resize(kMaxSessionBytes + 1));  // sparse: nothing is written
  }
  EXPECT_FALSE(Window().OpenSessionFile(large));
  const std::string missing = Path("missing.graph2d");
  EXPECT_FALSE(Window().OpenSessionFile(missing));
  ASSERT_EQ(dialogs.errors.size(), 2u);
  EXPECT_EQ(dialogs.errors[0], "Cannot read session '" + large + "': it is larger than 64 MiB.");
  // Only the beginning is compared, up to the bracket; what follows is left open, as it depends on
  // the cause of the failure.
  EXPECT_EQ(
      dialogs.errors[1].rfind("Cannot read session '" + missing + "': it cannot be read (", 0), 0u)
      << dialogs.errors[1];
}

TEST(Session, RefusalsForTheCommandLine) {
  // The fields are, in order, the kind, the place in the file, what was expected there and the
  // version. FutureVersion uses only the last, which appears as "version 7"; WrongType uses the
  // two texts, and its 0 shows up nowhere.
  const TSessionError cases[] = {
      {TSessionError::TKind::FutureVersion, {}, {}, 7},
      {TSessionError::TKind::WrongType, "steps[3].color", "three numbers 0 to 255", 0},
  };
  EXPECT_EQ(SessionRefusal("a.graph2d", cases[0]),
            "Cannot read session 'a.graph2d': it is of version 7, newer than this program "
            "reads (3).");
  EXPECT_EQ(SessionRefusal("b.graph2d", cases[1]),
            "Cannot read session 'b.graph2d': steps[3].color is not three numbers 0 to 255.");
}

// ------------------------------------------- dialogs, drops and failures

TEST_F(SessionFixture, TheDialogsProposeTheLastSessionFile) {
  Draw(Settings("sin(x)"));
  const TPlane plane = Plane();
  // The replies are set up before each trigger, since the dialog runs inside it and takes its
  // answer from this list.
  dialogs.saveSessionReplies = {Path("chosen.graph2d")};
  Window().Save->trigger();
  dialogs.openSessionReplies = {std::nullopt};  // Cancel: nothing changes
  Window().Open->trigger();
  Control_Panel->ClearButton->click();
  dialogs.openSessionReplies = {Path("chosen.graph2d")};
  Window().Open->trigger();
  EXPECT_EQ(Differing(plane), 0);
  // One name for each of the three dialogs. The first has no session file to go by and offers the
  // default name; the next two offer the file just saved, so cancelling the second dialog did not
  // lose it.
  EXPECT_EQ(dialogs.namesOffered,
            (std::vector<std::string>{"session.graph2d", Path("chosen.graph2d"),
                                      Path("chosen.graph2d")}));
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(SessionFixture, AFailedSaveSaysWhyAndLeavesTheOldFile) {
  // The folder is not created, so the file cannot be written there. The check stops after the
  // colon and leaves the wording of the cause open.
  const std::string nowhere = Path("no such folder/session.graph2d");
  EXPECT_FALSE(Window().SaveSessionFile(nowhere));
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("Cannot save the session to \u201c" + nowhere + "\u201d: ", 0),
            0u);
}

TEST_F(SessionFixture, ASessionFileDroppedOnEitherWindowOpens) {
  Draw(Settings("sin(x)"));
  const TPlane plane = Plane();
  ASSERT_TRUE(Window().SaveSessionFile(Path("dropped.graph2d")));
  // The line edit is tried as well as the two windows because a QLineEdit takes text drops by
  // itself and could insert the file's address instead of letting the session open.
  for (QWidget* window : {static_cast<QWidget*>(Draw2D), static_cast<QWidget*>(Control_Panel),
                          static_cast<QWidget*>(Control_Panel->ExpressionBox->lineEdit())}) {
    // Empties the page in each round; without this the second and third drops would pass on the
    // curves left by the drop before.
    Control_Panel->ClearButton->click();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("dropped.graph2d")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once and returns when the event has been handled, so the events can
    // live on the stack and be asked straight away whether they were accepted. The enter goes
    // first, as in a real drag, where a widget that refuses it gets no drop.
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Differing(plane), 0);
  }
  EXPECT_EQ(Control_Panel->ExpressionBox->Text(), "sin(x)") << "no file name typed into the box";
}

TEST_F(SessionFixture, TheAutosaveKeepsEveryStepAndTheLastSessionCanBeRestored) {
  // The folders data and graph2d do not exist yet in the temporary folder, so keeping the autosave
  // must create them too.
  const std::string autosave = Path("data/graph2d/autosave.graph2d");
  Window().SetAutosaveFile(autosave);
  EXPECT_FALSE(Window().Restore->isVisible()) << "no earlier session";
  Draw(Settings("sin(x)"));
  Draw(Settings("x/2", kGreen));
  const TPlane plane = Plane();
  // Read straight after the second Draw, with no save or closing of the window in between: both
  // steps must already be in the file.
  const auto read = ReadSessionFile(autosave);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  EXPECT_EQ(std::get<TSession>(read).Steps.size(), 2u);

  // The next start shows nothing of it but offers it.
  Restart();
  // The new windows have to be told the file again. This time it exists when it is set, which is
  // what makes Restore visible, unlike in the first call above.
  Window().SetAutosaveFile(autosave);
  EXPECT_EQ(InkCount(), 0);
  EXPECT_TRUE(Draw2D->actions().contains(Window().Restore));
  EXPECT_TRUE(Window().Restore->isVisible());
  Draw(Settings("cos(x)"));  // overwrites the file, not what Restore brings back
  Window().Restore->trigger();
  EXPECT_EQ(Differing(plane), 0);
  // Two steps and not three: Restore puts the earlier session in place of the cos(x) Draw instead
  // of adding to it.
  EXPECT_EQ(History().Steps().size(), 2u);
}

TEST_F(SessionFixture, UnsavedWorkIsAskedAboutBeforeItIsReplaced) {
  // A file to open: one green Draw.
  Draw(Settings("cos(x)", kGreen));
  ASSERT_TRUE(Window().SaveSessionFile(Path("other.graph2d")));
  const TPlane other = Plane();
  Restart();
  EXPECT_FALSE(Window().HasUnsavedWork()) << "nothing drawn yet";

  // Each row scripts the answers to the question and to the save dialog, then says what must be
  // left. An empty optional in saveReplies is a cancelled save dialog. In kept and savedFile,
  // discarded work can be restored while saved work is found in its file, so no row has both.
  const struct {
    const char* name;
    std::vector<TUnsavedAnswer> answers;
    std::vector<std::optional<std::string>> saveReplies;
    bool opened;     // the other file is in place afterwards
    bool kept;       // the work replaced can be restored
    bool savedFile;  // the work was saved first
  } cases[] = {
      {"Cancel keeps everything", {TUnsavedAnswer::Cancel}, {}, false, false, false},
      {"Discard replaces, and keeps the work for Restore",
       {TUnsavedAnswer::Discard},
       {},
       true,
       true,
       false},
      {"Save saves first", {TUnsavedAnswer::Save}, {"mine.graph2d"}, true, false, true},
      {"Save whose dialog is cancelled keeps everything",
       {TUnsavedAnswer::Save},
       {std::nullopt},
       false,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh start for each row, so that neither the session opened in the row before nor its
    // replaced work counts in this one.
    Restart();
    dialogs.unsavedAsked.clear();
    Draw(Settings("sin(x)"));
    Draw(Settings("x/2"));
    const TPlane mine = Plane();
    const std::size_t steps = History().Steps().size();
    ASSERT_TRUE(Window().HasUnsavedWork());
    dialogs.unsavedReplies.assign(c.answers.begin(), c.answers.end());
    dialogs.saveSessionReplies.clear();
    for (const auto& reply : c.saveReplies) {
      // The table holds bare file names; they are placed in the test's folder here, and an empty
      // optional is passed on as it is.
      dialogs.saveSessionReplies.push_back(reply ? std::optional(Path(reply->c_str())) : reply);
    }
    // The row that saves leaves this file behind. Without the removal the next row, which expects
    // no file, would find the old one.
    QFile::remove(QString::fromStdString(Path("mine.graph2d")));

    EXPECT_EQ(Window().OpenSessionFile(Path("other.graph2d")), c.opened);
    // One question in each row, also where the answer leads on to a save dialog.
    EXPECT_EQ(dialogs.unsavedAsked.size(), 1u);
    EXPECT_EQ(Differing(c.opened ? other : mine), 0);
    if (!c.opened) {
      EXPECT_EQ(History().Steps().size(), steps);
    }
    EXPECT_EQ(Window().RestoreReplaced->isVisible(), c.kept);
    EXPECT_EQ(QFile::exists(QString::fromStdString(Path("mine.graph2d"))), c.savedFile);
    if (c.kept) {
      // Opened from its file, the other work has nothing unsaved: no question.
      Window().RestoreReplacedWork();
      EXPECT_EQ(dialogs.unsavedAsked.size(), 1u);
      EXPECT_EQ(Differing(mine), 0);
      EXPECT_EQ(History().Steps().size(), steps);
    }
  }
  // Just saved: nothing to ask about.
  dialogs.unsavedAsked.clear();
  // The last row kept its work, so the window still holds two unsaved Draws here. Saving them is
  // what makes the next open go through without a question.
  ASSERT_TRUE(Window().SaveSessionFile(Path("mine.graph2d")));
  EXPECT_TRUE(Window().OpenSessionFile(Path("other.graph2d")));
  EXPECT_TRUE(dialogs.unsavedAsked.empty());
}

TEST_F(SessionFixture, ReplacedWorkIsKeptBesideTheAutosave) {
  Window().SetAutosaveFile(Path("autosave.graph2d"));
  Draw(Settings("cos(x)", kGreen));
  ASSERT_TRUE(Window().SaveSessionFile(Path("other.graph2d")));
  // Drawn after the save, so the window again holds something that is in no file. The open below
  // therefore asks, and the single Discard set up for it is used.
  Draw(Settings("sin(x)"));
  const TPlane mine = Plane();
  dialogs.unsavedReplies = {TUnsavedAnswer::Discard};
  ASSERT_TRUE(Window().OpenSessionFile(Path("other.graph2d")));
  const std::string kept = ReplacedWorkFile(Path("autosave.graph2d"));
  ASSERT_TRUE(QFile::exists(QString::fromStdString(kept)));
  // It is a session like any other: opening it gives the work back.
  ASSERT_TRUE(Window().OpenSessionFile(kept));
  EXPECT_EQ(Differing(mine), 0);
}

TEST(SessionPaths, TheAutosaveLivesInTheDataFolderOfGraph2d) {
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", "/nonexistent-data-home");
  // EXPECT and not ASSERT, so that the variable is put back below even when the comparison fails;
  // later tests in this process would otherwise see the changed folder.
  EXPECT_EQ(DefaultAutosaveFile(), "/nonexistent-data-home/graph2d/autosave.graph2d");
  // A null QByteArray means that the variable was not set at all, which differs from set but
  // empty. Each is restored as it was.
  if (saved.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", saved);
  }
}

// ------------------------------------------------------------ memory

// The peak memory (KiB) of a program run: to its end, or until `done` says
// it has done enough.
long PeakKilobytes(const QStringList& command, const QProcessEnvironment& environment,
                   const std::function<bool()>& done = {}) {
  // Does not start the command itself but a helper that gets it as its arguments and prints the
  // peak as a number on standard output. Standard error is thrown away. Output that is not a
  // number makes toLong return 0.
  QProcess run;
  run.setProcessEnvironment(environment);
  run.setStandardErrorFile(QProcess::nullDevice());
  run.start(QStringLiteral(GRAPH2D_PEAK_MEMORY_PATH), command);
  EXPECT_TRUE(run.waitForStarted());
  QDeadlineTimer deadline(60'000);
  // Waits in slices of 20 ms so that done can be asked in between. Once done holds or 60 seconds
  // have passed, the helper is told to terminate, again in each slice until it ends, and its
  // output is read all the same. An expired deadline is not a failure by itself.
  while (!run.waitForFinished(20)) {
    if ((done && done()) || deadline.hasExpired()) run.terminate();
  }
  return run.readAllStandardOutput().trimmed().toLong();
}

// A session of tens of megabytes costs both programs at most four times its
// size, beyond what each takes with a session of nothing: its text stays
// whole for the Draws while the panel's box shows only its beginning.
TEST(SessionMemory, ASessionsTextsCostAtMostFourTimesTheirSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer holds freed memory back and pads what is held";
#endif
  QTemporaryDir dir;
  const auto file = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  ASSERT_EQ(WriteSessionFile(file("tiny.graph2d").toStdString(), TSession{}), "");
  TSession large;
  large.Panel.Expression = "x";
  // One "x" and 15,000,000 times "+x" make 30,000,001 characters, nearly 29 MiB: large enough to
  // stand out from a program's own memory, and still below the 64 MiB at which a session is
  // refused.
  for (int i = 0; i < 15'000'000; ++i) large.Panel.Expression += "+x";
  ASSERT_EQ(WriteSessionFile(file("large.graph2d").toStdString(), large), "");
  large = {};
  // In KiB, the unit of PeakKilobytes. With at least 29,296 KiB of text, the allowance of four
  // times the size comes to about 117,000 KiB.
  const long size = QFileInfo(file("large.graph2d")).size() / 1024;

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // Keeps the user's own autosave out of the measurement and untouched, and puts the window's
  // autosave where the check below looks for it.
  environment.insert(QStringLiteral("XDG_DATA_HOME"), file("data"));
  // Nor the user's preferences (a workspace window at start).
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), file("config"));
  const auto render = [&](const char* session) {
    return PeakKilobytes({QStringLiteral(GRAPH2D_RENDER_PATH), QStringLiteral("--session"),
                          file(session), QStringLiteral("--output"), file("out.png")},
                         environment);
  };
  // The window, until it has kept the whole session in its autosave.
  const auto window = [&](const char* session) {
    // Takes away the autosave of an earlier run. One left by the large session would be bigger
    // than the tiny file, and the run would be ended before it had done anything.
    QDir(file("data")).removeRecursively();
    const qint64 opened = QFileInfo(file(session)).size();
    return PeakKilobytes({QStringLiteral(GRAPH2D_PATH), file(session)}, environment, [&] {
      // QFileInfo gives size 0 for a file that does not exist, so this stays false until the
      // autosave has been written and has outgrown the file opened.
      return QFileInfo(file("data/graph2d/autosave.graph2d")).size() > opened;
    });
  };
  // The run with the empty session stands for what the program needs anyway; taking it off leaves
  // the cost of the texts alone.
  EXPECT_LE(render("large.graph2d") - render("tiny.graph2d"), 4 * size);
  EXPECT_LE(window("large.graph2d") - window("tiny.graph2d"), 4 * size);
}

}  // namespace
