// The page as SVG and PDF, and printed: the shown curves as polylines
// through the samples the plane's Draws took, at their unrounded plane
// coordinates; the segments the plane leaves out left out; the axes on the
// plane's rows and columns; and the plane itself untouched by any of it.
#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "History.h"
#include "HistoryEdits.h"
#include "PageRecording.h"
#include "PlaneExport.h"
#include "VectorPicture.h"

namespace {

struct TSvgPolyline {
  QString Stroke;
  std::vector<QPointF> Points;
};

struct TSvg {
  bool Parsed = false;
  /// The curves: the polylines with round ends (the axes' lines have flat
  /// ones), with the stroke of the group around them.
  std::vector<TSvgPolyline> Curves;
  QStringList Texts;
};

TSvg ReadSvg(const QByteArray& bytes) {
  TSvg svg;
  QXmlStreamReader xml(bytes);
  // The stroke and the line ends in force, inherited from the groups.
  std::vector<std::pair<QString, QString>> styles{{}};
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto stroke = xml.attributes().value(QStringLiteral("stroke"));
      const auto cap = xml.attributes().value(QStringLiteral("stroke-linecap"));
      styles.emplace_back(stroke.isEmpty() ? styles.back().first : stroke.toString(),
                          cap.isEmpty() ? styles.back().second : cap.toString());
      if (xml.name() == QStringLiteral("polyline") && styles.back().second == "round") {
        TSvgPolyline line{styles.back().first, {}};
        const QString points = xml.attributes().value(QStringLiteral("points")).toString();
        for (const QString& pair : points.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
          const QStringList xy = pair.split(QLatin1Char(','));
          if (xy.size() == 2) line.Points.emplace_back(xy[0].toDouble(), xy[1].toDouble());
        }
        svg.Curves.push_back(std::move(line));
      } else if (xml.name() == QStringLiteral("text")) {
        svg.Texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        styles.pop_back();
      }
    } else if (xml.isEndElement()) {
      styles.pop_back();
    }
  }
  svg.Parsed = !xml.hasError();
  return svg;
}

// Runs a poppler tool; nullopt when it is not installed.
std::optional<QByteArray> Poppler(const QString& tool, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(tool).isEmpty()) return std::nullopt;
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30'000) || process.exitCode() != 0) return QByteArray();
  return process.readAllStandardOutput();
}

class VectorExport : public AppFixture {
 protected:
  static std::vector<std::uint8_t> Plane() { return PlaneBytes(); }
  // Saves the page through Save Image under the name; its bytes.
  QByteArray Save(const QString& name) {
    const QString path = dir.filePath(name);
    dialogs.saveReplies = {path.toStdString()};
    for (QAction* action : Draw2D->actions()) {
      if (action->text() == QStringLiteral("Save Image\u2026")) action->trigger();
    }
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }
  static double Number(const TEdit* edit) { return std::stod(edit->Text()); }
  // The column and row of a point as the plane maps it, computed here from
  // the panel's ranges; the picture's point lies in the middle of its pixel.
  static QPointF Mapped(double x, double y) {
    const TControl_Panel& panel = *Control_Panel;
    const double xFrom = Number(panel.XFromEdit), xTo = Number(panel.XToEdit);
    const double yFrom = Number(panel.YFromEdit), yTo = Number(panel.YToEdit);
    return {(x - xFrom) * 500 / (xTo - xFrom), (yTo - y) * 500 / (yTo - yFrom)};
  }
  // The runs of joined points the plane drew for the last Draw: a point
  // whose pixel leaves the plane (or is no number) breaks the curve, and
  // one beyond the 32-bit range ends it (breaks it, where defined).
  static std::vector<std::size_t> ExpectedRuns(std::int32_t count, bool whereDefined) {
    std::vector<std::size_t> runs;
    std::size_t run = 0;
    const auto close = [&] {
      if (run >= 2) runs.push_back(run);
      run = 0;
    };
    for (std::int32_t i = 0; i < count; ++i) {
      const TPlotPoint& point = Draw2D->Points[static_cast<std::size_t>(i)];
      const QPointF at = Mapped(point.X, point.Y);
      if (std::isnan(at.y())) {
        close();
        continue;
      }
      const double column = std::nearbyint(at.x()), row = std::nearbyint(at.y());
      if (std::fabs(row) >= 2147483648.0) {
        if (!whereDefined) break;
        close();
        continue;
      }
      if (column < 0 || column >= 500 || row < 0 || row >= 500) {
        close();
        continue;
      }
      ++run;
    }
    close();
    return runs;
  }

  QTemporaryDir dir;
};

TEST_F(VectorExport, SvgHoldsEachShownCurveAsAPolylineThroughItsSamples) {
  TControl_Panel& panel = *Control_Panel;
  panel.DrawButton->click();  // the default Draw, in the default blue
  dialogs.colorReplies = {RGBColor(0, 140, 0)};
  panel.CurveColorButton->click();
  // A parameter of the page, set after the Draw that reads it: the replay
  // reads its value now.
  panel.ExpressionBox->SetText("cos(x)/2+k");
  panel.DrawButton->click();
  const std::int32_t samples = panel.PointCount;
  ASSERT_TRUE(SetParameter(panel.Page(), 'k', "0.25"));
  // A hidden curve is not in the picture.
  panel.ExpressionBox->SetText("x/3");
  panel.DrawButton->click();
  SetCurveShown(panel.Page(), panel.History().Steps().size() - 1, false);
  const std::vector<std::uint8_t> before = Plane();

  const QByteArray bytes = Save(QStringLiteral("page.svg"));
  const TSvg svg = ReadSvg(bytes);
  ASSERT_TRUE(svg.Parsed) << bytes.left(400).toStdString();
  ASSERT_EQ(svg.Curves.size(), 2u);
  EXPECT_EQ(svg.Curves[0].Stroke, QStringLiteral("#0000c8"));
  EXPECT_EQ(svg.Curves[1].Stroke, QStringLiteral("#008c00"));
  const double xFrom = Number(panel.XFromEdit), xTo = Number(panel.XToEdit);
  const int segments = std::stoi(panel.SegmentsEdit->Text());
  ASSERT_EQ(samples, segments + 1);
  for (std::size_t curve = 0; curve < 2; ++curve) {
    SCOPED_TRACE(curve);
    const std::vector<QPointF>& points = svg.Curves[curve].Points;
    // Every sample, but the last: x = x to lies on column 500, beyond the
    // plane, and its segment is not drawn there.
    ASSERT_EQ(points.size(), static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
      const double x = xFrom + (xTo - xFrom) * i / segments;
      const double y = curve == 0 ? std::sin(x) : std::cos(x) / 2 + 0.25;
      const QPointF expected = Mapped(x, y) + QPointF(0.5, 0.5);
      EXPECT_NEAR(points[static_cast<std::size_t>(i)].x(), expected.x(), 2e-3) << i;
      EXPECT_NEAR(points[static_cast<std::size_t>(i)].y(), expected.y(), 2e-3) << i;
    }
  }
  // The labels are text, the exponent note among them.
  EXPECT_TRUE(svg.Texts.contains(QStringLiteral("*10"))) << svg.Texts.join(' ').toStdString();
  EXPECT_TRUE(svg.Texts.contains(QStringLiteral("1")));
  EXPECT_EQ(Plane(), before) << "the plane is not drawn on by an export";
  EXPECT_EQ(panel.PointCount, samples);
}

TEST_F(VectorExport, LeavesOutTheSegmentsThePlaneLeavesOut) {
  TControl_Panel& panel = *Control_Panel;
  const struct {
    const char* name;
    const char* expression;
    bool whereDefined;
  } cases[] = {
      {"off the plane's top and bottom", "tan(x)", false},
      {"undefined samples, drawn where defined", "sqrt(x)", true},
      {"a gap where defined", "sqrt(x*x-4)", true},
      {"a point beyond the 32-bit range: a fault", "exp(3*x)", false},
      {"a point beyond the 32-bit range, where defined", "exp(3*x)", true},
      {"a message: no curve", "ln(x)", false},
  };
  int file = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel.ClearButton->click();
    panel.WhereDefinedAction->setChecked(c.whereDefined);
    panel.ExpressionBox->SetText(c.expression);
    dialogs.errors.clear();
    dialogs.faults.clear();
    panel.DrawButton->click();
    const std::int32_t count = panel.PointCount;
    const std::vector<std::size_t> expected =
        panel.Page().LastOutcome.Kind == TDrawOutcome::TKind::Message
            ? std::vector<std::size_t>{}
            : ExpectedRuns(count, c.whereDefined);
    dialogs.errors.clear();
    const TSvg svg = ReadSvg(Save(QStringLiteral("case%1.svg").arg(++file)));
    ASSERT_TRUE(svg.Parsed);
    std::vector<std::size_t> runs;
    for (const TSvgPolyline& line : svg.Curves) runs.push_back(line.Points.size());
    EXPECT_EQ(runs, expected);
  }
}

TEST_F(VectorExport, PdfIsOnePageOfThePlanesSizeWithItsLabelsAsText) {
  Control_Panel->DrawButton->click();
  const std::vector<std::uint8_t> before = Plane();
  const QByteArray bytes = Save(QStringLiteral("page.pdf"));
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_EQ(Plane(), before);
  const QString path = dir.filePath(QStringLiteral("page.pdf"));
  const auto info = Poppler(QStringLiteral("pdfinfo"), {path});
  if (!info) GTEST_SKIP() << "pdfinfo is not installed";
  EXPECT_TRUE(info->contains("Pages:           1")) << info->toStdString();
  // 500 pixels at 96 to the inch: 375 points.
  EXPECT_TRUE(info->contains("Page size:       375 x 375 pts")) << info->toStdString();
  const auto text = Poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->contains("*10")) << text->toStdString();
}

// The row and the column with the most pixels of the axes' red.
std::pair<int, int> AxisRowAndColumn(const QImage& image) {
  std::vector<int> rows(static_cast<std::size_t>(image.height())),
      columns(static_cast<std::size_t>(image.width()));
  for (int r = 0; r < image.height(); ++r) {
    for (int c = 0; c < image.width(); ++c) {
      const QColor color = image.pixelColor(c, r);
      if (color.red() > 200 && color.green() < 80 && color.blue() < 80) {
        ++rows[static_cast<std::size_t>(r)];
        ++columns[static_cast<std::size_t>(c)];
      }
    }
  }
  return {static_cast<int>(std::max_element(rows.begin(), rows.end()) - rows.begin()),
          static_cast<int>(std::max_element(columns.begin(), columns.end()) - columns.begin())};
}

TEST_F(VectorExport, RasterisedPicturesHaveTheAxesOnThePlanesRowsAndColumns) {
  TControl_Panel& panel = *Control_Panel;
  // Off centre, so that a half-pixel shift or a mirrored axis shows.
  panel.XFromEdit->SetText("-3");
  panel.XToEdit->SetText("7");
  panel.YFromEdit->SetText("-6");
  panel.YToEdit->SetText("2");
  panel.DrawButton->click();
  const std::pair<int, int> plane = AxisRowAndColumn(PlaneImage(*Draw2D));
  EXPECT_EQ(plane, std::make_pair(125, 150));

  QSvgRenderer renderer(Save(QStringLiteral("axes.svg")));
  ASSERT_TRUE(renderer.isValid());
  QImage svg(500, 500, QImage::Format_RGB32);
  svg.fill(Qt::white);
  QPainter painter(&svg);
  renderer.render(&painter);
  painter.end();
  EXPECT_EQ(AxisRowAndColumn(svg), plane) << "SVG";

  Save(QStringLiteral("axes.pdf"));
  const auto made =
      Poppler(QStringLiteral("pdftoppm"),
              {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
               QStringLiteral("-singlefile"), dir.filePath(QStringLiteral("axes.pdf")),
               dir.filePath(QStringLiteral("pdf"))});
  if (!made) GTEST_SKIP() << "pdftoppm is not installed";
  const QImage pdf(dir.filePath(QStringLiteral("pdf.png")));
  ASSERT_EQ(pdf.size(), QSize(500, 500));
  EXPECT_EQ(AxisRowAndColumn(pdf), plane) << "PDF";
}

TEST_F(VectorExport, PrintsInTrueScaleOrFittedOnAFileBackedPrinter) {
  Control_Panel->XFromEdit->SetText("-10");
  Control_Panel->XToEdit->SetText("10");
  Control_Panel->YFromEdit->SetText("-5");
  Control_Panel->YToEdit->SetText("5");
  Control_Panel->DrawButton->click();
  const std::vector<std::uint8_t> before = Plane();
  const TVectorPicture picture = *RecordPage(Control_Panel->Page(), Draw2D->PlaneWidth(),
                                             Draw2D->PlaneHeight(), Draw2D->PixelRatio());
  const struct {
    const char* name;
    TPrintScale scale;
    double widthCm, heightCm;  // 0: fitted to the printable area's width
  } cases[] = {
      {"half a centimetre a unit", {true, 0.5}, 10, 5},
      {"1.25 cm a unit", {true, 1.25}, 25, 12.5},
      {"fitted", {false, 1}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QRectF taken = PrintVectorPicture(printer, picture, c.scale);
    const double perCm = printer.resolution() / 2.54;
    if (c.widthCm > 0) {
      EXPECT_NEAR(taken.width(), c.widthCm * perCm, 1);
      EXPECT_NEAR(taken.height(), c.heightCm * perCm, 1);
    } else {
      EXPECT_NEAR(taken.width(), printer.width(), 1);
      EXPECT_EQ(taken.height(), taken.width()) << "the square plane stays square";
    }
    // Centred on the printable area, cut where it is larger.
    EXPECT_NEAR(taken.center().x(), printer.width() / 2.0, 1);
    EXPECT_NEAR(taken.center().y(), printer.height() / 2.0, 1);
  }

  // The window's Print: the scale offered is the one chosen last time.
  const QString path = dir.filePath(QStringLiteral("printed.pdf"));
  dialogs.printReplies = {path.toStdString(), std::nullopt};
  dialogs.printScale = {true, 0.5};
  for (int i = 0; i < 2; ++i) {
    for (QAction* action : Draw2D->actions()) {
      if (action->text() == QStringLiteral("Print\u2026")) action->trigger();
    }
  }
  ASSERT_EQ(dialogs.scalesOffered.size(), 2u);
  EXPECT_FALSE(dialogs.scalesOffered[0].TrueScale);
  EXPECT_TRUE(dialogs.scalesOffered[1].TrueScale);
  EXPECT_EQ(dialogs.scalesOffered[1].UnitCentimetres, 0.5);
  EXPECT_EQ(Plane(), before);
  const auto info = Poppler(QStringLiteral("pdfinfo"), {path});
  if (!info) GTEST_SKIP() << "pdfinfo is not installed";
  EXPECT_TRUE(info->contains("595 x 842 pts (A4)")) << info->toStdString();
}

}  // namespace
