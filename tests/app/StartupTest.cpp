// Start-up, Clear, Curve Color, Exit and closing the windows.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "AppFixture.h"

namespace {

// Checks the two windows as the fixture hands them over: first their start-up places, texts and
// colours, then what Clear, Curve Color, closing a window and Exit change. The tests reach the
// windows through Draw2D and Control_Panel and put the colour dialog's answers into
// dialogs.colorReplies beforehand, to be used up in order. The last two tests run the event loop
// with app.Run(), so the action that ends it has to be queued before that call.
TEST_F(AppFixture, PlotWindowAtStart) {
  EXPECT_EQ(app.MainForm(), Draw2D) << "the plot window completes its creation first";
  EXPECT_EQ(Draw2D->Caption(), "Function y=f(x)");
  EXPECT_EQ(Draw2D->Left(), 400);
  EXPECT_EQ(Draw2D->Top(), 40);
  EXPECT_TRUE(Draw2D->isVisible());
  // The client area is the plane with the menu bar above it.
  const int bar = Draw2D->MenuBar->height();
  // The bar's height depends on the system's font and style, so it is measured. At 0 the sums
  // below would hold even without a visible menu.
  EXPECT_GT(bar, 0);
  EXPECT_EQ(Draw2D->MenuBar->geometry(), QRect(0, 0, 500, bar));
  EXPECT_EQ(Draw2D->width(), 500);
  // The bar adds to the height and takes no rows from the plane: a bar of 22 gives a height of 522
  // and a picture starting at y = 22.
  EXPECT_EQ(Draw2D->height(), 500 + bar);
  EXPECT_EQ(Draw2D->Picture->mapTo(Draw2D, QPoint(0, 0)), QPoint(0, bar));
  EXPECT_EQ(Draw2D->Picture->size(), QSize(500, 500));
  EXPECT_EQ(Draw2D->PlanePanel->size(), QSize(500, 500));
  // The bitmap has a size of its own, so the widget's 500 by 500 does not prove it.
  EXPECT_EQ(Draw2D->Picture->Bitmap().Width(), 500);
  EXPECT_EQ(Draw2D->Picture->Bitmap().Height(), 500);
  EXPECT_EQ(InkCount(), 0) << "the plane starts white";
  EXPECT_EQ(Draw2D->CurveRed, 0);
  EXPECT_EQ(Draw2D->CurveGreen, 0);
  EXPECT_EQ(Draw2D->CurveBlue, 200);
  EXPECT_TRUE(Draw2D->ErrorText.empty());
  EXPECT_EQ(Draw2D->VarY, 0.0);
}

TEST_F(AppFixture, ControlPanelAtStart) {
  TControl_Panel& panel = *Control_Panel;
  EXPECT_EQ(panel.Caption(), "y=f(x) control panel");
  EXPECT_EQ(panel.Left(), 172);
  EXPECT_EQ(panel.Top(), 107);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.ExpressionBox->Text(), "sin(x)");
  // Stops the test on a wrong count, since itemText gives only an empty text for an index that
  // does not exist.
  ASSERT_EQ(panel.ExpressionBox->count(), 3);
  EXPECT_EQ(panel.ExpressionBox->itemText(1).toStdString(),
            "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))");
  EXPECT_EQ(panel.ExpressionBox->itemText(2).toStdString(),
            "((x*x+abs(x)-6)/(x*x+abs(x)+2)+sqrt(16-x*x))");
  EXPECT_EQ(panel.XFromEdit->Text(), "-4");
  EXPECT_EQ(panel.XToEdit->Text(), "4");
  EXPECT_EQ(panel.YFromEdit->Text(), "-8");
  EXPECT_EQ(panel.YToEdit->Text(), "8");
  EXPECT_EQ(panel.SegmentsEdit->Text(), "800");
  EXPECT_TRUE(panel.ShowAxesBox->Checked());
  // The box already reads 800, but its text is not taken over into the count at start-up.
  EXPECT_EQ(panel.SegmentCount, 0);
  EXPECT_TRUE(SwatchIs(RGBColor(0, 0, 200)));

  // Every control at its stored place, in client coordinates.
  const struct {
    QWidget* control;
    int left, top, width, height;
  } layout[] = {
      {panel.DrawButton, 7, 7, 65, 26},          {panel.ExitButton, 189, 7, 59, 26},
      {panel.ScaleLabel, 33, 85, 39, 20},        {panel.XFromEdit, 33, 111, 39, 21},
      {panel.XToEdit, 85, 111, 39, 21},          {panel.YFromEdit, 156, 110, 40, 21},
      {panel.YToEdit, 208, 110, 40, 21},         {panel.XLabel, 20, 111, 10, 20},
      {panel.YLabel, 143, 110, 11, 20},          {panel.ShowAxesBox, 33, 224, 112, 20},
      {panel.ExpressionLabel, 13, 52, 28, 20},   {panel.SegmentsEdit, 208, 143, 40, 21},
      {panel.SegmentsLabel, 52, 143, 130, 20},   {panel.ClearButton, 88, 8, 75, 25},
      {panel.CurveColorButton, 32, 176, 89, 25}, {panel.ExpressionBox, 44, 44, 189, 24},
      {panel.ColorIndicator, 128, 176, 97, 25},
  };
  for (const auto& item : layout) {
    // geometry() is relative to the parent widget, so the stored numbers match only while the
    // controls sit directly on the panel.
    EXPECT_EQ(item.control->geometry(), QRect(item.left, item.top, item.width, item.height))
        << item.control->metaObject()->className();
    EXPECT_TRUE(panel.rect().contains(item.control->geometry()));
  }
  // pixelSize() gives -1 for a font set in points, so this also requires a size set in pixels.
  EXPECT_EQ(panel.DrawButton->font().pixelSize(), 10);
  EXPECT_EQ(panel.ExpressionBox->font().pixelSize(), 15);
  // Captions fit their stored widths whatever face the system falls back to.
  for (QLabel* text :
       {static_cast<QLabel*>(panel.ExpressionLabel), static_cast<QLabel*>(panel.SegmentsLabel)}) {
    EXPECT_LE(QFontMetrics(text->font()).horizontalAdvance(text->text()), text->width());
  }
  EXPECT_EQ(panel.SegmentsLabel->text().toStdString(), "Number of Segments");

  // Tab visits the controls that take the focus in their stored order.
  const std::vector<QWidget*> order = {
      panel.DrawButton,  panel.ExitButton,       panel.XFromEdit,    panel.XToEdit,
      panel.YFromEdit,   panel.YToEdit,          panel.ShowAxesBox,  panel.SegmentsEdit,
      panel.ClearButton, panel.CurveColorButton, panel.ExpressionBox};
  // The chain also holds inner widgets (the combo box's line edit): keep
  // only the panel's own controls, in the order the chain visits them.
  std::vector<QWidget*> visited;
  // Starting at the first entry of the order lets the two lists be compared without rotating
  // either.
  QWidget* widget = panel.DrawButton;
  // The focus chain is a ring. The body runs before the test because the start is also the
  // stopping point; a control missing from the chain ends the walk after one full circle.
  do {
    if (std::find(order.begin(), order.end(), widget) != order.end()) visited.push_back(widget);
    widget = widget->nextInFocusChain();
  } while (widget != panel.DrawButton && visited.size() < order.size());
  EXPECT_EQ(visited, order);
  EXPECT_EQ(panel.ScaleLabel->focusPolicy(), Qt::NoFocus);
}

TEST_F(AppFixture, ClearWhitensThePlaneAndKeepsTheSettings) {
  // The plane starts without ink, so it is filled first; otherwise a Clear that did nothing would
  // pass.
  Draw2D->FillPlane(1, 2, 3);
  // Differs from the -4 of start-up, so a Clear that restored the defaults would be noticed.
  Control_Panel->XFromEdit->SetText("-2");
  Control_Panel->ClearButton->click();
  EXPECT_EQ(InkCount(), 0);
  EXPECT_EQ(Control_Panel->XFromEdit->Text(), "-2");
  EXPECT_EQ(Draw2D->CurveBlue, 200);
}

TEST_F(AppFixture, CurveColorConfirmAndCancel) {
  // The dialog opens on the curve colour, so a first Cancel leaves the
  // swatch showing the colour the next curve gets.
  dialogs.colorReplies = {std::nullopt, TColor{255}, std::nullopt, TColor{8421504}};
  Control_Panel->CurveColorButton->click();
  EXPECT_EQ(dialogs.colorsOffered.back(), RGBColor(0, 0, 200));
  EXPECT_TRUE(SwatchIs(RGBColor(0, 0, 200)));
  EXPECT_EQ(Draw2D->CurveBlue, 200);

  Control_Panel->CurveColorButton->click();  // pure red, OK
  // Red is the lowest byte of the colour value: 255 splits into red 255, green 0 and blue 0.
  EXPECT_EQ(Draw2D->CurveRed, 255);
  EXPECT_EQ(Draw2D->CurveGreen, 0);
  EXPECT_EQ(Draw2D->CurveBlue, 0);
  EXPECT_TRUE(SwatchIs(RGBColor(255, 0, 0)));

  Control_Panel->CurveColorButton->click();  // Cancel after a confirmation: nothing changes
  EXPECT_EQ(dialogs.colorsOffered.back(), 255u);
  EXPECT_TRUE(SwatchIs(RGBColor(255, 0, 0)));
  EXPECT_EQ(Draw2D->CurveRed, 255);

  // Called directly, without a click, and takes the fourth reply: 8421504 is 0x808080, so each
  // part is 128.
  Control_Panel->ColorChange();  // 128, 128, 128
  EXPECT_EQ(Draw2D->CurveRed, 128);
  EXPECT_EQ(Draw2D->CurveGreen, 128);
  EXPECT_EQ(Draw2D->CurveBlue, 128);
  EXPECT_TRUE(SwatchIs(RGBColor(128, 128, 128)));
}

TEST_F(AppFixture, ClickingTheSwatchOpensTheColourDialog) {
  dialogs.colorReplies = {TColor{0x00FF00}};
  QTest::mouseClick(Control_Panel->ColorIndicator, Qt::LeftButton, {}, QPoint(5, 5));
  // A click is a press and a release; together they must open the dialog once.
  EXPECT_EQ(dialogs.colorsOffered.size(), 1u);
  EXPECT_EQ(Draw2D->CurveGreen, 255);
  EXPECT_TRUE(SwatchIs(RGBColor(0, 255, 0)));
}

TEST_F(AppFixture, ClosingTheControlPanelOnlyHidesIt) {
  // close() delivers its event at once, so the result can be checked without running the loop.
  Control_Panel->close();
  EXPECT_FALSE(Control_Panel->isVisible());
  EXPECT_FALSE(app.Terminated());
  EXPECT_TRUE(Draw2D->isVisible());
}

TEST_F(AppFixture, ClosingThePlotWindowEndsTheLoop) {
  // The timer fires only when the loop handles events, so the window closes inside Run() and not
  // before it.
  QTimer::singleShot(0, Draw2D, [] { Draw2D->close(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // safety net
  // Run() blocks until the loop ends. The 0 tells an end by closing the window from the 99 of the
  // timer.
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(app.Terminated());
}

TEST_F(AppFixture, ExitHidesThePlotWindowAndEndsTheProgram) {
  QTimer::singleShot(0, Control_Panel, [] { Control_Panel->ExitButton->click(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // safety net
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(app.Terminated());
  // The window is still used after the loop has ended, so Exit must hide it and not delete it.
  EXPECT_FALSE(Draw2D->isVisible());
}

}  // namespace
