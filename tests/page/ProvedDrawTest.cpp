// Proved Draws and implicit curves on the page: a Draw's plane is its
// curve's proof painted there, its outcome counts the unknown pixels; they
// replay through the page's one replay after every change as a fresh page
// of the same Draws gives them; a stopped proof is replayed stopped at the
// same point; and the page's vector picture holds exactly the pixels
// painted.
#include <QImage>
#include <QPainter>

#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Expression.h"
#include "Interrupt.h"
#include "PageFixture.h"
#include "PageRecording.h"
#include "Parameters.h"
#include "Progress.h"
#include "ProvedCurve.h"
#include "ProvedRelation.h"
#include "Relation.h"
#include "VectorPicture.h"

namespace {

const TColor kBlue = RGBColor(0, 0, 200);
const TColor kGreen = RGBColor(0, 140, 0);
const TColor kRed = RGBColor(255, 0, 0);

TDrawSettings Proved(TDrawSettings settings) {
  settings.Method = TDrawMethod::Proved;
  return settings;
}

TDrawSettings OfT(TCurveKind kind, const char* first, const char* second, TColor color) {
  TDrawSettings settings = Curve(first, color, false);
  settings.Kind = kind;
  settings.YOfT = second;
  settings.TFrom = "0";
  settings.TTo = "6.283185307179586";
  settings.Segments = "400";
  return settings;
}

TDrawSettings Implicit(const char* relation, TColor color = kGreen, bool axes = false) {
  TDrawSettings settings = Curve(relation, color, axes);
  settings.Kind = TCurveKind::Implicit;
  return settings;
}

// What a proved Draw of settings (without axes, on the default window)
// must paint: its programs compiled and proved here, on a white plane.
struct TExpected {
  TPixels Pixels;
  std::int64_t Unknown = 0;
};

TExpected ProvedPlane(const TDrawSettings& settings) {
  TBitmapPlane plane(500, 500);
  TPlotRecord record(plane);
  record.FillPlane(255, 255, 255);
  record.SetWindow(-4, 4, -8, 8);
  TSamplingWatch watch;
  TExpected expected;
  if (settings.Kind == TCurveKind::Implicit) {
    const auto read = ReadRelation(settings.Expression);
    EXPECT_TRUE(std::holds_alternative<TRelation>(read));
    const TRelationStates states =
        ProveRelation(record, std::get<TRelation>(read), TProofBudget{}, watch);
    PaintRelation(plane, states, settings.Color);
    expected.Unknown = states.UnknownCount();
  } else {
    TProvedCurve curve;
    curve.Kind = settings.Kind;
    std::string error;
    const std::string r = "(" + settings.Expression + ")";
    switch (settings.Kind) {
      case TCurveKind::Function:
        ToPostfix(settings.Expression, error, curve.X);
        break;
      case TCurveKind::Parametric:
        ToPostfix(settings.Expression, error, curve.X);
        ToPostfix(settings.YOfT, error, curve.Y);
        break;
      case TCurveKind::Polar:
        ToPostfix(r + "*cos(t)", error, curve.X);
        ToPostfix(r + "*sin(t)", error, curve.Y);
        break;
      case TCurveKind::Implicit:
        break;
    }
    EXPECT_EQ(error, "");
    curve.TFrom = 0;
    curve.TTo = 6.283185307179586;
    const TPixelStates states =
        ProveCurve(curve, MappingOf(record), ParameterIntervals(record), TProofBudget{}, watch);
    PaintStates(plane, states, settings.Color);
    expected.Unknown = states.UnknownCount();
  }
  const TBitmap& bitmap = plane.PlaneBitmap();
  for (int row = 0; row < bitmap.Height(); ++row) {
    expected.Pixels.insert(expected.Pixels.end(), bitmap.ScanLine(row),
                           bitmap.ScanLine(row) + 3 * bitmap.Width());
  }
  return expected;
}

struct TProvedCase {
  const char* name;
  TDrawSettings settings;
};

class ProvedDraw : public testing::TestWithParam<TProvedCase> {};

TEST_P(ProvedDraw, PaintsItsCurvesProofAndCountsTheUnknownPixels) {
  const TDrawSettings& settings = GetParam().settings;
  const TExpected expected = ProvedPlane(settings);
  TShownPage shown;
  const TDrawResult result = shown.Draw(settings);
  EXPECT_EQ(shown.Pixels(), expected.Pixels);
  EXPECT_EQ(result.Outcome.Kind, TDrawOutcome::TKind::Normal) << result.Outcome.Text;
  EXPECT_EQ(result.Outcome.Unknown, expected.Unknown);
  EXPECT_EQ(result.Outcome.Text, UnknownMessage(expected.Unknown));
  // The curve list reads the step's outcome.
  EXPECT_EQ(shown.page.History().Steps().back().Outcome.Text, result.Outcome.Text);
  EXPECT_EQ(shown.page.History().Steps().back().ProofLimit, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ProvedDraw,
    testing::Values(
        // A pole: the pixels between its branches are off, no line joins them.
        TProvedCase{"APole", Proved(Curve("1/(x-0.30303)", kBlue, false))},
        TProvedCase{"ADomainEdge", Proved(Curve("sqrt(16-x*x)", kRed, false))},
        TProvedCase{"ALissajousFigure",
                    Proved(OfT(TCurveKind::Parametric, "3*cos(t)", "6*sin(2*t)", kBlue))},
        TProvedCase{"ARose", Proved(OfT(TCurveKind::Polar, "3*cos(3*t)", "", kRed))},
        TProvedCase{"ACircle", Implicit("x^2+y^2=9")},
        TProvedCase{"ARegionAndItsDashedEdge", Implicit("x^2+y^2<9")},
        TProvedCase{"AChain", Implicit("1<x^2+y^2<=9")}),
    [](const testing::TestParamInfo<TProvedCase>& c) { return std::string(c.param.name); });

TEST(ProvedDrawDiffers, FromTheSampledDrawAtAPole) {
  EXPECT_NE(PlaneOf({Proved(Curve("1/(x-0.30303)"))}), PlaneOf({Curve("1/(x-0.30303)")}));
}

TEST(ProvedDrawRefused, ARelationThatDoesNotReadEndsTheDrawWithItsMessage) {
  TShownPage shown;
  const TPixels before = shown.Pixels();
  const TDrawResult result = shown.Draw(Implicit("x^2+y^2"));
  EXPECT_EQ(result.Outcome.Kind, TDrawOutcome::TKind::Message);
  EXPECT_EQ(result.Outcome.Text, "No =, <, <=, > or >= outside brackets in «x^2+y^2»");
  EXPECT_EQ(shown.Pixels(), before);
  EXPECT_TRUE(Told(result.Outcome));
}

// The page's changes replay proved Draws as a fresh page of them draws them.
TEST(ProvedDrawReplay, AfterHideUndoRecolourAndZoomGivesAFreshPagesPlane) {
  TShownPage shown;
  TPage& page = shown.page;
  const TDrawSettings proved = Proved(Curve("tan(x)", kBlue));
  const TDrawSettings sampled = Curve("sin(x)", kRed);
  const TDrawSettings implicit = Implicit("x*y=1", kGreen, true);
  for (const TDrawSettings& settings : {proved, sampled, implicit}) shown.Draw(settings);
  const std::vector<TPageEntry> entries = page.History().Page();
  ASSERT_EQ(entries.size(), 3u);

  SetCurveShown(page, entries[1].Step, false);
  EXPECT_EQ(shown.Pixels(), PlaneOf({proved, implicit}));
  UndoStep(page);
  EXPECT_EQ(shown.Pixels(), PlaneOf({proved, sampled, implicit}));
  RecolorCurve(page, entries[2].Step, kRed);
  TDrawSettings red = implicit;
  red.Color = kRed;
  EXPECT_EQ(shown.Pixels(), PlaneOf({proved, sampled, red}));

  page.View = TViewRanges{"-2", "2", "-4", "4"};
  ShowLiveParameters(page, page.Parameters);
  std::vector<TDrawSettings> zoomed = {proved, sampled, red};
  for (TDrawSettings& settings : zoomed) {
    settings.XFrom = "-2";
    settings.XTo = "2";
    settings.YFrom = "-4";
    settings.YTo = "4";
  }
  EXPECT_EQ(shown.Pixels(), PlaneOf(zoomed));
  for (const TPageEntry& entry : page.History().Page()) {
    const TDrawOutcome& outcome = page.History().Steps()[entry.Step].Outcome;
    if (IsProved(page.History().Steps()[entry.Step].Settings)) {
      EXPECT_GE(outcome.Unknown, 0);
      EXPECT_EQ(outcome.Text, UnknownMessage(outcome.Unknown));
    }
  }
}

// A progress service whose clock asks for a turn at every poll and stops
// the Draw at a turn number.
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
  bool DrawRuns(double, std::int32_t, std::int32_t) override { return ++turns >= turn_; }
  void DrawEnded() override {}
  int turns = 0;

 private:
  int turn_;
  TProgressService* previous_;
  double clock_ = 0;
};

// Stopped in its sampling or in its proof, a proved Draw is a step that
// every replay stops at the same point: the same pixels unknown.
TEST(ProvedDrawStopped, IsReplayedStoppedWhereItStopped) {
  const TDrawSettings settings = Proved(Curve("sin(1/x)", kBlue, false));
  int samplingTurns = 0;
  {
    TStopAtTurn count(INT_MAX);
    TShownPage shown;
    shown.Draw(Curve("sin(1/x)", kBlue, false));
    samplingTurns = count.turns;
  }
  ASSERT_GT(samplingTurns, 0);
  for (const int turn : {samplingTurns / 2, samplingTurns + 3}) {
    SCOPED_TRACE(turn);
    TShownPage shown;
    TDrawResult result;
    {
      TStopAtTurn stop(turn);
      result = shown.Draw(settings);
    }
    EXPECT_EQ(result.Outcome.Kind, TDrawOutcome::TKind::Cancelled);
    EXPECT_GT(result.Outcome.Unknown, 0);
    EXPECT_EQ(result.Outcome.Text, ProofStoppedMessage(result.Outcome.Unknown));
    const TStep& step = shown.page.History().Steps().back();
    EXPECT_EQ(step.ProofLimit, result.ProofPolls);
    if (turn < samplingTurns) {
      EXPECT_EQ(step.ProofLimit, 0) << "the proof never began";
      EXPECT_LT(step.SampleLimit, 801);
    } else {
      EXPECT_GT(step.ProofLimit, 0);
    }
    const TPixels stopped = shown.Pixels();
    ShowLiveParameters(shown.page, shown.page.Parameters);
    EXPECT_EQ(shown.Pixels(), stopped);
    EXPECT_EQ(shown.page.History().Steps().back().Outcome.Text, result.Outcome.Text)
        << "the outcome it was recorded with";
    EXPECT_FALSE(shown.page.LastReplayStop);
  }
}

// A replay stopped in a proof says so, and the page's vector picture
// follows it to the same polls.
TEST(ProvedDrawStopped, AReplayStoppedInAProofIsFollowedByThePagesPicture) {
  TShownPage shown;
  shown.Draw(Proved(Curve("sin(1/x)", kBlue, false)));
  {
    TStopAtTurn stop(1000);
    ShowLiveParameters(shown.page, shown.page.Parameters);
  }
  ASSERT_TRUE(shown.page.LastReplayStop);
  EXPECT_GT(shown.page.LastReplayStop->ProofPolls, 0);
  const TDrawOutcome& outcome = shown.page.History().Steps().back().Outcome;
  EXPECT_EQ(outcome.Kind, TDrawOutcome::TKind::Cancelled);
  EXPECT_EQ(outcome.Text, ProofStoppedMessage(outcome.Unknown));
  const std::optional<TVectorPicture> picture = RecordPage(shown.page, 500, 500, 1.0);
  ASSERT_TRUE(picture);
  std::int64_t tinted = 0;
  for (const TVectorItem& item : picture->Items) {
    if (item.Kind != TVectorItem::TKind::Pixels || item.Color != UnknownTint(kBlue)) continue;
    for (qsizetype i = 0; i + 1 < item.Points.size(); i += 2) {
      tinted += static_cast<std::int64_t>(item.Points[i + 1].x() - item.Points[i].x());
    }
  }
  EXPECT_EQ(tinted, outcome.Unknown);
}

// The breaks that the complete analysis proves are dots of a proved Draw:
// open where f has no value, around the point's pixel; a plain Draw of the
// same text has none.
struct TDotCase {
  const char* expression;
  std::vector<std::pair<double, double>> open;  // world points
};

class ProvedDrawDots : public testing::TestWithParam<TDotCase> {};

TEST_P(ProvedDrawDots, MarkTheProvedHolesAndJumps) {
  TShownPage shown;
  shown.Draw(Proved(Curve(GetParam().expression, kBlue, false)));
  const TPixels pixels = shown.Pixels();
  const TPixels plain = PlaneOf({Curve(GetParam().expression, kBlue, false)});
  // The default window maps x to 62.5 x + 250 and y to 250 - 31.25 y; the
  // pixels near the point, by their middles' distance from it.
  const auto color = [](const TPixels& plane, int column, int row) {
    const std::size_t i = 3 * (static_cast<std::size_t>(row) * 500 + column);
    return RGBColor(plane[i + 2], plane[i + 1], plane[i]);
  };
  for (const auto& [x, y] : GetParam().open) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    const double column = 62.5 * x + 250, row = 250 - 31.25 * y;
    int ring = 0, ringInPlain = 0;
    for (int r = static_cast<int>(row) - 4; r <= static_cast<int>(row) + 4; ++r) {
      for (int c = static_cast<int>(column) - 4; c <= static_cast<int>(column) + 4; ++c) {
        const double distance = std::hypot(c - column, r - row);
        if (distance <= 1.5) {
          EXPECT_EQ(color(pixels, c, r), RGBColor(255, 255, 255)) << "inside at " << c << "," << r;
        } else if (distance > 2.5 && distance <= 3.5) {
          ++ring;
          EXPECT_EQ(color(pixels, c, r), kBlue) << "the ring at " << c << "," << r;
          ringInPlain += color(plain, c, r) == kBlue ? 1 : 0;
        }
      }
    }
    EXPECT_GT(ring, 8);
    EXPECT_LT(ringInPlain, ring / 2) << "no dot in a plain Draw";
  }
}

INSTANTIATE_TEST_SUITE_P(Breaks, ProvedDrawDots,
                         testing::Values(TDotCase{"(x^2-1)/(x-1)", {{1, 2}}},
                                         TDotCase{"abs(x)/x", {{0, -1}, {0, 1}}},
                                         TDotCase{"sin(x)", {}}),
                         [](const testing::TestParamInfo<TDotCase>& c) {
                           return "Case" + std::to_string(c.index);
                         });

// The vector picture of proved pixels, painted at the plane's size, is the
// plane, pixel for pixel.
TEST(ProvedDrawPicture, HoldsExactlyThePixelsPainted) {
  TShownPage shown;
  shown.Draw(Proved(Curve("1/(x-0.30303)", kBlue, false)));
  shown.Draw(Proved(Curve("abs(x)/x+2", kRed, false)));
  shown.Draw(Implicit("x^2+y^2<9", kGreen));
  shown.Draw(Proved(OfT(TCurveKind::Polar, "3*cos(3*t)", "", kRed)));
  const std::optional<TVectorPicture> picture = RecordPage(shown.page, 500, 500, 1.0);
  ASSERT_TRUE(picture);
  QImage image(500, 500, QImage::Format_RGB888);
  {
    QPainter painter(&image);
    PaintVectorPicture(painter, *picture, QRectF(0, 0, 500, 500));
  }
  TPixels painted;
  for (int row = 0; row < 500; ++row) {
    for (int column = 0; column < 500; ++column) {
      const QRgb rgb = image.pixel(column, row);
      painted.insert(painted.end(),
                     {static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                      static_cast<std::uint8_t>(qRed(rgb))});
    }
  }
  EXPECT_EQ(painted, shown.Pixels());
  // An SVG holds each run of pixels as a rectangle, and the white plane.
  std::size_t runs = 0;
  for (const TVectorItem& item : picture->Items) {
    runs += static_cast<std::size_t>(item.Points.size() / 2);
  }
  std::string reason;
  TSamplingWatch watch;
  const QByteArray svg = SvgBytes(*picture, reason, watch);
  EXPECT_EQ(reason, "");
  EXPECT_EQ(static_cast<std::size_t>(svg.count("<rect")), runs + 1);
  EXPECT_EQ(svg.count("<polyline"), 0);
  EXPECT_TRUE(std::all_of(picture->Items.begin(), picture->Items.end(), [](const TVectorItem& i) {
    return i.Kind == TVectorItem::TKind::Pixels;
  })) << "no polyline in a proved picture";
}

}  // namespace

namespace {

// The letters a Draw's texts read as parameters, which the Parameters
// window lists: a relation's y is its variable, the standard notation's
// letters are read as it reads them.
TEST(ProvedDrawParameters, AreTheLettersTheNewKindsRead) {
  const auto used = [](TDrawSettings settings) {
    std::string letters;
    const auto mask = ParametersUsed(settings);
    for (std::size_t i = 0; i < mask.size(); ++i) {
      if (mask[i]) letters += kParameterLetters[i];
    }
    return letters;
  };
  EXPECT_EQ(used(Implicit("x^2+y^2<=k*z")), "kz");
  EXPECT_EQ(used(Implicit("1<x^2+n*y^2\u2264r")), "nr");
  TDrawSettings standard = Curve("k sin x + f(x)");
  standard.Notation = TNotation::Standard;
  standard.Definitions = {"f(x) = z x"};
  EXPECT_EQ(used(standard), "kz");
  TDrawSettings relation = Implicit("y = s x");
  relation.Notation = TNotation::Standard;
  EXPECT_EQ(used(relation), "s");
}

}  // namespace
