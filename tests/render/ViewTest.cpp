// A view change against graph2d-render: the wheel, a drag and a Ctrl+drag
// set the edit boxes, and the plane they leave is the picture that
// graph2d-render makes from those texts.
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include "ProcessRun.h"
#include "ViewFixture.h"

namespace {

class ViewRenderTest : public ViewFixture {
 protected:
  // graph2d-render's picture of a Draw of `expression` with the texts.
  static QImage Rendered(const std::string& expression, const TTexts& texts) {
    QTemporaryDir folder;
    if (!folder.isValid()) return {};
    const QString png = folder.filePath(QStringLiteral("view.png"));
    QStringList arguments = {"--expr", QString::fromStdString(expression)};
    const char* options[] = {"--x-from", "--x-to", "--y-from", "--y-to"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      arguments << QStringLiteral("%1=%2").arg(options[i], QString::fromStdString(texts[i]));
    }
    arguments << QStringLiteral("--output") << png;
    if (RunProcess(QStringLiteral(GRAPH2D_RENDER_PATH), arguments).exitCode < 0) return {};
    return QImage(png).convertToFormat(QImage::Format_RGB888);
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

}  // namespace
