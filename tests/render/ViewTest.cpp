// A view change against graph2d-render: the wheel, a drag and a Ctrl+drag
// set the edit boxes, and the plane they leave is the picture that
// graph2d-render makes from those texts.
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include "History.h"
#include "HistoryControls.h"
#include "HistoryEdits.h"
#include "ProcessRun.h"
#include "ViewFixture.h"

namespace {

class ViewRenderTest : public ViewFixture {
 protected:
  // graph2d-render's picture for the arguments.
  static QImage RenderedWith(QStringList arguments) {
    QTemporaryDir folder;
    if (!folder.isValid()) return {};
    const QString png = folder.filePath(QStringLiteral("view.png"));
    arguments << QStringLiteral("--output") << png;
    if (RunProcess(QStringLiteral(GRAPH2D_RENDER_PATH), arguments).exitCode < 0) return {};
    return QImage(png).convertToFormat(QImage::Format_RGB888);
  }
  // graph2d-render's picture of a Draw of `expression` with the texts.
  static QImage Rendered(const std::string& expression, const TTexts& texts) {
    QStringList arguments = {"--expr", QString::fromStdString(expression)};
    const char* options[] = {"--x-from", "--x-to", "--y-from", "--y-to"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      arguments << QStringLiteral("%1=%2").arg(options[i], QString::fromStdString(texts[i]));
    }
    return RenderedWith(arguments);
  }
};

TEST_F(ViewRenderTest, GesturesGiveThePictureOfTheNewTexts) {
  const struct {
    const char* name;
    std::function<void()> gesture;
    TTexts texts;
  } cases[] = {
      // The world point under the pointer, (2, 4), stays where it is.
      {"a wheel notch in at (375, 125)",
       [] { Wheel(QPointF(375.5, 125.5), 120); },
       {"-1", "3", "-2", "6"}},
      {"a wheel notch out at the centre",
       [] { Wheel(QPointF(250.5, 250.5), -120); },
       {"-8", "8", "-16", "16"}},
      // 50 pixels right and up: 0.8 in x, 1.6 in y.
      {"a drag", [] { Drag(QPointF(100, 100), QPointF(150, 50)); }, {"-4.8", "3.2", "-9.6", "6.4"}},
      {"a Ctrl+drag from (375, 250) to (125, 125)",
       [] { Drag(QPointF(375, 250), QPointF(125, 125), Qt::ControlModifier); },
       {"-2", "2", "0", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw({.expression = "sin(3*x)+x/4"});
    c.gesture();
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(Plane(), Rendered("sin(3*x)+x/4", c.texts));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(dialogs.faults.empty());
  }
}

// After a zoom the view stays in force until Home: whatever the history
// does next replays the page at the view's ranges, which the boxes show, and
// the plane is graph2d-render's picture of the page's shown Draws with the
// boxes' texts. Home gives every Draw its own ranges back.
TEST_F(ViewRenderTest, AViewStaysUntilHomeWhateverTheHistoryDoes) {
  constexpr TColor kPurple = RGBColor(160, 0, 160);
  // Two Draws at different ranges, so that one set of ranges for all of
  // them is not the picture as it was made.
  const auto drawPage = [] {
    Control_Panel->ClearButton->click();
    Draw({.expression = "sin(x)"});
    Draw({.expression = "x*x/8-2", .ranges = {"-6", "6", "-3", "3"}});
  };
  QTemporaryDir folder;
  const std::string saved = folder.filePath(QStringLiteral("page.graph2d")).toStdString();
  drawPage();
  const QImage asMade = Plane();
  ASSERT_TRUE(HistoryControlsOf(*Control_Panel).SaveSessionFile(saved));

  TControl_Panel& panel = *Control_Panel;
  const auto step = [&panel](std::size_t n) { return panel.History().Page().at(n).Step; };
  const struct {
    const char* name;
    std::function<void()> then;
  } cases[] = {
      {"Undo", [&] { UndoStep(panel.Page()); }},
      {"Undo, Redo",
       [&] {
         UndoStep(panel.Page());
         RedoStep(panel.Page());
       }},
      {"hide", [&] { SetCurveShown(panel.Page(), step(1), false); }},
      {"recolour", [&] { RecolorCurve(panel.Page(), step(0), kPurple); }},
      {"delete", [&] { DeleteCurve(panel.Page(), step(0)); }},
      {"delete, Undo",
       [&] {
         DeleteCurve(panel.Page(), step(0));
         UndoStep(panel.Page());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drawPage();
    ASSERT_TRUE(View().ZoomCentre(-1));
    c.then();
    // The page's shown Draws, each in its colour, at the boxes' ranges.
    QStringList arguments;
    const char* options[] = {"--x-from", "--x-to", "--y-from", "--y-to"};
    const TTexts texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      arguments << QStringLiteral("%1=%2").arg(options[i], QString::fromStdString(texts[i]));
    }
    for (const TPageEntry& entry : panel.History().Page()) {
      if (!entry.Shown) continue;
      arguments << "--color"
                << QStringLiteral("%1,%2,%3")
                       .arg(RedOf(entry.Color))
                       .arg(GreenOf(entry.Color))
                       .arg(BlueOf(entry.Color))
                << "--expr"
                << QString::fromStdString(panel.History().Steps()[entry.Step].Settings.Expression);
    }
    EXPECT_EQ(Plane(), RenderedWith(arguments)) << "the boxes and the plane agree";

    ASSERT_TRUE(View().Home());
    if (std::string(c.name) == "Undo, Redo" || std::string(c.name) == "delete, Undo") {
      EXPECT_EQ(Plane(), asMade) << "Home gives each Draw its own ranges back";
    }
  }

  // Opening a session ends the view: its page is shown as it was made.
  drawPage();
  ASSERT_TRUE(View().ZoomCentre(-1));
  ASSERT_TRUE(HistoryControlsOf(panel).OpenSessionFile(saved));
  EXPECT_EQ(Plane(), asMade);
  UndoStep(panel.Page());
  RedoStep(panel.Page());
  EXPECT_EQ(Plane(), asMade) << "no view in force after opening";
  EXPECT_EQ(Plane(), RenderedWith({"--session", QString::fromStdString(saved)}));
}

}  // namespace
