// The page as SVG and PDF, and printed: the shown curves as polylines
// through the samples the plane's Draws took, at their unrounded plane
// coordinates; the segments the plane leaves out left out; the axes on the
// plane's rows and columns; and the plane itself untouched by any of it.
#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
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

// A LaTeX file of a page without a Draw is an empty axis over the panel's
// ranges; ranges that are no numbers are refused, naming the range, and
// nothing is written.
TEST_F(VectorExport, ALatexFileOfAPageWithoutADrawTakesThePanelsRanges) {
  const struct {
    const char* name;
    const char* xFrom;
    const char* written;  // in the file; nullptr: refused
  } cases[] = {
      {"numbers", "-2.5", "xmin=-2.5, xmax=4"},
      {"no number", "-2.5x", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control_Panel->XFromEdit->SetText(c.xFrom);
    const QString path = dir.filePath(QStringLiteral("%1.tex").arg(QString::fromLatin1(c.name)));
    dialogs.errors.clear();
    dialogs.saveReplies = {path.toStdString()};
    for (QAction* action : Draw2D->actions()) {
      if (action->text() == QStringLiteral("Save Image\u2026")) action->trigger();
    }
    QFile file(path);
    if (c.written == nullptr) {
      ASSERT_EQ(dialogs.errors.size(), 1u);
      EXPECT_NE(
          dialogs.errors[0].find("The picture's x range must be two different finite numbers"),
          std::string::npos)
          << dialogs.errors[0];
      EXPECT_FALSE(file.exists());
      continue;
    }
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains(c.written)) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\\addplot")) << bytes.toStdString();
  }
}

// ------------------------------------------------------ printouts

// How much of a pixel a colour covers, from white: by the channel it has
// none of (red and green lines, a blue label).
double Coverage(QRgb pixel, int channel) {
  const int value = channel == 0 ? qRed(pixel) : channel == 1 ? qGreen(pixel) : qBlue(pixel);
  return (255 - value) / 255.0;
}

// A plane stretched unevenly, as a true scale with unlike units stretches
// it, keeps its lines' widths and its labels' shape: both take the smaller
// stretch, and a label's middle stays where the geometry puts it.
TEST(Printout, LinesAndLabelsKeepTheirWidthAndShapeHoweverThePlaneStretches) {
  TVectorPicture picture;
  picture.Width = picture.Height = 100;
  const auto line = [&picture](int x1, int y1, int x2, int y2, TColor color) {
    TVectorItem item;
    item.Kind = TVectorItem::TKind::Line;
    item.Color = color;
    item.Points = QPolygonF{QPointF(x1, y1), QPointF(x2, y2)};
    picture.Items.push_back(item);
  };
  line(0, 50, 100, 50, RGBColor(255, 0, 0));  // across: no green
  line(30, 0, 30, 100, RGBColor(0, 255, 0));  // down: no red
  TVectorItem label;
  label.Kind = TVectorItem::TKind::Text;
  label.Color = RGBColor(0, 0, 255);  // neither red nor green
  label.Points = QPolygonF{QPointF(55, 10)};
  label.Text = QStringLiteral("-10");
  label.Font.setPixelSize(16);
  picture.Items.push_back(label);
  const QFontMetrics metrics(label.Font);
  const QPointF cellMiddle(55 + metrics.horizontalAdvance(label.Text) / 2.0,
                           10 + metrics.height() / 2.0);

  struct TMeasured {
    double across, down;  // the lines' widths
    QRectF ink;           // the label's pixels
  };
  const auto paint = [&](double kx, double ky) {
    QImage image(static_cast<int>(100 * kx), static_cast<int>(100 * ky), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintVectorPicture(painter, picture, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    TMeasured m{0, 0, {}};
    // Away from the crossing and the label.
    for (int r = 0; r < image.height(); ++r) m.across += Coverage(image.pixel(2, r), 1);
    for (int c = 0; c < image.width(); ++c) {
      m.down += Coverage(image.pixel(c, image.height() - 3), 0);
    }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int r = 0; r < image.height(); ++r) {
      for (int c = 0; c < image.width(); ++c) {
        const QRgb pixel = image.pixel(c, r);
        if (Coverage(pixel, 0) > 0.5 && Coverage(pixel, 1) > 0.5 && Coverage(pixel, 2) < 0.5) {
          left = std::min(left, c), right = std::max(right, c);
          top = std::min(top, r), bottom = std::max(bottom, r);
        }
      }
    }
    m.ink = QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1));
    return m;
  };
  const TMeasured plain = paint(1, 1);
  ASSERT_NEAR(plain.across, 1, 0.05);
  ASSERT_NEAR(plain.down, 1, 0.05);
  ASSERT_GT(plain.ink.width(), 10);
  ASSERT_GT(plain.ink.height(), 5);
  const struct {
    const char* name;
    double kx, ky;
  } cases[] = {
      {"three times as wide", 3, 1},
      {"three times as high", 1, 3},
      {"twice as wide, three times as high", 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double scale = std::min(c.kx, c.ky);
    const TMeasured m = paint(c.kx, c.ky);
    EXPECT_NEAR(m.across, scale, 0.1) << "the line across";
    EXPECT_NEAR(m.down, scale, 0.1) << "the line down";
    EXPECT_NEAR(m.ink.width(), plain.ink.width() * scale, 1.5);
    EXPECT_NEAR(m.ink.height(), plain.ink.height() * scale, 1.5);
    const QPointF offset = (plain.ink.center() - cellMiddle) * scale;
    const QPointF expected = QPointF(cellMiddle.x() * c.kx, cellMiddle.y() * c.ky) + offset;
    EXPECT_NEAR(m.ink.center().x(), expected.x(), 1.5);
    EXPECT_NEAR(m.ink.center().y(), expected.y(), 1.5);
  }
}

// A printout carries a title above the picture and the list of the curves
// it shows below it, each with its colour, only when asked for: the
// picture keeps its true-scale size, in the room they leave.
TEST_F(VectorExport, PrintsATitleAndTheListOfCurvesOnlyWhenAsked) {
  const auto pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  const auto pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftotext.isEmpty() || pdftoppm.isEmpty()) GTEST_SKIP() << "poppler is not installed";
  TControl_Panel& panel = *Control_Panel;
  panel.XFromEdit->SetText("-10");
  panel.XToEdit->SetText("10");
  panel.YFromEdit->SetText("-5");
  panel.YToEdit->SetText("5");
  panel.ExpressionBox->SetText("sin(x)");
  panel.DrawButton->click();
  dialogs.colorReplies = {RGBColor(0, 140, 0)};
  panel.CurveColorButton->click();
  panel.ExpressionBox->SetText("x*x/4-3");
  panel.DrawButton->click();
  panel.ExpressionBox->SetText("cos(x)");
  panel.DrawButton->click();
  SetCurveShown(panel.Page(), panel.History().Steps().size() - 1, false);
  const TVectorPicture picture =
      *RecordPage(panel.Page(), Draw2D->PlaneWidth(), Draw2D->PlaneHeight(), Draw2D->PixelRatio());
  EXPECT_EQ(picture.Legend, (std::vector<TLegendRow>{{"sin(x)", RGBColor(0, 0, 200)},
                                                     {"x*x/4-3", RGBColor(0, 140, 0)}}))
      << "the shown curves only";

  const struct {
    const char* name;
    TPrintScale scale;
  } cases[] = {
      {"plain", {true, 0.5}},
      {"with a title and the curves", {true, 0.5, "Worksheet 3: \u00FAloha", true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("print.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QRectF taken = PrintVectorPicture(printer, picture, c.scale);
    const double perCm = printer.resolution() / 2.54;
    EXPECT_NEAR(taken.width(), 10 * perCm, 1);
    EXPECT_NEAR(taken.height(), 5 * perCm, 1);

    QProcess text;
    text.start(pdftotext, {path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30'000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    const bool asked = c.scale.Legend;
    EXPECT_EQ(words.contains(QStringLiteral("Worksheet 3: \u00FAloha")), asked)
        << words.toStdString();
    EXPECT_EQ(words.contains(QStringLiteral("sin(x)")), asked) << words.toStdString();
    EXPECT_EQ(words.contains(QStringLiteral("x*x/4-3")), asked) << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("cos(x)"))) << "a hidden curve is not listed";

    // The green curve's line in the list stands below the picture.
    QProcess raster;
    raster.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), path, dir.filePath("page")});
    ASSERT_TRUE(raster.waitForFinished(30'000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const double toRaster = 100.0 / printer.resolution();
    const int below = static_cast<int>(std::ceil((paper.top() + taken.bottom()) * toRaster)) + 2;
    int green = 0;
    for (int r = below; r < page.height(); ++r) {
      for (int column = 0; column < page.width(); ++column) {
        const QColor color = page.pixelColor(column, r);
        green += color.green() > 100 && color.red() < 60 && color.blue() < 60;
      }
    }
    EXPECT_EQ(green > 0, asked) << green;
  }
}

// A list of more curves than a third of the page holds ends with a row
// that counts the rest, so it never runs off the paper.
TEST(Printout, AListOfManyCurvesCountsThoseThatDoNotFit) {
  const auto pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) GTEST_SKIP() << "poppler is not installed";
  TVectorPicture picture;
  picture.Width = picture.Height = 500;
  for (int i = 0; i < 200; ++i) {
    picture.Legend.push_back({"x+" + std::to_string(i), RGBColor(0, 0, 200)});
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("print.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A4));
  TPrintScale scale;
  scale.Legend = true;
  const QRectF taken = PrintVectorPicture(printer, picture, scale);
  EXPECT_GT(taken.height(), printer.height() / 2.0) << "the picture keeps most of the page";
  QProcess text;
  text.start(pdftotext, {path, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30'000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  const QStringList lines = words.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  const auto listed = std::count_if(lines.begin(), lines.end(), [](const QString& line) {
    return line.startsWith(QStringLiteral("x+"));
  });
  ASSERT_GT(listed, 5);
  EXPECT_TRUE(words.contains(QStringLiteral("x+0\n"))) << words.toStdString();
  EXPECT_TRUE(
      words.contains(QStringLiteral("and %1 more curves").arg(200 - static_cast<int>(listed))))
      << words.toStdString();
  EXPECT_FALSE(words.contains(QStringLiteral("x+199"))) << words.toStdString();
}

}  // namespace
