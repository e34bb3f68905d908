// The pgfplots writer and the classic page's pictures, read back as text:
// what is cut where, what is written how, and that the points are the
// sampler's own.
#include <gtest/gtest.h>
#include <QLocale>
#include <QRegularExpression>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PgfplotsPage.h"
#include "PgfplotsText.h"
#include "Sampler.h"

namespace {

// An axis over min .. max with nothing else set.
TPgfAxis Axis(double min, double max, TPgfScale scale = TPgfScale::Linear) {
  TPgfAxis axis;
  axis.Min = min;
  axis.Max = max;
  axis.Scale = scale;
  return axis;
}

using TBranch = std::vector<TPgfPoint>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PgfplotsClip, BranchesAreCutOnTheRectanglesEdges) {
  const TPgfPoint low{0, 0}, high{10, 10};
  const auto linear = TPgfScale::Linear;
  const struct {
    const char* name;
    TBranch branch;
    std::vector<TBranch> parts;
  } cases[] = {
      {"inside: as given", {{1, 1}, {2, 3}, {10, 10}}, {{{1, 1}, {2, 3}, {10, 10}}}},
      {"leaves at the top", {{1, 1}, {2, 9}, {3, 1e300}}, {{{1, 1}, {2, 9}, {2, 10}}}},
      {"enters from below", {{4, -1e300}, {5, 5}, {6, 6}}, {{{5, 0}, {5, 5}, {6, 6}}}},
      {"crosses from outside to outside", {{-5, 5}, {15, 5}}, {{{0, 5}, {10, 5}}}},
      {"leaves and comes back",
       {{1, 1}, {2, 20}, {3, 1}},
       {{{1, 1}, {1.4736842105263157, 10}}, {{2.5263157894736841, 10}, {3, 1}}}},
      {"misses the rectangle", {{-5, -5}, {-1, 20}}, {}},
      {"a point that is no number breaks it",
       {{1, 1}, {2, 2}, {3, kNaN}, {4, 4}, {5, 5}},
       {{{1, 1}, {2, 2}}, {{4, 4}, {5, 5}}}},
      {"one point alone draws nothing", {{1, 1}, {2, kNaN}, {3, 3}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClipBranch(c.branch, low, high, linear, linear), c.parts);
  }
}

TEST(PgfplotsClip, ALogAxisCutsInTheLogarithmAndBreaksAtZero) {
  // x on a log axis from 10^0 to 10^1 (the rectangle holds logarithms).
  const auto parts = ClipBranch({{1, 1}, {100, 1}, {-1, 1}, {2, 1}, {3, 2}}, {0, 0}, {1, 10},
                                TPgfScale::Log, TPgfScale::Linear);
  ASSERT_EQ(parts.size(), 2u);
  ASSERT_EQ(parts[0].size(), 2u);
  EXPECT_EQ(parts[0][0], (TPgfPoint{1, 1}));
  EXPECT_DOUBLE_EQ(parts[0][1].X, 10);  // halfway in the logarithm, not at 50.5
  EXPECT_EQ(parts[1], (TBranch{{2, 1}, {3, 2}}));
}

// Every coordinate pair of the text, in order.
std::vector<TPgfPoint> CoordinatesOf(const std::string& text) {
  static const QRegularExpression pair(QStringLiteral(R"(\(([-+0-9.e]+),([-+0-9.e]+)\))"));
  std::vector<TPgfPoint> points;
  for (const QRegularExpressionMatch& match : pair.globalMatch(QString::fromStdString(text))) {
    points.push_back(
        {std::stod(match.captured(1).toStdString()), std::stod(match.captured(2).toStdString())});
  }
  return points;
}

TPgfPicture PoleAndLegend() {
  TPgfPicture picture;
  picture.X = Axis(-2, 2);
  picture.Y = Axis(-4, 4);
  picture.Legend = true;
  TPgfCurve pole;
  pole.Name = "1/x";
  pole.Color = RGBColor(0, 0, 200);
  pole.Branches = {{{-2, -0.5}, {-0.5, -2}, {-0.25, -4}, {-0.125, -8}, {-1e-300, -1e300}},
                   {{1e-300, 1e300}, {0.125, 8}, {0.25, 4}, {0.5, 2}, {2, 0.5}}};
  picture.Curves.push_back(pole);
  TPgfCurve away;
  away.Name = "x + 100";
  away.Branches = {{{-2, 98}, {2, 102}}};
  picture.Curves.push_back(away);
  picture.Marks.push_back({{1, 1}, "A_1", 0});
  picture.Areas.push_back({{{0.5, 2}, {1, 1}, {2, 0.5}}, {}, RGBColor(200, 0, 0), 0.3});
  return picture;
}

TEST(PgfplotsText, HugeValuesNearAPoleStayWithinTheViewsMargin) {
  TPgfPicture picture = PoleAndLegend();
  // A band between two curves that run off to either side of the view.
  picture.Areas.push_back({{{-1, 1e300}, {1, 1e300}}, {{-1, -1e300}, {1, -1e300}}, 0, 0.5});
  const std::string text = PgfplotsText(picture).toStdString();
  const std::vector<TPgfPoint> points = CoordinatesOf(text);
  ASSERT_FALSE(points.empty());
  for (const TPgfPoint& p : points) {
    EXPECT_LE(std::fabs(p.X), 2.5) << p.X;
    EXPECT_LE(std::fabs(p.Y), 5) << p.Y;
  }
  // Cut on the margin's edge an eighth of the range above and below.
  EXPECT_NE(text.find("(-0.25,-4) (-0.21875,-5)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("{\n(0.21875,5) (0.25,4)"), std::string::npos) << text;
  for (const char* corner : {"(-1,5)", "(1,5)", "(1,-5)", "(-1,-5)"}) {
    EXPECT_NE(text.find(corner), std::string::npos) << corner << "\n" << text;
  }
}

TEST(PgfplotsText, EachBranchIsAnAddplotOfCoordinatesAndTheLegendNamesEveryCurve) {
  const std::string text = PgfplotsText(PoleAndLegend()).toStdString();
  // Every \addplot is followed by its options and then its coordinates:
  // never an expression for TeX to sample.
  static const QRegularExpression addplot(QStringLiteral(R"(\\addplot(\[[^\]]*\])?\s*(\S+))"));
  int plots = 0;
  for (const QRegularExpressionMatch& match : addplot.globalMatch(QString::fromStdString(text))) {
    EXPECT_EQ(match.captured(2), QStringLiteral("coordinates")) << match.captured(0).toStdString();
    ++plots;
  }
  EXPECT_EQ(plots, 4) << "the area, two branches, the mark: " << text;
  // The first branch carries the entry; the curve out of view is named by
  // an image of its line.
  EXPECT_NE(text.find("\\addlegendentry{1/x}"), std::string::npos);
  EXPECT_NE(text.find("\\addlegendimage{"), std::string::npos);
  EXPECT_NE(text.find("\\addlegendentry{x + 100}"), std::string::npos);
  EXPECT_NE(text.find("[{A\\_1}]"), std::string::npos) << "the label, escaped";
  EXPECT_NE(text.find("\\definecolor{graphtwod1}{RGB}{200,0,0}"), std::string::npos);
  EXPECT_NE(text.find("\\definecolor{graphtwod2}{RGB}{0,0,200}"), std::string::npos);
}

TEST(PgfplotsText, AxisModesLinesAndLabels) {
  TPgfPicture picture;
  picture.X = Axis(0.01, 1000, TPgfScale::Log);
  picture.Y = Axis(5, -5);
  picture.Y.Ticks = std::vector<double>{-2.5, 0, 2.5};
  picture.Y.TickLabels = {"-2.5", "0", "#1 & {2}"};
  picture.Y.Name = "50% of y";
  picture.AxisLines = TPgfAxisLines::Origin;
  picture.Width = 300;
  picture.Unit = TPgfUnit::Pt;
  const std::string text = PgfplotsText(picture).toStdString();
  for (const char* expected : {
           "width=300pt, height=12pt",
           "xmin=0.01, xmax=1000,\n",
           "xmode=log",
           "ymin=-5, ymax=5,\n  y dir=reverse",
           "ytick={-2.5,0,2.5}",
           "yticklabels={{$-2.5$},{$0$},{\\#1 \\& \\{2\\}}}",
           "ylabel={50\\% of y}",
           "axis lines=middle",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // The x axis crosses y = 0, inside the range; the y axis crosses a log x
  // axis at 1, inside it too.
  EXPECT_EQ(text.find("line=none"), std::string::npos) << text;
  picture.Y = Axis(1, 5);
  EXPECT_NE(PgfplotsText(picture).toStdString().find("axis x line=none"), std::string::npos);
}

TEST(PgfplotsText, RefusesWhatCannotBeAnAxisAndSaysWhy) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    TPgfAxis x, y;
    double width;
    const char* reason;
  } cases[] = {
      {"empty x range", Axis(1, 1), Axis(0, 1), 10, "x range"},
      {"y not finite", Axis(0, 1), Axis(0, inf), 10, "y range"},
      {"y not a number", Axis(0, 1), Axis(kNaN, 1), 10, "y range"},
      {"log x through zero", Axis(0, 10, TPgfScale::Log), Axis(0, 1), 10, "logarithmic x"},
      {"log y negative", Axis(0, 1), Axis(-1, -0.1, TPgfScale::Log), 10, "logarithmic y"},
      {"no width", Axis(0, 1), Axis(0, 1), 0, "width and height"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPgfPicture picture;
    picture.X = c.x;
    picture.Y = c.y;
    picture.Width = c.width;
    EXPECT_NE(PgfplotsRefusal(picture).find(c.reason), std::string::npos)
        << PgfplotsRefusal(picture);
    EXPECT_TRUE(PgfplotsText(picture).isEmpty());
  }
}

TEST(PgfplotsText, TheSameBytesInACzechLocale) {
  const TPgfPicture picture = PoleAndLegend();
  const QByteArray inC = PgfplotsText(picture);
  const bool czech = std::setlocale(LC_ALL, "cs_CZ.UTF-8") != nullptr;
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  const QByteArray inCzech = PgfplotsText(picture);
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_ALL, "C");
  if (!czech) GTEST_SKIP() << "no cs_CZ.UTF-8 locale";
  EXPECT_EQ(inCzech, inC);
  EXPECT_NE(inC.indexOf("(-0.5,-2)"), -1);
}

// ---- the classic page

struct TDrawn {
  TPgfRecordingPlane plane{500, 500};
  TPlotRecord record{plane};
  TDrawn() { plane.Follow(record); }
  TSampling Draw(TDrawSettings settings) {
    std::int32_t done = 0;
    TSamplingWatch watch;
    return SampleCurve(record, settings, -1, done, watch);
  }
};

TDrawSettings Settings(const char* expression, bool whereDefined = false) {
  TDrawSettings settings;
  settings.Expression = expression;
  settings.XFrom = "-4";
  settings.XTo = "4";
  settings.YFrom = "-8";
  settings.YTo = "8";
  settings.Segments = "800";
  settings.Color = RGBColor(0, 0, 200);
  settings.WhereDefined = whereDefined;
  return settings;
}

TEST(PgfplotsPage, BranchesAreTheSamplersPointsWithTheRastersBreaks) {
  TDrawn drawn;
  ASSERT_EQ(drawn.Draw(Settings("sin(x)")).Samples, 801);
  // The last sample maps to column 500, off the plane: its segment is
  // left out.
  const TPgfPicture picture = ClassicPgfPicture(drawn.plane, drawn.record);
  ASSERT_EQ(picture.Curves.size(), 1u);
  ASSERT_EQ(picture.Curves[0].Branches.size(), 1u);
  const TBranch& branch = picture.Curves[0].Branches[0];
  ASSERT_EQ(branch.size(), 800u);
  for (std::size_t i = 0; i < branch.size(); ++i) {
    ASSERT_EQ(branch[i], (TPgfPoint{drawn.record.Points[i].X, drawn.record.Points[i].Y})) << i;
  }
  EXPECT_EQ(picture.Curves[0].Color, RGBColor(0, 0, 200));
  EXPECT_DOUBLE_EQ(picture.Curves[0].LineWidth, 12 * 72.27 / 2.54 / 500);

  // Where defined, 1/x skips the sample next to 0 (its row is beyond the
  // integer range), and the raster leaves out the segments that leave the
  // plane beside it: two branches, each within the view.
  TDrawn pole;
  pole.Draw(Settings("1/x", true));
  const TPgfPicture poles = ClassicPgfPicture(pole.plane, pole.record);
  ASSERT_EQ(poles.Curves.size(), 1u);
  ASSERT_EQ(poles.Curves[0].Branches.size(), 2u);
  for (const TBranch& b : poles.Curves[0].Branches) {
    for (const TPgfPoint& p : b) EXPECT_LE(std::fabs(p.Y), 8.02);
  }
  EXPECT_EQ(poles.Curves[0].Branches[0].front().X, -4);
  EXPECT_LT(poles.Curves[0].Branches[0].back().X, 0);
  EXPECT_GT(poles.Curves[0].Branches[1].front().X, 0);

  // Without it the sample's fault ends the Draw: the left branch, drawn
  // before it, stays; a message draws nothing at all.
  TDrawn fault;
  EXPECT_EQ(fault.Draw(Settings("1/x")).End, TSamplingEnd::Fault);
  EXPECT_EQ(fault.Draw(Settings("sqrt(x)")).End, TSamplingEnd::Message);
  const TPgfPicture faulted = ClassicPgfPicture(fault.plane, fault.record);
  ASSERT_EQ(faulted.Curves.size(), 1u);
  ASSERT_EQ(faulted.Curves[0].Branches.size(), 1u);
  EXPECT_LT(faulted.Curves[0].Branches[0].back().X, 0);
}

TEST(PgfplotsPage, AxesAsThePlanesWithTicksLabelledByTheirMultiples) {
  TDrawn drawn;
  drawn.Draw(Settings("x"));
  const TPgfPicture picture = ClassicPgfPicture(drawn.plane, drawn.record);
  EXPECT_EQ(picture.AxisLines, TPgfAxisLines::Origin);
  EXPECT_EQ(picture.AxisColor, RGBColor(255, 0, 0));
  ASSERT_TRUE(picture.X.Ticks);
  EXPECT_EQ(picture.X.TickLabels, (std::vector<std::string>{"-3", "-2", "-1", "0", "1", "2"}));
  EXPECT_EQ(picture.X.Ticks->front(), -3.0000000000000013);
  EXPECT_EQ(picture.X.LabelExponent, 0);
  ASSERT_TRUE(picture.Y.Ticks);
  EXPECT_EQ(picture.Y.TickLabels.front(), "-7");
  EXPECT_EQ(picture.Y.TickLabels.back(), "6");

  TDrawn bare;
  TDrawSettings settings = Settings("x");
  settings.ShowAxes = false;
  bare.Draw(settings);
  EXPECT_EQ(ClassicPgfPicture(bare.plane, bare.record).AxisLines, TPgfAxisLines::None);
}

TEST(PgfplotsPage, TwoDrawsAndTwoWindowsStandWhereThePlaneHasThem) {
  TDrawn drawn;
  drawn.Draw(Settings("sin(x)"));
  TDrawSettings wide = Settings("x/2");
  wide.XFrom = "-8";
  wide.XTo = "8";
  wide.Color = RGBColor(0, 150, 0);
  drawn.Draw(wide);
  const TPgfPicture picture = ClassicPgfPicture(drawn.plane, drawn.record);
  ASSERT_EQ(picture.Curves.size(), 2u);
  EXPECT_EQ(picture.X.Min, -8);
  // The first curve's x = 1 stood at column 312.5 in its window -4 .. 4:
  // in the picture's window -8 .. 8 that is x = 2; its y stays.
  const TBranch& first = picture.Curves[0].Branches[0];
  EXPECT_EQ(first.front(), (TPgfPoint{-8, std::sin(-4.0)}));
  EXPECT_NEAR(first[500].X, 2, 1e-9);
  EXPECT_NEAR(first[500].Y, std::sin(1.0), 1e-9);
  EXPECT_EQ(picture.Curves[1].Color, RGBColor(0, 150, 0));
  // Axes were drawn in both windows; the picture shows the last one's.
  EXPECT_EQ(picture.X.TickLabels.front(), "-7");
}

}  // namespace
