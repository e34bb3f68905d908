// The graph workspace window from end to end: New Graph opens it, typing
// draws each row that reads (and only the document's picture is on the
// plot), a row that does not read says why while the others draw, the
// window's edits are undone and redone with the picture following, sliders,
// constants for letters no row defines, files, the tools' values against
// independent computations, and the one sampler shared with the control
// panel's Draw.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSlider>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <charconv>
#include <clocale>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <variant>

#include "AppFixture.h"
#include "GraphFiles.h"
#include "GraphWindow.h"
#include "GraphWorkspace.h"
#include "HistoryControls.h"
#include "Interrupt.h"
#include "Progress.h"
#include "Session.h"

namespace {

using TPixels = std::set<std::pair<int, int>>;

TPixels NotWhite(const QImage& image) {
  TPixels pixels;
  for (int r = 0; r < image.height(); ++r) {
    for (int c = 0; c < image.width(); ++c) {
      if ((image.pixel(c, r) & 0xFFFFFFu) != 0xFFFFFFu) pixels.insert({c, r});
    }
  }
  return pixels;
}

class GraphWindowFixture : public AppFixture {
 public:
  GraphWindowFixture() {
    QAction* newGraph = nullptr;
    for (QAction* action : Draw2D->MenuOf(TMenuPlace::FileSession)->actions()) {
      if (action->text() == QStringLiteral("New Graph")) newGraph = action;
    }
    EXPECT_NE(newGraph, nullptr);
    if (newGraph != nullptr) {
      // Ctrl+N, from the control panel too.
      EXPECT_EQ(newGraph->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
      EXPECT_TRUE(Control_Panel->actions().contains(newGraph));
      newGraph->trigger();
    }
    EXPECT_EQ(GraphWindows().size(), 1u);
    window = GraphWindows().empty() ? OpenGraphWindow() : GraphWindows().front();
    window->Plot->setFixedSize(400, 300);
    window->show();
    QCoreApplication::processEvents();
  }
  ~GraphWindowFixture() override { CloseGraphWindows(); }

  TRecordingDialogs& Recorder() { return dialogs; }
  TGraphDocument& Document() { return window->Document(); }
  TGraphRowWidget* RowWidget(std::size_t index) {
    return window->List->RowWidget(Document().Rows().at(index).Id);
  }
  // Types into a row's text as the keyboard does, key by key.
  void Type(std::size_t index, const QString& text) {
    QLineEdit* edit = RowWidget(index)->Text;
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }
  // The picture a fresh read of the document paints at the plot's size.
  QImage Fresh(const TGraphState& state) const {
    TGraphMeaning meaning = ReadGraph(state);
    TSamplingWatch watch;
    LabelAreas(meaning, state, watch);
    const QImage& shown = window->Plot->Picture();
    return GraphImage(meaning.Scene, {shown.width(), shown.height(), shown.devicePixelRatio()},
                      watch);
  }
  bool ShowsItsDocument() const {
    return window->Plot->Picture() == Fresh(window->Document().State());
  }

  TGraphWindow* window = nullptr;
};

TEST_F(GraphWindowFixture, NewGraphOpensAWindowOfItsOwnBesideThePlotWindow) {
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(Draw2D->isVisible());
  EXPECT_EQ(Document().Rows().size(), 1u);
  EXPECT_EQ(window->Splitter->widget(0), window->List);
  EXPECT_EQ(window->Splitter->widget(1), window->Plot);
  // The plot follows the widget's size in device pixels.
  EXPECT_EQ(window->Plot->Picture().width(), std::lround(400 * window->Plot->devicePixelRatioF()));
  EXPECT_EQ(window->Plot->Picture().height(), std::lround(300 * window->Plot->devicePixelRatioF()));
  EXPECT_TRUE(ShowsItsDocument());
  // A second one from its own File menu.
  window->NewGraph->trigger();
  EXPECT_EQ(GraphWindows().size(), 2u);
}

TEST_F(GraphWindowFixture, OnAScreenAtTwiceTheDensityThePictureHasItsDevicePixels) {
  if (window->Plot->devicePixelRatioF() != 2) GTEST_SKIP() << "a screen not at 200 %";
  Type(0, QStringLiteral("y = sin x"));
  EXPECT_EQ(window->Plot->Picture().size(), QSize(800, 600));
  EXPECT_EQ(window->Plot->Picture().devicePixelRatio(), 2);
  EXPECT_TRUE(ShowsItsDocument());
  // A file keeps the size in the layout's pixels.
  EXPECT_EQ(window->Session().Size, (std::pair{400, 300}));
}

TEST_F(GraphWindowFixture, EachKeystrokeThatLeavesARowReadableDrawsIt) {
  Type(0, QStringLiteral("y = sin"));
  Type(0, QStringLiteral(" x"));
  EXPECT_EQ(Document().Rows()[0].Text, "y = sin x");
  EXPECT_TRUE(RowWidget(0)->Message->isHidden());
  EXPECT_TRUE(ShowsItsDocument());
  const TPixels sine = NotWhite(window->Plot->Picture());
  // Enter makes a new row below, which takes the focus and the typing.
  QTest::keyClick(RowWidget(0)->Text, Qt::Key_Return);
  ASSERT_EQ(Document().Rows().size(), 2u);
  EXPECT_TRUE(RowWidget(1)->Text->hasFocus());
  Type(1, QStringLiteral("y = (x"));
  // The row that does not read says why, with the characters marked, and
  // draws nothing; the first still draws as it did alone.
  EXPECT_FALSE(RowWidget(1)->Message->isHidden());
  EXPECT_FALSE(RowWidget(1)->Message->text().isEmpty());
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(NotWhite(window->Plot->Picture()), sine);
  Type(1, QStringLiteral(")^2"));
  EXPECT_TRUE(RowWidget(1)->Message->isHidden());
  EXPECT_NE(NotWhite(window->Plot->Picture()), sine);
  EXPECT_TRUE(ShowsItsDocument());
  // The typing of a row is one step.
  window->Undo->trigger();
  EXPECT_EQ(Document().Rows()[1].Text, "");
  EXPECT_EQ(RowWidget(1)->Text->text(), QString());
  EXPECT_EQ(NotWhite(window->Plot->Picture()), sine);
}

TEST_F(GraphWindowFixture, TheListIsUsedFromTheKeyboard) {
  Type(0, QStringLiteral("y = x"));
  QTest::keyClick(RowWidget(0)->Text, Qt::Key_Return);
  Type(1, QStringLiteral("y = 2x"));
  QTest::keyClick(RowWidget(1)->Text, Qt::Key_Return);
  ASSERT_EQ(Document().Rows().size(), 3u);
  // Up and Down go from row to row; Backspace in an empty row removes it
  // and goes to the row above.
  QTest::keyClick(RowWidget(2)->Text, Qt::Key_Up);
  EXPECT_TRUE(RowWidget(1)->Text->hasFocus());
  QTest::keyClick(RowWidget(1)->Text, Qt::Key_Down);
  EXPECT_TRUE(RowWidget(2)->Text->hasFocus());
  QTest::keyClick(RowWidget(2)->Text, Qt::Key_Backspace);
  ASSERT_EQ(Document().Rows().size(), 2u);
  EXPECT_TRUE(RowWidget(1)->Text->hasFocus());
  // Tab goes on through the row's own controls to the next row's.
  std::vector<QWidget*> order;
  for (QWidget* at = RowWidget(0)->Visible; order.size() < 4; at = at->nextInFocusChain()) {
    if (at->focusPolicy() & Qt::TabFocus) order.push_back(at);
  }
  EXPECT_EQ(order[1], RowWidget(0)->Color);
  EXPECT_EQ(order[2], RowWidget(0)->Text);
  EXPECT_EQ(order[3], RowWidget(0)->Menu);
  // Escape leaves the list for the plot, and there turns the tools off.
  window->Trace->trigger();
  window->Tangent->trigger();
  QTest::keyClick(RowWidget(1)->Text, Qt::Key_Escape);
  EXPECT_TRUE(window->Plot->hasFocus());
  QTest::keyClick(window->Plot, Qt::Key_Escape);
  EXPECT_FALSE(window->Trace->isChecked());
  EXPECT_FALSE(window->Tangent->isChecked());
  EXPECT_EQ(window->Plot->Tool(), TGraphPlot::TTool::None);
}

TEST_F(GraphWindowFixture, APictureCancelledSaysSoAndTheNextEditDrawsItWhole) {
  // A progress service whose user cancels at the first turn.
  class TCancelAtOnce final : public TProgressService {
   public:
    TCancelAtOnce() : previous_(SetProgress(this)) {}
    ~TCancelAtOnce() override { SetProgress(previous_); }
    double Now() override {
      RaiseAttention();
      return clock_ += 1;
    }
    bool DrawRuns(double, std::int32_t, std::int32_t) override { return true; }
    void DrawEnded() override {}

   private:
    double clock_ = 0;
    TProgressService* previous_;
  };
  {
    TCancelAtOnce cancel;
    Type(0, QStringLiteral("y = sin x"));
    EXPECT_FALSE(window->Plot->Drawn().Completed);
    EXPECT_NE(window->Status->text().indexOf(QStringLiteral("cancelled")), -1)
        << window->Status->text().toStdString();
  }
  EXPECT_TRUE(dialogs.errors.empty());
  Type(0, QStringLiteral(" + 1"));
  EXPECT_TRUE(window->Plot->Drawn().Completed);
  EXPECT_TRUE(window->Status->text().isEmpty());
  EXPECT_TRUE(ShowsItsDocument());
}

// The action of a menu, by its text, through its submenus ("Width/3 px").
QAction* MenuAction(QMenu* menu, const QString& path) {
  const QStringList parts = path.split(QLatin1Char('/'));
  for (QAction* action : menu->actions()) {
    if (action->text() != parts[0]) continue;
    if (parts.size() == 1) return action;
    return action->menu() ? MenuAction(action->menu(), parts.mid(1).join(QLatin1Char('/')))
                          : nullptr;
  }
  return nullptr;
}

TEST_F(GraphWindowFixture, TheRowsMenuSetsItsLookDomainAndLabels) {
  Type(0, QStringLiteral("y = sqrt(4 - x^2)"));
  QTest::keyClick(RowWidget(0)->Text, Qt::Key_Return);
  Type(1, QStringLiteral("(1, 2), (-1, 1)"));
  Document().EndTyping();
  const auto pick = [this](std::size_t row, const char* path) {
    QMenu* menu = RowWidget(row)->RowMenu();
    ASSERT_NE(menu, nullptr);
    QAction* action = MenuAction(menu, QString::fromUtf8(path));
    ASSERT_NE(action, nullptr) << path;
    ASSERT_TRUE(action->isEnabled()) << path;
    action->trigger();
  };
  pick(0, "Width/4 px");
  EXPECT_EQ(Document().Rows()[0].Width, 4);
  pick(0, "Style/Dashed");
  EXPECT_EQ(Document().Rows()[0].Style, TLineStyle::Dashed);
  EXPECT_TRUE(ShowsItsDocument());
  // The domain's boxes show once asked for; a bound typed there holds.
  EXPECT_TRUE(RowWidget(0)->DomainLine->isHidden());
  pick(0, "Domain");
  EXPECT_FALSE(RowWidget(0)->DomainLine->isHidden());
  RowWidget(0)->DomainFrom->setText(QStringLiteral("0"));
  emit RowWidget(0)->DomainFrom->editingFinished();
  EXPECT_EQ(Document().Rows()[0].DomainFrom, "0");
  EXPECT_EQ(window->Meaning().Scene.Rows[0].DomainFrom, 0);
  EXPECT_TRUE(ShowsItsDocument());
  // Labels are for points only.
  EXPECT_FALSE(
      MenuAction(RowWidget(0)->RowMenu(), QStringLiteral("Label the Points"))->isEnabled());
  pick(1, "Label the Points");
  EXPECT_TRUE(Document().Rows()[1].Labels);
  EXPECT_TRUE(ShowsItsDocument());
  // Each was one step.
  for (int step = 0; step < 4; ++step) window->Undo->trigger();
  EXPECT_EQ(Document().Rows()[0].Width, 2);
  EXPECT_EQ(Document().Rows()[0].Style, TLineStyle::Solid);
  pick(1, "Duplicate");
  ASSERT_EQ(Document().Rows().size(), 3u);
  EXPECT_EQ(Document().Rows()[2].Text, Document().Rows()[1].Text);
  pick(2, "Move Up");
  pick(1, "Delete");
  EXPECT_EQ(Document().Rows().size(), 2u);
}

TEST_F(GraphWindowFixture, NewRowsTakeDistinctColoursThatAreNeverTheAxes) {
  std::set<TColor> colors;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) window->NewRow->trigger();
    colors.insert(Document().Rows().back().Color);
  }
  EXPECT_EQ(colors.size(), 6u);
  for (const TColor color : {kAxisColor, kPaperColor, kMajorGridColor, kMinorGridColor}) {
    EXPECT_EQ(colors.count(color), 0u);
  }
}

// Every edit the window makes is undone and redone as one step, and the
// plot shows the document after each.
struct TWindowEdit {
  const char* what;
  std::function<void(GraphWindowFixture&, TGraphWindow&)> edit;
};

class GraphWindowEdits : public GraphWindowFixture {
 public:
  void Check(const TWindowEdit& edit) {
    SCOPED_TRACE(edit.what);
    const TGraphState before = Document().State();
    edit.edit(*this, *window);
    const TGraphState after = Document().State();
    EXPECT_NE(after, before);
    EXPECT_TRUE(ShowsItsDocument());
    window->Undo->trigger();
    EXPECT_EQ(Document().State(), before);
    EXPECT_TRUE(ShowsItsDocument());
    EXPECT_EQ(RowWidget(0)->Text->text().toStdString(), before.Rows[0].Text);
    EXPECT_EQ(window->XName->text().toStdString(), before.Settings.XName);
    window->Redo->trigger();
    EXPECT_EQ(Document().State(), after);
    EXPECT_TRUE(ShowsItsDocument());
  }
};

TEST_F(GraphWindowEdits, EveryEditOfTheWindowIsOneStepOfItsHistory) {
  Type(0, QStringLiteral("y = x^2 - 2"));
  QTest::keyClick(RowWidget(0)->Text, Qt::Key_Return);
  Type(1, QStringLiteral("a = 2"));
  window->List->RowWidget(Document().Rows()[1].Id)->Text->clearFocus();
  Document().EndTyping();
  Document().AddArea({Document().Rows()[0].Id, std::nullopt, "0", "1"});
  Document().AddTangent({Document().Rows()[0].Id, "1"});
  const TWindowEdit edits[] = {
      {"removing the areas and tangents",
       [](GraphWindowFixture&, TGraphWindow& w) { w.RemoveTools->trigger(); }},
      {"typing", [](GraphWindowFixture& f, TGraphWindow&) { f.Type(0, QStringLiteral(" + x")); }},
      {"hiding", [](GraphWindowFixture& f, TGraphWindow&) { f.RowWidget(0)->Visible->click(); }},
      {"a colour",
       [](GraphWindowFixture& f, TGraphWindow&) {
         f.Recorder().colorReplies.push_back(RGBColor(10, 20, 30));
         f.RowWidget(0)->Color->click();
       }},
      {"the slider",
       [](GraphWindowFixture& f, TGraphWindow&) { f.RowWidget(1)->Slider->setValue(150); }},
      {"the grid", [](GraphWindowFixture&, TGraphWindow& w) { w.Grid->trigger(); }},
      {"equal scale", [](GraphWindowFixture&, TGraphWindow& w) { w.EqualScale->trigger(); }},
      {"multiples of pi", [](GraphWindowFixture&, TGraphWindow& w) { w.PiX->trigger(); }},
      {"the legend", [](GraphWindowFixture&, TGraphWindow& w) { w.Legend[0]->trigger(); }},
      {"smooth lines", [](GraphWindowFixture&, TGraphWindow& w) { w.Smooth->trigger(); }},
      {"a range box",
       [](GraphWindowFixture&, TGraphWindow& w) {
         w.XTo->setText(QStringLiteral("2pi"));
         emit w.XTo->editingFinished();
       }},
      {"an axis' name",
       [](GraphWindowFixture&, TGraphWindow& w) {
         w.XName->setText(QStringLiteral("t"));
         emit w.XName->editingFinished();
       }},
      {"zoom in", [](GraphWindowFixture&, TGraphWindow& w) { w.ZoomIn->trigger(); }},
      {"a new row", [](GraphWindowFixture&, TGraphWindow& w) { w.NewRow->trigger(); }},
      {"a duplicate", [](GraphWindowFixture&, TGraphWindow& w) { w.DuplicateRow->trigger(); }},
      {"a deletion", [](GraphWindowFixture&, TGraphWindow& w) { w.DeleteRow->trigger(); }},
      {"a move",
       [](GraphWindowFixture& f, TGraphWindow& w) {
         f.RowWidget(0)->Text->setFocus();
         w.MoveRowDown->trigger();
       }},
  };
  for (const TWindowEdit& edit : edits) {
    RowWidget(0)->Text->setFocus();
    Document().EndTyping();
    Check(edit);
  }
}

TEST_F(GraphWindowFixture, ASliderMovesItsConstantAndRedrawsTheRowsThatUseIt) {
  Type(0, QStringLiteral("y = a x"));
  emit RowWidget(0)->Text->editingFinished();
  // The letter no row defines got a row of its own, at 1, with a slider.
  ASSERT_EQ(Document().Rows().size(), 2u);
  EXPECT_EQ(Document().Rows()[1].Text, "a = 1");
  TGraphRowWidget* constant = RowWidget(1);
  EXPECT_FALSE(constant->SliderLine->isHidden());
  EXPECT_EQ(constant->Slider->value(), 110);  // -10 to 10 by 0.1
  // A drag is one step, however many values it passes.
  constant->Slider->setSliderDown(true);
  for (const int at : {120, 130, 125}) constant->Slider->setValue(at);
  constant->Slider->setSliderDown(false);
  EXPECT_EQ(Document().Rows()[1].Text, "a = 2.5");
  EXPECT_TRUE(ShowsItsDocument());
  window->Undo->trigger();
  EXPECT_EQ(Document().Rows()[1].Text, "a = 1");
  EXPECT_EQ(constant->Slider->value(), 110);
  // Played, the slider steps on by itself until stopped: one step too.
  constant->Play->click();
  EXPECT_TRUE(constant->Playing());
  for (int wait = 0; wait < 100 && Document().Rows()[1].Text == "a = 1"; ++wait) {
    QTest::qWait(20);
  }
  constant->Play->click();
  EXPECT_FALSE(constant->Playing());
  EXPECT_NE(Document().Rows()[1].Text, "a = 1");
  EXPECT_TRUE(ShowsItsDocument());
  window->Undo->trigger();
  EXPECT_EQ(Document().Rows()[1].Text, "a = 1");
}

TEST_F(GraphWindowFixture, AOneWidePlainSineInksThePixelsOfTheControlPanelsDraw) {
  // The two faces share one sampler: the window's row and the panel's Draw
  // of the same view ink the same pixels.
  window->Plot->setFixedSize(500, 500);
  QCoreApplication::processEvents();
  if (window->Plot->Picture().width() != 500) GTEST_SKIP() << "a screen not at 100 %";
  TGraphState state = Document().State();
  state.Rows[0].Text = "sin(x)";
  state.Rows[0].Width = 1;
  state.View = {"-4", "4", "-8", "8"};
  state.Settings.Grid = state.Settings.Axes = state.Settings.EqualScale = false;
  state.Settings.Smooth = false;
  state.Settings.Legend = TLegendPlace::Hidden;
  Document().Replace(state);
  TControl_Panel& panel = *Control_Panel;
  panel.ExpressionBox->SetText("sin(x)");
  panel.XFromEdit->SetText("-4");
  panel.XToEdit->SetText("4");
  panel.YFromEdit->SetText("-8");
  panel.YToEdit->SetText("8");
  panel.SegmentsEdit->SetText("800");
  panel.ShowAxesBox->SetChecked(false);
  panel.DrawButton->click();
  ASSERT_TRUE(dialogs.errors.empty());
  TPixels classic;
  for (int r = 0; r < 500; ++r) {
    for (int c = 0; c < 500; ++c) {
      if (At(c, r) != 0xFFFFFFu) classic.insert({c, r});
    }
  }
  EXPECT_EQ(NotWhite(window->Plot->Picture()), classic);
}

TEST_F(GraphWindowFixture, TraceTangentAndAreaGiveTheValuesOfTheCurve) {
  Type(0, QStringLiteral("y = sin x"));
  Document().SetView({"-4", "4", "-3", "3"});
  TGraphPlot& plot = *window->Plot;
  // Trace: the x under the pointer, in the shortest text its pixel allows,
  // and the curve's value there.
  window->Trace->trigger();
  plot.PointAt(plot.PlaceOf({1, 0}));
  const std::string readout = plot.Readout();
  const std::size_t open = readout.find('('), comma = readout.find(", ");
  ASSERT_NE(open, std::string::npos);
  ASSERT_NE(comma, std::string::npos);
  double x = 0, y = 0;
  std::from_chars(readout.data() + open + 1, readout.data() + comma, x);
  std::from_chars(readout.data() + comma + 2, readout.data() + readout.size() - 1, y);
  const double pixel = 8.0 / plot.Picture().width();
  EXPECT_NEAR(x, 1, pixel);
  EXPECT_NEAR(y, std::sin(x), 6.0 / plot.Picture().height());
  EXPECT_EQ(readout.substr(0, open), "y = sin x: ");
  // Tangent: a click on the curve adds its tangent at the x clicked.
  window->Tangent->trigger();
  QTest::mouseClick(&plot, Qt::LeftButton, {}, plot.PlaceOf({0.5, std::sin(0.5)}).toPoint());
  ASSERT_EQ(Document().State().Tangents.size(), 1u);
  ASSERT_EQ(window->Meaning().Scene.Tangents.size(), 1u);
  const TGraphTangent& tangent = window->Meaning().Scene.Tangents[0];
  EXPECT_NEAR(tangent.X, 0.5, pixel);
  EXPECT_NEAR(tangent.Slope, std::cos(tangent.X), 1e-12);
  // Area: a drag along the curve from 0 to pi shades the integral, 2.
  window->Area->trigger();
  const QPoint from = plot.PlaceOf({0, 0}).toPoint(), to = plot.PlaceOf({M_PI, 0}).toPoint();
  QTest::mousePress(&plot, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, plot.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&plot, &move);
  QTest::mouseRelease(&plot, Qt::LeftButton, {}, to);
  ASSERT_EQ(window->Meaning().Scene.Areas.size(), 1u);
  const TGraphArea& area = window->Meaning().Scene.Areas[0];
  const double expected = std::cos(area.From) - std::cos(area.To);
  EXPECT_NEAR(expected, 2, 1e-3);
  const std::string label = area.Label;
  ASSERT_EQ(label.rfind("\u222B = ", 0), 0u) << label;
  EXPECT_NEAR(std::stod(label.substr(std::string("\u222B = ").size())), expected, 1e-3);
  // Areas and tangents are part of the picture; the trace's readout is not.
  EXPECT_TRUE(ShowsItsDocument());
}

TEST_F(GraphWindowFixture, LogarithmicAxesRefuseAViewBelowZeroAndTraceAndZoomFollowThem) {
  Type(0, QStringLiteral("y = x^2"));
  Document().EndTyping();
  // On the default view, which reaches below 0, each switch is refused:
  // the document and the picture stay, and the status line says why.
  const TGraphState before = Document().State();
  const QImage picture = window->Plot->Picture();
  for (QAction* action : {window->LogX, window->LogY}) {
    action->trigger();
    EXPECT_EQ(Document().State(), before);
    EXPECT_TRUE(window->Plot->Picture() == picture);
    EXPECT_FALSE(action->isChecked());
    const std::string axis = action == window->LogX ? "x axis" : "y axis";
    EXPECT_NE(window->Status->text().toStdString().find(axis), std::string::npos)
        << window->Status->text().toStdString();
  }
  EXPECT_FALSE(Document().CanRedo());

  // On a view above 0 both are taken, one step each.
  TGraphSettings linear = Document().State().Settings;
  linear.EqualScale = false;
  Document().SetSettings(linear);
  Document().SetView({"1", "100", "1", "1e4"});
  window->LogX->trigger();
  window->LogY->trigger();
  EXPECT_TRUE(window->LogX->isChecked());
  EXPECT_TRUE(window->LogY->isChecked());
  EXPECT_EQ(window->Meaning().Scene.Options.XScale, TAxisScale::Logarithmic);
  EXPECT_EQ(window->Meaning().Scene.Options.YScale, TAxisScale::Logarithmic);
  EXPECT_TRUE(ShowsItsDocument());

  // x = 10 stands half way across two decades: the middle of the picture's
  // columns. Traced there, y = x^2 reads 100.
  TGraphPlot& plot = *window->Plot;
  ASSERT_EQ(plot.Picture().devicePixelRatio(), 1);
  const int columns = plot.Picture().width();
  window->Trace->trigger();
  plot.PointAt(QPointF(0.5 + columns / 2.0, plot.height() / 2.0));
  const std::string readout = plot.Readout();
  const std::size_t open = readout.find('('), comma = readout.find(", ");
  ASSERT_NE(comma, std::string::npos) << readout;
  double x = 0, y = 0;
  std::from_chars(readout.data() + open + 1, readout.data() + comma, x);
  std::from_chars(readout.data() + comma + 2, readout.data() + readout.size() - 1, y);
  const double pixel = 10 * (std::pow(10.0, 2.0 / columns) - 1);
  EXPECT_NEAR(x, 10, pixel) << readout;
  EXPECT_NEAR(y, 100, 2 * 10 * pixel) << readout;
  EXPECT_EQ(plot.PlaceOf({10, 100}), QPointF(0.5 + columns / 2.0, 0.5 + plot.height() / 2.0));

  // Zoom In halves the decades about the middle: x from 10^0.5 to 10^1.5.
  window->ZoomIn->trigger();
  const TGraphView& zoomed = window->Meaning().Scene.View;
  EXPECT_NEAR(zoomed.XMin, std::sqrt(10.0), 1e-2);
  EXPECT_NEAR(zoomed.XMax, 10 * std::sqrt(10.0), 1e-1);
  EXPECT_NEAR(zoomed.YMin, 10, 1e-1);
  EXPECT_NEAR(zoomed.YMax, 1000, 10);
  // Home gives a view the logarithmic axes can show.
  window->Home->trigger();
  EXPECT_EQ(window->Meaning().ViewMessage, "");
  EXPECT_EQ(window->Meaning().Scene.View, (TGraphView{0.01, 100, 0.01, 100}));

  // A range typed below 0 on a logarithmic axis is kept as typed and
  // refused as the boxes' other mistakes are: the picture stays.
  const QImage home = plot.Picture();
  window->YFrom->setText(QStringLiteral("-1"));
  emit window->YFrom->editingFinished();
  EXPECT_EQ(Document().State().View.YFrom, "-1");
  EXPECT_NE(window->Status->text().toStdString().find("y axis"), std::string::npos);
  EXPECT_TRUE(plot.Picture() == home);
  window->Undo->trigger();
  window->Undo->trigger();
  window->Undo->trigger();
  window->Undo->trigger();
  EXPECT_FALSE(window->LogY->isChecked());
  EXPECT_TRUE(window->LogX->isChecked());
}

TEST_F(GraphWindowFixture, NumbersUseAPointInACzechLocale) {
  // The C library's and Qt's locale both Czech, whose decimal sign is ",".
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "cs_CZ.UTF-8") == nullptr) GTEST_SKIP() << "no cs_CZ.UTF-8";
  const QLocale qtBefore;
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  Type(0, QStringLiteral("y = x/4"));
  Document().SetView({"-2.5", "2.5", "-2.5", "2.5"});
  window->Trace->trigger();
  window->Plot->PointAt(window->Plot->PlaceOf({1.5, 0}));
  const std::string readout = window->Plot->Readout();
  window->Area->trigger();
  Document().AddArea({Document().Rows()[0].Id, std::nullopt, "0", "1.5"});
  const std::string label = window->Meaning().Scene.Areas.at(0).Label;
  QLocale::setDefault(qtBefore);
  std::setlocale(LC_ALL, before.c_str());
  // The shortest text the pixel allows, 0.38 at a ratio of 1.
  EXPECT_TRUE(readout == "y = x/4: (1.5, 0.38)" || readout == "y = x/4: (1.5, 0.375)") << readout;
  EXPECT_NE(label.find("0.28125"), std::string::npos) << label;  // 1.5^2 / 8
  EXPECT_EQ(window->Meaning().ViewMessage, "");
}

TEST_F(GraphWindowFixture, PointsOfInterestAreTheZerosAndExtremaInSight) {
  Type(0, QStringLiteral("y = sin x"));
  Document().SetView({"-4", "4", "-3", "3"});
  window->Interest->trigger();
  std::vector<double> zeros, extrema;
  for (const TGraphMark& mark : window->Plot->Marks()) {
    if (mark.Label.rfind("Zero", 0) == 0) zeros.push_back(mark.X);
    if (mark.Label.find("imum") != std::string::npos) extrema.push_back(mark.X);
  }
  ASSERT_EQ(zeros.size(), 3u);
  std::sort(zeros.begin(), zeros.end());
  for (int k = -1; k <= 1; ++k) EXPECT_NEAR(zeros[static_cast<std::size_t>(k + 1)], k * M_PI, 1e-9);
  ASSERT_EQ(extrema.size(), 2u);
  std::sort(extrema.begin(), extrema.end());
  EXPECT_NEAR(extrema[0], -M_PI / 2, 1e-6);
  EXPECT_NEAR(extrema[1], M_PI / 2, 1e-6);
  // A dot's label shows while the pointer is on it, and a click keeps it.
  TGraphPlot& plot = *window->Plot;
  const QPoint zero = plot.PlaceOf({M_PI, 0}).toPoint();
  plot.PointAt(zero);
  const std::string label = plot.MarkLabel();
  EXPECT_EQ(label.rfind("Zero of y = sin x\n(3.14", 0), 0u) << label;
  EXPECT_NE(label.find("Proved"), std::string::npos) << label;
  QTest::mouseClick(&plot, Qt::LeftButton, {}, zero);
  plot.PointAt(zero + QPoint(60, 60));
  EXPECT_EQ(plot.MarkLabel(), label);
  QTest::mouseClick(&plot, Qt::LeftButton, {}, zero);
  plot.PointAt(zero + QPoint(60, 60));
  EXPECT_EQ(plot.MarkLabel(), "");
}

TEST_F(GraphWindowFixture, AWorkspaceSavedOpensAgainAsItWasWhereverItIsOpened) {
  QTemporaryDir dir;
  const std::string file = dir.filePath(QStringLiteral("work.graph2d")).toStdString();
  Type(0, QStringLiteral("f(x) = x^2 - 1"));
  window->PiX->trigger();
  dialogs.saveSessionReplies.push_back(file);
  window->Save->trigger();
  ASSERT_EQ(window->FileName(), file);
  EXPECT_FALSE(window->HasUnsavedWork());
  const TGraphState saved = StateWithIndexes(Document().State());
  // In a new window, through its Open.
  window->NewGraph->trigger();
  ASSERT_EQ(GraphWindows().size(), 2u);
  TGraphWindow& other = *GraphWindows().back();
  dialogs.openSessionReplies.push_back(file);
  other.Open->trigger();
  EXPECT_EQ(StateWithIndexes(other.Document().State()).Rows.size(), saved.Rows.size());
  TGraphState reread = StateWithIndexes(other.Document().State());
  for (std::size_t i = 0; i < reread.Rows.size(); ++i) reread.Rows[i].Id = saved.Rows[i].Id;
  EXPECT_EQ(reread, saved);
  EXPECT_FALSE(other.Document().CanUndo());
  // Through the control panel's Open Session: a window of its own, the page
  // untouched.
  const std::size_t steps = Control_Panel->History().Steps().size();
  EXPECT_FALSE(HistoryControlsOf(*Control_Panel).OpenSessionFile(file));
  ASSERT_EQ(GraphWindows().size(), 3u);
  EXPECT_EQ(GraphWindows().back()->FileName(), file);
  EXPECT_EQ(Control_Panel->History().Steps().size(), steps);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(GraphWindowFixture, ImagesAreThePictureAtTheWindowsSizeOrTheOneAskedFor) {
  QTemporaryDir dir;
  Type(0, QStringLiteral("y = sin x"));
  QImage shown = window->Plot->Picture().convertToFormat(QImage::Format_RGB32);
  shown.setDevicePixelRatio(1);
  // A PNG of the window's pixels.
  const QString png = dir.filePath(QStringLiteral("shown.png"));
  dialogs.saveReplies.push_back(png.toStdString());
  window->SaveImage->trigger();
  EXPECT_TRUE(QImage(png).convertToFormat(QImage::Format_RGB32) == shown);
  window->CopyImage->trigger();
  EXPECT_TRUE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) == shown);
  // At a size asked for: the same scene drawn afresh at that size.
  const QString sized = dir.filePath(QStringLiteral("sized.png"));
  dialogs.sizeReplies.push_back(std::pair{300, 200});
  dialogs.saveReplies.push_back(sized.toStdString());
  window->SaveImageAtSize->trigger();
  TSamplingWatch watch;
  const QImage fresh = GraphImage(window->Meaning().Scene, {300, 200, 1}, watch);
  EXPECT_TRUE(QImage(sized).convertToFormat(QImage::Format_RGB32) ==
              fresh.convertToFormat(QImage::Format_RGB32));
  // Cancelled at the size: nothing written.
  const QString never = dir.filePath(QStringLiteral("never.png"));
  dialogs.saveReplies.push_back(never.toStdString());
  window->SaveImageAtSize->trigger();
  EXPECT_FALSE(QFile::exists(never));
  dialogs.saveReplies.clear();
  // An SVG with the legend's text.
  const QString svg = dir.filePath(QStringLiteral("shown.svg"));
  dialogs.saveReplies.push_back(svg.toStdString());
  window->SaveImage->trigger();
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("sin x"));
  // Printed: a page of the same picture.
  const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
  dialogs.printReplies.push_back(printed.toStdString());
  window->Print->trigger();
  QFile pdf(printed);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(GraphWindowFixture, AnEarlierRunsGraphIsOfferedAndRestoredInAWindowOfItsOwn) {
  QTemporaryDir dir;
  const std::string first = dir.filePath(QStringLiteral("graph.graph2d")).toStdString();
  window->SetAutosaveFile(first);
  ASSERT_FALSE(window->AutosaveFile().empty());
  Type(0, QStringLiteral("y = x^2 - 1"));
  const auto kept = ReadSessionFile(window->AutosaveFile());
  ASSERT_TRUE(std::holds_alternative<TSession>(kept));
  ASSERT_TRUE(std::get<TSession>(kept).Graph.has_value());
  EXPECT_EQ(std::get<TSession>(kept).Graph->State.Rows[0].Text, "y = x^2 - 1");
  // The run ends without a file holding the work: its autosave stays.
  window->close();
  QCoreApplication::processEvents();
  ASSERT_TRUE(GraphWindows().empty());
  SetGraphAutosaves(first);
  TGraphWindow* next = OpenGraphWindow();
  SetGraphAutosaves({});
  ASSERT_EQ(next->Offered().size(), 1u);
  EXPECT_TRUE(next->Restore->isVisible());
  EXPECT_NE(next->AutosaveFile(), next->Offered()[0].File);
  next->Restore->trigger();
  EXPECT_EQ(next->Document().Rows()[0].Text, "y = x^2 - 1");
  EXPECT_TRUE(next->Offered().empty());
  EXPECT_FALSE(next->Restore->isVisible());
  // Kept in the new window's own autosave now.
  const auto again = ReadSessionFile(next->AutosaveFile());
  ASSERT_TRUE(std::holds_alternative<TSession>(again));
  EXPECT_EQ(std::get<TSession>(again).Graph->State.Rows[0].Text, "y = x^2 - 1");
}

TEST_F(GraphWindowFixture, PreferencesAreKeptAndAskOnExitFollowsThem) {
  EXPECT_FALSE(window->AskOnExit);
  dialogs.switchesReplies.push_back(std::vector<bool>{true, true});
  window->PreferencesAction->trigger();
  ASSERT_EQ(dialogs.switchesOffered.size(), 1u);
  EXPECT_FALSE(dialogs.switchesOffered[0][0].second);
  EXPECT_TRUE(Preferences().Switch(kStartWithGraph, false));
  EXPECT_TRUE(Preferences().Switch(kAskOnExit, false));
  EXPECT_TRUE(window->AskOnExit);
  EXPECT_TRUE(HistoryControlsOf(*Control_Panel).AskOnExit);
  // Asked now before work that no file holds is closed; Cancel keeps it.
  Type(0, QStringLiteral("y = x"));
  dialogs.unsavedReplies.push_back(TUnsavedAnswer::Cancel);
  EXPECT_FALSE(window->close());
  EXPECT_EQ(dialogs.unsavedAsked.size(), 1u);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(GraphWindowFixture, ClosingThePlotWindowAsksThePageFirstThenTheWorkspace) {
  ApplyAskOnExit(true);
  Control_Panel->DrawButton->click();
  Type(0, QStringLiteral("y = x"));
  // The page's work is let go, the workspace's kept by Cancel: the program
  // goes on, the workspace window open.
  dialogs.unsavedReplies = {TUnsavedAnswer::Discard, TUnsavedAnswer::Cancel};
  EXPECT_FALSE(Draw2D->close());
  ASSERT_EQ(dialogs.unsavedAsked.size(), 2u);
  EXPECT_NE(dialogs.unsavedAsked[0].find("history"), std::string::npos);
  EXPECT_NE(dialogs.unsavedAsked[1].find("graph"), std::string::npos);
  EXPECT_EQ(GraphWindows().size(), 1u);
  EXPECT_FALSE(app.Terminated());
  // Both let go: the workspace window closes and the program ends.
  dialogs.unsavedReplies = {TUnsavedAnswer::Discard, TUnsavedAnswer::Discard};
  Control_Panel->ExitButton->click();
  EXPECT_TRUE(GraphWindows().empty());
  EXPECT_TRUE(app.Terminated());
  ApplyAskOnExit(false);
}

TEST_F(GraphWindowFixture, StartingWithTheWorkspaceShowsItAloneWithItsFile) {
  QTemporaryDir dir;
  const std::string file = dir.filePath(QStringLiteral("start.graph2d")).toStdString();
  Type(0, QStringLiteral("y = cos x"));
  ASSERT_TRUE(window->SaveFile(file));
  CloseGraphWindows();
  StartWithGraph(file);
  ASSERT_EQ(GraphWindows().size(), 1u);
  EXPECT_FALSE(Draw2D->isVisible());
  EXPECT_FALSE(Control_Panel->isVisible());
  EXPECT_EQ(GraphWindows().front()->Document().Rows()[0].Text, "y = cos x");
}

}  // namespace
