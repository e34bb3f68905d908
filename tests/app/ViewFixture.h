#pragma once
// Both forms with a Draw made from given texts, and the mouse and wheel as
// the plot window's image receives them.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <array>
#include <string>

#include "AppFixture.h"
#include "PlaneExport.h"
#include "PlotView.h"

class ViewFixture : public AppFixture {
 protected:
  using TTexts = std::array<std::string, 4>;  // x from, x to, y from, y to

  struct TSettings {
    std::string expression = "sin(x)";
    TTexts ranges{"-4", "4", "-8", "8"};
    std::string segments = "800";
    bool axes = true;
  };

  /// Types the settings into the panel and presses Draw.
  static void Draw(const TSettings& s) {
    TControl_Panel& panel = *Control_Panel;
    panel.ExpressionBox->SetText(s.expression);
    SetTexts(s.ranges);
    panel.SegmentsEdit->SetText(s.segments);
    panel.ShowAxesBox->SetChecked(s.axes);
    panel.DrawButton->click();
  }
  static void SetTexts(const TTexts& texts) {
    TControl_Panel& panel = *Control_Panel;
    panel.XFromEdit->SetText(texts[0]);
    panel.XToEdit->SetText(texts[1]);
    panel.YFromEdit->SetText(texts[2]);
    panel.YToEdit->SetText(texts[3]);
  }
  static TTexts Texts() {
    const TControl_Panel& panel = *Control_Panel;
    return {panel.XFromEdit->Text(), panel.XToEdit->Text(), panel.YFromEdit->Text(),
            panel.YToEdit->Text()};
  }
  static QImage Plane() { return PlaneImage(*Draw2D); }
  static TPlotView& View() { return *PlotViewOf(*Draw2D); }

  static void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers = {}) {
    QWidget* image = Draw2D->Picture;
    QMouseEvent event(type, at, image->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(image, &event);
  }
  static void Hover(QPointF at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
  /// A left-button drag from one point to another, through a point between.
  static void Drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {}) {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
  }
  /// A wheel turn of delta eighths of a degree (120 a notch) at a point.
  static void Wheel(QPointF at, int delta) {
    QWidget* image = Draw2D->Picture;
    QWheelEvent event(at, image->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(image, &event);
  }
};
