// Start-up, Clear, Curve Color, Exit and closing the windows.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "AppFixture.h"

namespace {

TEST_F(AppFixture, PlotWindowAtStart) {
  EXPECT_EQ(app.MainForm(), Draw2D) << "the plot window completes its creation first";
  EXPECT_EQ(Draw2D->Caption(), "Function y=f(x)");
  EXPECT_EQ(Draw2D->Left(), 400);
  EXPECT_EQ(Draw2D->Top(), 40);
  EXPECT_TRUE(Draw2D->isVisible());
  EXPECT_EQ(Draw2D->width(), 500);
  EXPECT_EQ(Draw2D->height(), 500);
  EXPECT_EQ(Draw2D->Image1->Bitmap().Width(), 500);
  EXPECT_EQ(Draw2D->Image1->Bitmap().Height(), 500);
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
  EXPECT_EQ(panel.ComboBoxF->Text(), "sin(x)");
  ASSERT_EQ(panel.ComboBoxF->count(), 3);
  EXPECT_EQ(panel.ComboBoxF->itemText(1).toStdString(),
            "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))");
  EXPECT_EQ(panel.ComboBoxF->itemText(2).toStdString(),
            "((x*x+abs(x)-6)/(x*x+abs(x)+2)+sqrt(16-x*x))");
  EXPECT_EQ(panel.EditX1->Text(), "-4");
  EXPECT_EQ(panel.EditX2->Text(), "4");
  EXPECT_EQ(panel.EditY1->Text(), "-8");
  EXPECT_EQ(panel.EditY2->Text(), "8");
  EXPECT_EQ(panel.EditSeg->Text(), "800");
  EXPECT_TRUE(panel.CheckBox1->Checked());
  EXPECT_EQ(panel.SegmentCount, 0);
  EXPECT_TRUE(SwatchIs(RGBColor(0, 0, 200)));

  // Every control at its stored place, in client coordinates.
  const struct {
    QWidget* control;
    int left, top, width, height;
  } layout[] = {
      {panel.Button1, 7, 7, 65, 26},        {panel.Button2, 189, 7, 59, 26},
      {panel.StaticText5, 33, 85, 39, 20},  {panel.EditX1, 33, 111, 39, 21},
      {panel.EditX2, 85, 111, 39, 21},      {panel.EditY1, 156, 110, 40, 21},
      {panel.EditY2, 208, 110, 40, 21},     {panel.StaticText2, 20, 111, 10, 20},
      {panel.StaticText7, 143, 110, 11, 20}, {panel.CheckBox1, 33, 224, 112, 20},
      {panel.StaticText1, 13, 52, 28, 20},  {panel.EditSeg, 208, 143, 40, 21},
      {panel.StaticText3, 52, 143, 130, 20}, {panel.Button3, 88, 8, 75, 25},
      {panel.Button4, 32, 176, 89, 25},     {panel.ComboBoxF, 44, 44, 189, 24},
      {panel.ColorIndicator, 128, 176, 97, 25},
  };
  for (const auto& item : layout) {
    EXPECT_EQ(item.control->geometry(), QRect(item.left, item.top, item.width, item.height))
        << item.control->metaObject()->className();
    EXPECT_TRUE(panel.rect().contains(item.control->geometry()));
  }
  EXPECT_EQ(panel.Button1->font().pixelSize(), 10);
  EXPECT_EQ(panel.ComboBoxF->font().pixelSize(), 15);
  // Captions fit their stored widths whatever face the system falls back to.
  for (QLabel* text : {static_cast<QLabel*>(panel.StaticText1), static_cast<QLabel*>(panel.StaticText3)}) {
    EXPECT_LE(QFontMetrics(text->font()).horizontalAdvance(text->text()), text->width());
  }
  EXPECT_EQ(panel.StaticText3->text().toStdString(), "Number of Segments");

  // Tab visits the controls that take the focus in their stored order.
  const std::vector<QWidget*> order = {panel.Button1, panel.Button2,   panel.EditX1,
                                       panel.EditX2,  panel.EditY1,    panel.EditY2,
                                       panel.CheckBox1, panel.EditSeg, panel.Button3,
                                       panel.Button4, panel.ComboBoxF};
  // The chain also holds inner widgets (the combo box's line edit): keep
  // only the panel's own controls, in the order the chain visits them.
  std::vector<QWidget*> visited;
  QWidget* widget = panel.Button1;
  do {
    if (std::find(order.begin(), order.end(), widget) != order.end()) visited.push_back(widget);
    widget = widget->nextInFocusChain();
  } while (widget != panel.Button1 && visited.size() < order.size());
  EXPECT_EQ(visited, order);
  EXPECT_EQ(panel.StaticText5->focusPolicy(), Qt::NoFocus);
}

TEST_F(AppFixture, ClearWhitensThePlaneAndKeepsTheSettings) {
  Draw2D->FillPlane(1, 2, 3);
  Control_Panel->EditX1->SetText("-2");
  Control_Panel->Button3->click();
  EXPECT_EQ(InkCount(), 0);
  EXPECT_EQ(Control_Panel->EditX1->Text(), "-2");
  EXPECT_EQ(Draw2D->CurveBlue, 200);
}

TEST_F(AppFixture, CurveColorConfirmAndCancel) {
  // The dialog opens on the curve colour, so a first Cancel leaves the
  // swatch showing the colour the next curve gets.
  dialogs.colorReplies = {std::nullopt, TColor{255}, std::nullopt, TColor{8421504}};
  Control_Panel->Button4->click();
  EXPECT_EQ(dialogs.colorsOffered.back(), RGBColor(0, 0, 200));
  EXPECT_TRUE(SwatchIs(RGBColor(0, 0, 200)));
  EXPECT_EQ(Draw2D->CurveBlue, 200);

  Control_Panel->Button4->click();  // pure red, OK
  EXPECT_EQ(Draw2D->CurveRed, 255);
  EXPECT_EQ(Draw2D->CurveGreen, 0);
  EXPECT_EQ(Draw2D->CurveBlue, 0);
  EXPECT_TRUE(SwatchIs(RGBColor(255, 0, 0)));

  Control_Panel->Button4->click();  // Cancel after a confirmation: nothing changes
  EXPECT_EQ(dialogs.colorsOffered.back(), 255u);
  EXPECT_TRUE(SwatchIs(RGBColor(255, 0, 0)));
  EXPECT_EQ(Draw2D->CurveRed, 255);

  Control_Panel->ColorChange();  // 128, 128, 128
  EXPECT_EQ(Draw2D->CurveRed, 128);
  EXPECT_EQ(Draw2D->CurveGreen, 128);
  EXPECT_EQ(Draw2D->CurveBlue, 128);
  EXPECT_TRUE(SwatchIs(RGBColor(128, 128, 128)));
}

TEST_F(AppFixture, ClickingTheSwatchOpensTheColourDialog) {
  dialogs.colorReplies = {TColor{0x00FF00}};
  QTest::mouseClick(Control_Panel->ColorIndicator, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(dialogs.colorsOffered.size(), 1u);
  EXPECT_EQ(Draw2D->CurveGreen, 255);
  EXPECT_TRUE(SwatchIs(RGBColor(0, 255, 0)));
}

TEST_F(AppFixture, ClosingTheControlPanelOnlyHidesIt) {
  Control_Panel->close();
  EXPECT_FALSE(Control_Panel->isVisible());
  EXPECT_FALSE(app.Terminated());
  EXPECT_TRUE(Draw2D->isVisible());
}

TEST_F(AppFixture, ClosingThePlotWindowEndsTheLoop) {
  QTimer::singleShot(0, Draw2D, [] { Draw2D->close(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // safety net
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(app.Terminated());
}

TEST_F(AppFixture, ExitHidesThePlotWindowAndEndsTheProgram) {
  QTimer::singleShot(0, Control_Panel, [] { Control_Panel->Button2->click(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // safety net
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(Draw2D->isVisible());
}

}  // namespace
