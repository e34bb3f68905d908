// A replay (Undo, Redo, a curve list change, a view change, opening a
// session) is watched as one piece of work: its Draws add up to one progress
// report, and a stop ends the whole replay at once, leaving the plane of the
// Draws before plus the finished samples of the one stopped, with the page's
// outcomes saying where it stopped.
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>

#include <climits>
#include <functional>

#include "HistoryControls.h"
#include "HistoryFixture.h"
#include "Interrupt.h"
#include "PlaneExport.h"
#include "PlotView.h"
#include "ProgressWindow.h"
#include "VectorPicture.h"

namespace {

constexpr TColor kBlue = RGBColor(0, 0, 200);
constexpr TColor kGreen = RGBColor(0, 140, 0);
constexpr TColor kPurple = RGBColor(160, 0, 160);

// A progress service with a scripted clock instead of the real one: reading
// it asks for attention, so every poll of the work (one per sample here)
// gets a turn, and the answer is "stop" from turn stopAfter + 1 on.
class TScriptedProgress final : public TProgressService {
 public:
  explicit TScriptedProgress(int stopAfter = INT_MAX)
      : stopAfter_(stopAfter), previous_(SetProgress(this)) {}
  ~TScriptedProgress() override { SetProgress(previous_); }
  TScriptedProgress(const TScriptedProgress&) = delete;
  TScriptedProgress& operator=(const TScriptedProgress&) = delete;

  double Now() override {
    RaiseAttention();
    return clock_ += 0.001;
  }
  bool DrawRuns(double /*seconds*/, std::int32_t /*done*/, std::int32_t /*expected*/) override {
    ++drawTurns;
    return ++turns_ > stopAfter_;
  }
  bool ReplayRuns(const TReplayProgress& progress) override {
    replayTurns.push_back(progress);
    return ++turns_ > stopAfter_;
  }
  void DrawEnded() override { ++ended; }

  int drawTurns = 0;                         ///< turns as a Draw of its own
  std::vector<TReplayProgress> replayTurns;  ///< turns as a replay
  int ended = 0;                             ///< DrawEnded calls

 private:
  int stopAfter_;
  TProgressService* previous_;
  double clock_ = 0;
  int turns_ = 0;
};

class ReplayStop : public HistoryFixture {};

TEST_F(ReplayStop, ManyShortDrawsMakeOneReportCountingTheDraws) {
  for (int i = 0; i < 60; ++i) {
    TDrawSettings s = Settings("sin(x)");
    s.Segments = "10";
    Draw(s);
  }
  UndoStep(Control_Panel->Page());
  TScriptedProgress progress;
  RedoStep(Control_Panel->Page());

  EXPECT_EQ(progress.ended, 1) << "one watch, closed once";
  EXPECT_EQ(progress.drawTurns, 0) << "no Draw watched on its own";
  ASSERT_EQ(progress.replayTurns.size(), 60u * 11u);
  for (std::size_t i = 0; i < progress.replayTurns.size(); ++i) {
    const TReplayProgress& turn = progress.replayTurns[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(turn.Draws, 60);
    EXPECT_EQ(turn.Draw, static_cast<int>(i / 11) + 1);
    EXPECT_EQ(turn.Done, static_cast<std::int32_t>(i % 11));
    EXPECT_EQ(turn.Expected, 11);
    // Timed from the replay's start: the time never runs back at a Draw.
    if (i > 0) {
      EXPECT_GT(turn.Seconds, progress.replayTurns[i - 1].Seconds);
    }
  }
  EXPECT_FALSE(Control_Panel->Page().LastReplayStop);
}

TEST_F(ReplayStop, TheWindowCountsTheDrawsOfTheReplay) {
  auto& window = dynamic_cast<TQtProgressService&>(Progress());
  const int shownBefore = window.TimesShown();
  TReplayProgress progress{0.4, 400, 801, 12, 60};
  EXPECT_FALSE(window.ReplayRuns(progress));
  EXPECT_EQ(window.Window(), nullptr) << "not before half a second of the replay";

  progress.Seconds = 0.6;
  EXPECT_FALSE(window.ReplayRuns(progress));
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_EQ(window.Window()->labelText(), QStringLiteral("Draw 12 of 60: 400 of 801 samples done"));
  EXPECT_EQ(window.Window()->maximum(), 60);
  EXPECT_EQ(window.Window()->value(), 11) << "the Draws finished";

  progress = {0.7, 3, 11, 13, 60};
  EXPECT_FALSE(window.ReplayRuns(progress));
  EXPECT_EQ(window.Window()->labelText(), QStringLiteral("Draw 13 of 60: 3 of 11 samples done"));
  EXPECT_EQ(window.TimesShown(), shownBefore + 1) << "one window for the whole replay";
  window.DrawEnded();
  EXPECT_EQ(window.Window(), nullptr);
}

TEST_F(ReplayStop, AStoppedReplayKeepsItsStepAndMarksWhereItStopped) {
  const TDrawSettings a = Settings("sin(x)", kBlue);
  const TDrawSettings b = Settings("x*x/8-2", kGreen);
  const TDrawSettings c = Settings("cos(x)", kPurple);
  const TDrawSettings d = Settings("x/2", kBlue);
  QTemporaryDir dir;
  const std::string session = dir.filePath(QStringLiteral("page.graph2d")).toStdString();
  std::size_t sessionSteps = 0;
  TControl_Panel& panel = *Control_Panel;

  // Each case leaves the page Draws a, b, c to replay, shown in that order
  // (d, where there is one, is not replayed).
  const struct {
    const char* name;
    std::function<void()> setUp, step, expectTaken;
    std::vector<std::string> box;  // the one box the step shows
  } cases[] = {
      {"Undo",
       [&] {
         for (const auto& s : {a, b, c, d}) Draw(s);
       },
       [&] { UndoStep(panel.Page()); },
       [&] { EXPECT_EQ(History().Position(), History().Steps().size() - 1); },
       {}},
      {"Redo",
       [&] {
         for (const auto& s : {a, b, c}) Draw(s);
         UndoStep(panel.Page());
       },
       [&] { RedoStep(panel.Page()); },
       [&] { EXPECT_FALSE(History().CanRedo()); },
       {}},
      {"Hide",
       [&] {
         for (const auto& s : {a, b, c, d}) Draw(s);
       },
       [&] { SetCurveShown(panel.Page(), PageStep(3), false); },
       [&] {
         EXPECT_EQ(History().Steps().back().Kind, TStep::TKind::Hide);
         EXPECT_FALSE(History().Page().at(3).Shown);
       },
       {}},
      {"ZoomIn",
       [&] {
         for (const auto& s : {a, b, c}) Draw(s);
       },
       [&] { EXPECT_TRUE(PlotViewOf(*Draw2D)->ZoomCentre(1)); },
       [&] {
         EXPECT_EQ(panel.XFromEdit->Text(), "-2");
         EXPECT_EQ(PlotViewOf(*Draw2D)->Note(),
                   "Redrawing stopped in curve 2; the curves after it are not drawn");
       },
       {}},
      {"Open",
       [&] {
         for (const auto& s : {a, b, c}) Draw(s);
         sessionSteps = History().Steps().size();
         ASSERT_TRUE(HistoryControlsOf(panel).SaveSessionFile(session));
         panel.ClearButton->click();
       },
       [&] { EXPECT_TRUE(HistoryControlsOf(panel).OpenSessionFile(session)); },
       [&] { EXPECT_EQ(History().Steps().size(), sessionSteps); },
       {"The replay was stopped in Draw 2 \u201Cx*x/8-2\u201D after 300 of its samples. "
        "The Draw after it was not drawn."}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    panel.ClearButton->click();
    each.setUp();
    dialogs.errors.clear();
    {
      // a's 801 samples, then 300 of b's.
      TScriptedProgress progress(801 + 300);
      each.step();
      EXPECT_EQ(progress.ended, 1);
      ASSERT_FALSE(progress.replayTurns.empty());
      EXPECT_EQ(progress.replayTurns.back().Draw, 2) << "nothing of c was begun";
    }
    const TPlane stopped = Plane();
    each.expectTaken();
    EXPECT_EQ(dialogs.errors, each.box);
    ASSERT_TRUE(panel.Page().LastReplayStop);
    EXPECT_EQ(panel.Page().LastReplayStop->Step, PageStep(1));
    EXPECT_EQ(panel.Page().LastReplayStop->Number, 2u);
    EXPECT_EQ(panel.Page().LastReplayStop->Samples, 300);
    EXPECT_EQ(panel.Page().LastReplayStop->NotDrawn, 1);
    const auto outcome = [](std::size_t n) { return History().Steps()[PageStep(n)].Outcome; };
    EXPECT_EQ(outcome(0).Kind, TDrawOutcome::TKind::Normal);
    EXPECT_EQ(outcome(1).Kind, TDrawOutcome::TKind::Cancelled);
    EXPECT_EQ(outcome(1).Text, "Replay stopped here (samples drawn: 300)");
    EXPECT_EQ(outcome(2).Kind, TDrawOutcome::TKind::NotDrawn);
    EXPECT_EQ(outcome(2).Text, "Not drawn: the replay was stopped before it");
    EXPECT_EQ(panel.Page().LastOutcome.Kind, TDrawOutcome::TKind::Normal)
        << "the panel's own Draw's";

    // The plane: a, then b stopped after 300 samples as Cancel stops a Draw,
    // in the ranges the step replayed with.
    const std::string ranges[] = {panel.XFromEdit->Text(), panel.XToEdit->Text(),
                                  panel.YFromEdit->Text(), panel.YToEdit->Text()};
    const auto inRanges = [&](TDrawSettings s) {
      s.XFrom = ranges[0];
      s.XTo = ranges[1];
      s.YFrom = ranges[2];
      s.YTo = ranges[3];
      return s;
    };
    // The next replay takes the marks away.
    panel.ReplayPage();
    EXPECT_FALSE(panel.Page().LastReplayStop);
    EXPECT_EQ(outcome(2).Kind, TDrawOutcome::TKind::Normal);

    panel.ClearButton->click();
    Draw(inRanges(a));
    {
      TScriptedProgress progress(300);
      Draw(inRanges(b));
    }
    EXPECT_EQ(panel.PointCount, 300);
    EXPECT_EQ(Differing(stopped), 0);
  }
}

TEST_F(ReplayStop, TheReportNamesEachDrawByItsRowInTheCurveList) {
  Draw(Settings("sin(x)"));
  Draw(Settings("sqrt(x)"));  // a message
  Draw(Settings("cos(x)"));
  Draw(Settings("1/x", kBlue, false));  // a fault
  SetCurveShown(Control_Panel->Page(), PageStep(0), false);
  EXPECT_EQ(ReplayReport(History()),
            "In the replayed session 2 Draws ended early: "
            "Draw 2 \u201Csqrt(x)\u201D: Z\u00E1porn\u00FD argument odmocniny; "
            "Draw 4 \u201C1/x\u201D: Invalid floating point operation.");
  SetCurveShown(Control_Panel->Page(), PageStep(3), false);
  EXPECT_EQ(ReplayReport(History()),
            "In the replayed session 1 Draw ended early: "
            "Draw 2 \u201Csqrt(x)\u201D: Z\u00E1porn\u00FD argument odmocniny.");
  SetCurveShown(Control_Panel->Page(), PageStep(1), false);
  EXPECT_EQ(ReplayReport(History()), "");
}

// Saving the page as SVG, PDF or LaTeX draws it again, watched as a replay: the
// progress window counts its Draws, Cancel stops it, and then no file is
// written and the box says why. The window's plane is not touched.
TEST_F(ReplayStop, AStoppedExportWritesNothingAndSaysSo) {
  Draw(Settings("sin(x)"));
  Draw(Settings("x*x/4-6", kGreen));
  const TPlane plane = Plane();
  QTemporaryDir dir;
  for (const char* name : {"page.svg", "page.pdf", "page.tex"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    TScriptedProgress progress(3);
    const std::string error = SavePlane(*Draw2D, path);
    ASSERT_FALSE(progress.replayTurns.empty()) << "watched as a replay";
    EXPECT_EQ(progress.replayTurns.front().Draws, 2);
    EXPECT_NE(error.find(kPictureStopped), std::string::npos) << error;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(progress.ended, 1);
  }
  EXPECT_EQ(Differing(plane), 0);
  // Unstopped, the same save is written.
  const std::string path = dir.filePath(QStringLiteral("page.svg")).toStdString();
  EXPECT_EQ(SavePlane(*Draw2D, path), "");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}

// After the replay, the painting of the SVG or PDF is watched as a Draw is:
// it takes turns of its own, and a stop at its first turn writes nothing.
// It is painted on a thread of its own, which the stop leaves to end.
TEST_F(ReplayStop, AStoppedPaintingWritesNothingAndSaysSo) {
  Draw(Settings("sin(x)"));
  Draw(Settings("x*x/4-6", kGreen));
  QTemporaryDir dir;
  for (const char* name : {"page.svg", "page.pdf"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::size_t replayTurns = 0;
    {
      TScriptedProgress counting;
      ASSERT_EQ(SavePlane(*Draw2D, path), "");
      EXPECT_GT(counting.drawTurns, 0) << "the painting takes turns";
      replayTurns = counting.replayTurns.size();
      ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    }
    TScriptedProgress progress(static_cast<int>(replayTurns));
    const std::string error = SavePlane(*Draw2D, path);
    EXPECT_EQ(progress.replayTurns.size(), replayTurns) << "the replay ran whole";
    EXPECT_EQ(progress.drawTurns, 1);
    EXPECT_NE(error.find(kPictureStopped), std::string::npos) << error;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(progress.ended, 2) << "the replay's watch and the painting's";
    while (PaintingLeftRunning()) QThread::msleep(1);
  }
}

}  // namespace
