// The page written and read again: a session puts the same page in place
// on another, with the same plane, and the autosave's file with its journal
// holds the page after every change, one journal line for one step; a
// replay that is stopped leaves the page saying where, and the page's
// vector picture follows that stop.
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "Autosave.h"
#include "Interrupt.h"
#include "PageFixture.h"
#include "PageRecording.h"
#include "Progress.h"
#include "Session.h"

namespace {

const TColor kGreen = RGBColor(0, 140, 0);

QByteArray StateOf(const TPage& page) { return SessionJson(CurrentSession(page)); }

// A Draw of each kind that version 3 of the format holds.
TDrawSettings Proved(TDrawSettings settings) {
  settings.Method = TDrawMethod::Proved;
  return settings;
}

TDrawSettings Implicit(const char* relation, TNotation notation = TNotation::Classic) {
  TDrawSettings settings = Curve(relation, kGreen, false);
  settings.Kind = TCurveKind::Implicit;
  settings.Segments.clear();
  settings.Notation = notation;
  return settings;
}

TDrawSettings Standard(const char* expression, std::vector<std::string> definitions) {
  TDrawSettings settings = Curve(expression);
  settings.Notation = TNotation::Standard;
  settings.Definitions = std::move(definitions);
  return settings;
}

TDrawSettings Polar() {
  TDrawSettings settings = Curve("3*cos(3*t)", kGreen, false);
  settings.Kind = TCurveKind::Polar;
  settings.TFrom = "0";
  settings.TTo = "3.14";
  settings.Segments = "200";
  return settings;
}

struct TSessionCase {
  const char* Name;
  std::function<void(TShownPage&)> Make;
};

void PrintTo(const TSessionCase& page, std::ostream* out) { *out << page.Name; }

class PageSessions : public testing::TestWithParam<TSessionCase> {};

TEST_P(PageSessions, PutTheSamePageInPlaceOnAnother) {
  TShownPage made;
  GetParam().Make(made);
  const QByteArray json = SessionJson(CurrentSession(made.page));
  auto read = ParseSession(json);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));

  TShownPage opened;
  opened.Draw(Curve("x"));  // replaced whole
  opened.changes.clear();
  ApplySession(opened.page, std::get<TSession>(std::move(read)));
  ASSERT_EQ(opened.changes.size(), 1u);
  EXPECT_TRUE(opened.changes[0].PlaneSize && opened.changes[0].Replay && opened.changes[0].Texts);
  EXPECT_EQ(StateOf(opened.page), StateOf(made.page));
  EXPECT_EQ(opened.PlaneWidth(), made.PlaneWidth());
  // The page as it was made, drawn once more on its own plane.
  ShowLiveParameters(made.page, made.page.Parameters);
  EXPECT_EQ(opened.Pixels(), made.Pixels());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageSessions,
    testing::Values(TSessionCase{"Empty", [](TShownPage&) {}},
                    TSessionCase{
                        "DrawsAndChanges",
                        [](TShownPage& shown) {
                          shown.Draw(Curve("sin(x)"));
                          shown.Draw(Curve("x/2", kGreen));
                          RecolorCurve(shown.page, shown.page.History().Page().at(0).Step, 0xFF);
                          SetCurveShown(shown.page, shown.page.History().Page().at(1).Step, false);
                          UndoStep(shown.page);
                        }},
                    TSessionCase{"ParametersAndAPolarCurve",
                                 [](TShownPage& shown) {
                                   SetParameter(shown.page, 'r', "1.5");
                                   shown.Draw(Polar());
                                   shown.Draw(Curve("r*x"));
                                   shown.page.Panel.Expression = "a text typed after";
                                 }},
                    TSessionCase{"ProvedImplicitAndStandardDraws",
                                 [](TShownPage& shown) {
                                   shown.Draw(Proved(Curve("1/(x-0.30303)")));
                                   shown.Draw(Implicit("x y = 1", TNotation::Standard));
                                   TDrawSettings degrees = Standard("a sin x", {"a = 6"});
                                   degrees.Degrees = true;
                                   degrees.XTo = "360";
                                   shown.Draw(degrees);
                                   shown.page.Panel = Proved(Standard("f(x)", {"f(x) = |x|"}));
                                 }},
                    TSessionCase{"APlaneOfItsOwnSize",
                                 [](TShownPage& shown) {
                                   shown.page.PlaneWidth = 320;
                                   shown.page.PlaneHeight = 200;
                                   shown.page.Changed({.Replay = true, .PlaneSize = true});
                                   shown.Draw(Curve("x*x/4"));
                                   ClearPage(shown.page);
                                   shown.Draw(Curve("-x"));
                                 }}),
    [](const testing::TestParamInfo<TSessionCase>& page) { return std::string(page.param.Name); });

// The autosave after every change: read back (the file with its journal),
// it is the page's session; a step is one journal line, so the file itself
// is written once, at the first change.
TEST(PageJournal, TheAutosaveHoldsThePageAfterEveryChange) {
  QTemporaryDir dir;
  const std::string file = dir.filePath(QStringLiteral("autosave.graph2d")).toStdString();
  TShownPage shown;
  TPage& page = shown.page;
  TAutosave autosave;
  ASSERT_TRUE(autosave.Start(file).empty());
  ASSERT_EQ(autosave.File(), file);
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a Draw", [&] { shown.Draw(Curve("sin(x)")); }},
      {"another", [&] { shown.Draw(Curve("cos(x)", kGreen)); }},
      {"a hidden Draw", [&] { SetCurveShown(page, page.History().Page().at(1).Step, false); }},
      {"an Undo", [&] { UndoStep(page); }},
      {"a Redo", [&] { RedoStep(page); }},
      {"a parameter", [&] { SetParameter(page, 'k', "-0.25"); }},
      {"a Draw after a typed text",
       [&] {
         page.Panel.XTo = "6";
         shown.Draw(page.CurrentSettings());
       }},
      {"a proved Draw", [&] { shown.Draw(Proved(Curve("tan(x)"))); }},
      {"an implicit curve in the standard notation",
       [&] { shown.Draw(Implicit("x^2 + y^2 < 9", TNotation::Standard)); }},
      {"a Use", [&] { UseCurve(page, page.History().Page().at(0).Step); }},
      {"its Undo", [&] { UndoStep(page); }},
      {"a Clear", [&] { ClearPage(page); }},
  };
  qint64 fileSize = -1;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    ASSERT_EQ(autosave.Keep(page), "");
    EXPECT_TRUE(autosave.Kept());
    auto read = ReadSessionFile(file);
    ASSERT_TRUE(std::holds_alternative<TSession>(read));
    TSession kept = std::get<TSession>(std::move(read));
    kept.Journal.clear();
    EXPECT_EQ(SessionJson(kept), StateOf(page));
    const qint64 size = QFileInfo(QString::fromStdString(file)).size();
    if (fileSize >= 0) {
      EXPECT_EQ(size, fileSize) << "a line of the journal, not the file again";
    }
    fileSize = size;
  }
  // A plane of another size is written with the whole file.
  page.PlaneWidth = 640;
  page.Changed({.Replay = true, .PlaneSize = true});
  ASSERT_EQ(autosave.Keep(page), "");
  EXPECT_NE(QFileInfo(QString::fromStdString(file)).size(), fileSize);
  auto read = ReadSessionFile(file);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  EXPECT_EQ(std::get<TSession>(read).PlaneWidth, 640);
  // Its work in a session file: the autosave goes.
  autosave.Remove();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(JournalFileName(file))));
}

// A progress service that stops the whole replay at its turn number.
class TStopAtTurn final : public TProgressService {
 public:
  explicit TStopAtTurn(int turn) : turn_(turn), previous_(SetProgress(this)) {}
  ~TStopAtTurn() override { SetProgress(previous_); }
  TStopAtTurn(const TStopAtTurn&) = delete;
  TStopAtTurn& operator=(const TStopAtTurn&) = delete;
  double Now() override {
    RaiseAttention();
    return clock_ += 0.001;
  }
  bool DrawRuns(double, std::int32_t, std::int32_t) override { return false; }
  bool ReplayRuns(const TReplayProgress&) override { return ++turns_ >= turn_; }
  void DrawEnded() override {}

 private:
  int turn_;
  TProgressService* previous_;
  double clock_ = 0;
  int turns_ = 0;
};

// Stopped within its second of three Draws, a replay marks the third as not
// drawn and says where it stopped; the page's vector picture follows it,
// drawing the second Draw's finished samples and nothing of the third.
TEST(PageReplayStop, IsToldAndFollowedByThePagesPicture) {
  TShownPage shown;
  TPage& page = shown.page;
  for (const char* expression : {"sin(x)", "x/2", "-x"}) shown.Draw(Curve(expression, 0, false));
  {
    TStopAtTurn stop(900);
    ShowLiveParameters(page, page.Parameters);
  }
  ASSERT_TRUE(page.LastReplayStop);
  const TReplayStop where = *page.LastReplayStop;
  const std::vector<TPageEntry> entries = page.History().Page();
  EXPECT_EQ(where.Step, entries.at(1).Step);
  EXPECT_EQ(where.Number, 2u);
  EXPECT_EQ(where.NotDrawn, 1);
  EXPECT_GT(where.Samples, 0);
  EXPECT_LT(where.Samples, 801);
  EXPECT_EQ(page.History().Steps()[entries[1].Step].Outcome.Kind, TDrawOutcome::TKind::Cancelled);
  EXPECT_EQ(page.History().Steps()[entries[2].Step].Outcome.Kind, TDrawOutcome::TKind::NotDrawn);

  const std::optional<TVectorPicture> picture = RecordPage(page, 500, 500, 1.0);
  ASSERT_TRUE(picture);
  std::int32_t lastIndex = -1;
  int curves = 0;
  for (const TVectorItem& item : picture->Items) {
    if (item.Kind != TVectorItem::TKind::Curve) continue;
    ++curves;
    lastIndex = item.LastIndex;
  }
  EXPECT_GE(curves, 2);
  EXPECT_EQ(lastIndex, where.Samples - 1) << "the stopped Draw's finished samples, and no more";
  EXPECT_EQ(page.LastReplayStop->Samples, where.Samples) << "the picture leaves the page alone";

  // Drawn again without a stop, every Draw is there once more.
  ShowLiveParameters(page, page.Parameters);
  EXPECT_FALSE(page.LastReplayStop);
  EXPECT_EQ(shown.Pixels(),
            PlaneOf({Curve("sin(x)", 0, false), Curve("x/2", 0, false), Curve("-x", 0, false)}));
}

}  // namespace
