// The pgfplots pictures as LaTeX reads them: each compiles with pdflatex
// without an error or a warning of pgfplots, and the classic page's,
// rasterised at one PDF pixel to a plane pixel, has its curves where the
// plane has them, within a pixel. A machine without pdflatex, pgfplots or
// pdftoppm skips these cases.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GraphPgfplots.h"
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

// Runs a program in a folder to its end; nullopt when it could not start.
std::optional<std::pair<int, QString>> RunTool(const QString& program, const QStringList& arguments,
                                               const QString& folder) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted()) return std::nullopt;
  if (!process.waitForFinished(120'000)) {
    process.kill();
    process.waitForFinished();
    ADD_FAILURE() << program.toStdString() << " did not finish";
    return std::nullopt;
  }
  return std::make_pair(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                        QString::fromUtf8(process.readAll()));
}

// What the tools need, or why the case is skipped.
std::string MissingTools() {
  for (const char* tool : {"pdflatex", "kpsewhich", "pdftoppm"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
      return std::string(tool) + " is not installed";
    }
  }
  const auto found =
      RunTool(QStringLiteral("kpsewhich"), {QStringLiteral("pgfplots.sty")}, QDir::tempPath());
  if (!found || found->first != 0) return "pgfplots is not installed for LaTeX";
  return {};
}

// A document as the README tells one to write, with the picture \input;
// its page is cut to the axis' box, so that the PDF's pixels are the
// axis' own.
constexpr const char* kDocument = R"(\documentclass{article}
\usepackage{pgfplots}
\pgfplotsset{compat=1.18}
\usepgfplotslibrary{fillbetween}
\tikzset{every picture/.append style={execute at end picture={%
  \pgfresetboundingbox\path (current axis.south west) rectangle (current axis.north east);}}}
\begin{document}
\setbox0\hbox{\input{picture.tex}\unskip}
\pdfpagewidth=\wd0 \pdfpageheight=\dimexpr\ht0+\dp0\relax
\hoffset=-1in \voffset=-1in
\shipout\hbox{\box0}
\end{document}
)";

class PgfplotsLatex : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(dir.isValid());
  }

  // Compiles the picture; its PDF's path, or nullopt after a failure
  // (reported) of pdflatex or a warning of pgfplots.
  std::optional<QString> Compile(const QByteArray& picture) {
    const auto write = [this](const char* name, const QByteArray& bytes) {
      QFile file(dir.filePath(QString::fromLatin1(name)));
      return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    if (!write("picture.tex", picture) || !write("document.tex", kDocument)) {
      ADD_FAILURE() << "cannot write into " << dir.path().toStdString();
      return std::nullopt;
    }
    const auto run =
        RunTool(QStringLiteral("pdflatex"),
                {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                 QStringLiteral("-no-shell-escape"), QStringLiteral("document.tex")},
                dir.path());
    if (!run) return std::nullopt;
    QFile log(dir.filePath(QStringLiteral("document.log")));
    const QString text = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : "";
    EXPECT_EQ(run->first, 0) << run->second.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Package pgfplots Warning"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Dimension too large"))) << text.toStdString();
    if (run->first != 0) return std::nullopt;
    return dir.filePath(QStringLiteral("document.pdf"));
  }

  // The PDF's page at 72.27 pixels to the inch: one pixel to a TeX point.
  QImage Rasterised(const QString& pdf) {
    const auto run = RunTool(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QStringLiteral("72.27"), QStringLiteral("-png"),
                              QStringLiteral("-singlefile"), pdf, QStringLiteral("raster")},
                             dir.path());
    EXPECT_TRUE(run && run->first == 0);
    return QImage(dir.filePath(QStringLiteral("raster.png")));
  }

  QTemporaryDir dir;
};

TDrawSettings Settings(const char* expression, bool whereDefined) {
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

// The pixels of the curves' blue: on the plane exactly that colour; in the
// antialiased raster of the PDF, any pixel at least `share` of the way from
// white to it.
std::vector<std::vector<int>> CurveRows(const QImage& image, bool exact, double share) {
  std::vector<std::vector<int>> columns(static_cast<std::size_t>(image.width()));
  for (int c = 0; c < image.width(); ++c) {
    for (int r = 0; r < image.height(); ++r) {
      const QColor color = image.pixelColor(c, r);
      const bool curve = exact ? color == QColor(0, 0, 200)
                               : color.blue() - std::max(color.red(), color.green()) >= 200 * share;
      if (curve) columns[static_cast<std::size_t>(c)].push_back(r);
    }
  }
  return columns;
}

// Pixels of `from` with no pixel of `to` in the same or a neighbouring
// column within a row of it, as "column,row" texts.
std::vector<std::string> Unmatched(const std::vector<std::vector<int>>& from,
                                   const std::vector<std::vector<int>>& to) {
  std::vector<std::string> unmatched;
  for (std::size_t c = 0; c < from.size(); ++c) {
    for (const int r : from[c]) {
      bool near = false;
      for (std::size_t n = c == 0 ? 0 : c - 1; n <= c + 1 && n < to.size() && !near; ++n) {
        for (const int s : to[n]) near = near || std::abs(s - r) <= 1;
      }
      if (!near) unmatched.push_back(std::to_string(c) + "," + std::to_string(r));
    }
  }
  return unmatched;
}

// The plane's curve pixels each have the raster's near them, and the
// raster's strong ones each the plane's, or the plane's red axes: each Draw
// draws them again over the curves before it, while pgfplots draws its axis
// lines under every curve, so a proved pixel that an axis hides on the
// plane shows in the PDF.
void ExpectCurvesWhereThePlanesAre(const QImage& plane, const QImage& raster) {
  const auto planeRows = CurveRows(plane, true, 0);
  auto hidden = planeRows;
  for (int c = 0; c < plane.width(); ++c) {
    for (int r = 0; r < plane.height(); ++r) {
      if (plane.pixelColor(c, r) == QColor(255, 0, 0))
        hidden[static_cast<std::size_t>(c)].push_back(r);
    }
  }
  const auto strong = CurveRows(raster, false, 0.5);
  const auto faint = CurveRows(raster, false, 0.2);
  const std::vector<std::string> none;
  EXPECT_EQ(Unmatched(strong, hidden), none) << "in the PDF, not on the plane";
  EXPECT_EQ(Unmatched(planeRows, faint), none) << "on the plane, not in the PDF";
}

TEST_F(PgfplotsLatex, TheClassicPagesCurvesLieWhereThePlanesDo) {
  TDrawSettings circle = Settings("3*cos(t)", false);
  circle.Kind = TCurveKind::Parametric;
  circle.YOfT = "6*sin(t)";
  circle.TFrom = "0";
  circle.TTo = "6.3";
  const struct {
    const char* name;
    TDrawSettings settings;
  } cases[] = {
      {"poles of tan", Settings("tan(x)", false)},
      {"a pole skipped where defined", Settings("1/x", true)},
      {"the domain's edge of sqrt", Settings("sqrt(x)", true)},
      {"a parametric curve", circle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPgfRecordingPlane plane(500, 500);
    TPlotRecord record(plane);
    plane.Follow(record);
    std::int32_t done = 0;
    TSamplingWatch watch;
    SampleCurve(record, c.settings, -1, done, watch);
    // 500 plane pixels as 500 TeX points.
    const TPgfPicture picture = ClassicPgfPicture(plane, record, {500, TPgfUnit::Pt});
    ASSERT_FALSE(picture.Curves.empty());
    const auto pdf = Compile(PgfplotsText(picture));
    ASSERT_TRUE(pdf);
    const QImage raster = Rasterised(*pdf);
    ASSERT_EQ(raster.size(), QSize(500, 500));
    ExpectCurvesWhereThePlanesAre(plane.PlaneBitmap().Image(), raster);
  }
}

// graph2d-render's LaTeX file is the page's picture too: of its default
// size, 12 cm, rasterised at 500 pixels to those 12 cm, its curves (poles,
// and a domain's edge where defined; proved pixels, of curves and of an
// implicit curve, as the boxes the proof covered) lie where the same Draws'
// PNG has them.
TEST_F(PgfplotsLatex, TheRendersFileLiesWhereItsPlaneDoes) {
  const struct {
    const char* name;
    QStringList draws;
  } cases[] = {
      {"sampled",
       {QStringLiteral("--where-defined"), QStringLiteral("--segments"), QStringLiteral("800"),
        QStringLiteral("--expr"), QStringLiteral("tan(x)"), QStringLiteral("--expr"),
        QStringLiteral("sqrt(x)")}},
      {"proved",
       {QStringLiteral("--proved"), QStringLiteral("--expr"), QStringLiteral("tan(x)"),
        QStringLiteral("--expr"), QStringLiteral("sqrt(x)"), QStringLiteral("--implicit"),
        QStringLiteral("x^2+y^2=4")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray picture;
    QImage plane;
    for (const char* name : {"rendered.tex", "rendered.png"}) {
      const QString path = dir.filePath(QString::fromLatin1(name));
      const auto run = RunTool(QStringLiteral(GRAPH2D_RENDER_PATH),
                               c.draws + QStringList{QStringLiteral("--output"), path}, dir.path());
      ASSERT_TRUE(run);
      EXPECT_EQ(run->first, 0) << run->second.toStdString();
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
      if (std::string_view(name).ends_with(".tex")) {
        picture = file.readAll();
      } else {
        plane = QImage(path);
      }
    }
    const auto pdf = Compile(picture);
    ASSERT_TRUE(pdf);
    const auto run = RunTool(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(500 / (12 / 2.54), 'g', 17), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), *pdf, QStringLiteral("raster")},
        dir.path());
    ASSERT_TRUE(run && run->first == 0);
    const QImage raster(dir.filePath(QStringLiteral("raster.png")));
    ASSERT_EQ(raster.size(), QSize(500, 500));
    ExpectCurvesWhereThePlanesAre(plane, raster);
  }
}

TEST_F(PgfplotsLatex, TheRendersWorkspacePictureOnLogarithmicAxesLiesWhereItsPngDoes) {
  // Two straight lines of log-log, x^3 and 1/x, one pixel wide; the PNG is
  // antialiased, so its strong pixels are matched as the PDF's are.
  const QStringList draws = {"--log-x", "--log-y",  "--no-axes", "--legend", "hidden", "--width",
                             "1",       "--color",  "0,0,200",   "--expr",   "x^3",    "--expr",
                             "1/x",     "--x-from", "0.1",       "--x-to",   "10",     "--y-from",
                             "0.01",    "--y-to",   "100",       "--size",   "500x500"};
  QByteArray picture;
  QImage png;
  for (const char* name : {"workspace.tex", "workspace.png"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    const auto run = RunTool(QStringLiteral(GRAPH2D_RENDER_PATH),
                             draws + QStringList{QStringLiteral("--output"), path}, dir.path());
    ASSERT_TRUE(run);
    ASSERT_EQ(run->first, 0) << run->second.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    if (std::string_view(name).ends_with(".tex")) {
      picture = file.readAll();
    } else {
      png = QImage(path);
    }
  }
  EXPECT_TRUE(picture.contains("xmode=log")) << picture.toStdString();
  EXPECT_TRUE(picture.contains("ymode=log")) << picture.toStdString();
  const auto pdf = Compile(picture);
  ASSERT_TRUE(pdf);
  const auto run = RunTool(
      QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QString::number(500 / (12 / 2.54), 'g', 17), QStringLiteral("-png"),
       QStringLiteral("-singlefile"), *pdf, QStringLiteral("raster")},
      dir.path());
  ASSERT_TRUE(run && run->first == 0);
  const QImage raster(dir.filePath(QStringLiteral("raster.png")));
  ASSERT_EQ(raster.size(), QSize(500, 500));
  const std::vector<std::string> none;
  EXPECT_EQ(Unmatched(CurveRows(raster, false, 0.5), CurveRows(png, false, 0.2)), none)
      << "in the PDF, not in the PNG";
  EXPECT_EQ(Unmatched(CurveRows(png, false, 0.5), CurveRows(raster, false, 0.2)), none)
      << "in the PNG, not in the PDF";
  // Both lines are there: x^3 and 1/x cross at (1, 1), the middle.
  EXPECT_FALSE(CurveRows(png, false, 0.5)[250].empty());
}

TEST_F(PgfplotsLatex, PicturesOfEveryKindCompileWithoutWarnings) {
  // y = 10^x over a log y axis, a legend, a mark, areas to the axis and
  // between two curves, a reversed axis and names that TeX must not read.
  TPgfPicture logarithmic;
  logarithmic.X = Axis(0, 3);
  logarithmic.Y = Axis(1, 1000, TPgfScale::Log);
  logarithmic.X.Name = "x_1 in 100%";
  logarithmic.Y.Name = "10^x";
  logarithmic.Grid = true;
  logarithmic.Legend = true;
  TPgfCurve exponential{"10^x & more", RGBColor(0, 114, 178), 1, TPgfLineStyle::Dashed, {{}}};
  for (int i = -10; i <= 40; ++i) {
    exponential.Branches[0].push_back({i / 10.0, std::pow(10.0, i / 10.0)});
  }
  logarithmic.Curves.push_back(exponential);
  logarithmic.Areas.push_back({exponential.Branches[0], {}, RGBColor(0, 114, 178), 0.2});

  TPgfPicture loglog = logarithmic;
  loglog.X = Axis(0.1, 1e300, TPgfScale::Log);
  loglog.AxisLines = TPgfAxisLines::Origin;
  loglog.Curves[0].Style = TPgfLineStyle::Dotted;

  TPgfPicture legend;
  legend.X = Axis(3, -3);
  legend.Y = Axis(-2, 2);
  legend.AxisLines = TPgfAxisLines::Origin;
  legend.Legend = true;
  legend.LegendPlace = TPgfLegendPlace::OuterEast;
  legend.Width = 8;
  legend.Height = 5;
  TPgfCurve sine{"sin", RGBColor(213, 94, 0), 1.2, TPgfLineStyle::Solid, {{}}};
  TPgfCurve cosine{"cos {x}", RGBColor(0, 158, 115), 0.8, TPgfLineStyle::Solid, {{}}};
  for (int i = 0; i <= 600; ++i) {
    const double x = -3 + i / 100.0;
    sine.Branches[0].push_back({x, std::sin(x)});
    cosine.Branches[0].push_back({x, std::cos(x)});
  }
  legend.Curves = {sine, cosine, {"out of view", 0, 1, TPgfLineStyle::Solid, {{{0, 50}, {1, 60}}}}};
  legend.Areas.push_back({sine.Branches[0], cosine.Branches[0], RGBColor(86, 180, 233), 0.3});
  legend.Marks = {{{0, 0}, "O", 0}, {{1, 0.5}, "", RGBColor(213, 94, 0)}, {{100, 0}, "gone", 0}};
  legend.X.LabelExponent = 0;
  legend.Y.LabelExponent = -1;

  const struct {
    const char* name;
    TPgfPicture picture;
  } cases[] = {
      {"log y", logarithmic},
      {"log x and y through the origin", loglog},
      {"a legend, marks and a shaded area", legend},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(PgfplotsRefusal(c.picture), "");
    EXPECT_TRUE(Compile(PgfplotsText(c.picture)));
  }
}

TEST_F(PgfplotsLatex, TheGraphWorkspacesLogarithmicPicturesCompileWithTheirCurvesInPlace) {
  const auto curve = [](const char* expression, TColor color) {
    TGraphRow row;
    row.Curve.Expression = expression;
    row.Color = color;
    return row;
  };
  const auto paint = [](const TGraphScene& scene, QImage& image) {
    TSamplingWatch watch;
    return PaintGraph(image, scene, watch);
  };
  {
    SCOPED_TRACE("a picture with all its parts");
    TGraphScene scene;
    scene.View = {0.01, 100, 0.1, 1e5};
    scene.Options.EqualScale = false;
    scene.Options.XScale = TAxisScale::Logarithmic;
    scene.Options.YScale = TAxisScale::Logarithmic;
    TGraphRow dashed = curve("1/x", kRowPalette[1]);
    dashed.Style = TLineStyle::Dashed;
    TGraphRow points;
    points.Kind = TGraphRow::TKind::Points;
    points.Points = {{1, 10, "A & B"}, {-1, 5, "nowhere"}};
    points.Color = kRowPalette[2];
    scene.Rows = {curve("x*x", kRowPalette[0]), dashed, points, curve("sin(x)", kRowPalette[3])};
    scene.Areas.push_back({0, std::nullopt, 1, 10, ""});
    scene.Tangents.push_back({1, 1, 1, -1, 0.9});
    QImage image(600, 400, QImage::Format_RGB32);
    const TGraphDrawn drawn = paint(scene, image);
    const TPgfPicture picture = GraphPgfPicture(scene, drawn, {600, 400, 1}, {12, TPgfUnit::Cm});
    ASSERT_EQ(PgfplotsRefusal(picture), "");
    EXPECT_TRUE(Compile(PgfplotsText(picture)));
  }
  // One curve a plane pixel wide: a PDF pixel is a device pixel of the
  // picture.
  const struct {
    const char* name;
    const char* expression;
    TGraphView view;
    TAxisScale x, y;
  } cases[] = {
      {"a power on log-log",
       "x*x*x",
       {0.1, 10, 0.01, 100},
       TAxisScale::Logarithmic,
       TAxisScale::Logarithmic},
      {"a wave on a log y axis",
       "sin(x)+1.1",
       {-4, 4, 0.05, 3},
       TAxisScale::Linear,
       TAxisScale::Logarithmic},
      {"a logarithm on a log x axis",
       "ln(x)",
       {0.001, 1000, -8, 8},
       TAxisScale::Logarithmic,
       TAxisScale::Linear},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGraphScene scene;
    scene.View = c.view;
    scene.Options.XScale = c.x;
    scene.Options.YScale = c.y;
    scene.Options.EqualScale = false;
    scene.Options.Grid = false;
    scene.Options.Axes = false;
    scene.Options.Legend = TLegendPlace::Hidden;
    scene.Options.Antialiasing = false;
    TGraphRow row = curve(c.expression, RGBColor(0, 0, 200));
    row.Width = 1;
    scene.Rows = {row};
    QImage image(500, 500, QImage::Format_RGB32);
    const TGraphDrawn drawn = paint(scene, image);
    const TPgfPicture picture = GraphPgfPicture(scene, drawn, {500, 500, 1}, {500, TPgfUnit::Pt});
    const auto pdf = Compile(PgfplotsText(picture));
    ASSERT_TRUE(pdf);
    const QImage raster = Rasterised(*pdf);
    ASSERT_EQ(raster.size(), QSize(500, 500));
    const auto pictureRows = CurveRows(image, true, 0);
    const auto strong = CurveRows(raster, false, 0.5);
    const auto faint = CurveRows(raster, false, 0.2);
    const std::vector<std::string> none;
    EXPECT_EQ(Unmatched(strong, pictureRows), none) << "in the PDF, not in the picture";
    EXPECT_EQ(Unmatched(pictureRows, faint), none) << "in the picture, not in the PDF";
  }
}

}  // namespace
