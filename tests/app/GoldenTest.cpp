// The three prepared expressions on the default window, without axes, pixel
// for pixel against pictures checked by eye once and kept with the tests.
// GRAPH2D_UPDATE_GOLDEN=1 writes the pictures anew instead of comparing.
#include <QImage>
#include <QString>

#include <cstdlib>

#include "AppFixture.h"

namespace {

class GoldenFixture : public AppFixture, public testing::WithParamInterface<int> {};

TEST_P(GoldenFixture, PreparedExpressionMatchesItsPicture) {
  const int item = GetParam();
  Control_Panel->ExpressionBox->setCurrentIndex(item);
  Control_Panel->ShowAxesBox->SetChecked(false);
  Control_Panel->DrawButton->click();
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();
  ASSERT_TRUE(dialogs.faults.empty()) << dialogs.faults.front();

  const QImage& plane = Draw2D->Picture->Bitmap().Image();
  const QString path = QStringLiteral(GRAPH2D_GOLDEN_DIR "/prepared-%1.png").arg(item + 1);
  if (std::getenv("GRAPH2D_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(plane.save(path, "PNG"));
    GTEST_SKIP() << "wrote " << path.toStdString();
  }
  QImage expected(path);
  ASSERT_FALSE(expected.isNull()) << "missing " << path.toStdString();
  expected = expected.convertToFormat(QImage::Format_BGR888);
  ASSERT_EQ(expected.size(), plane.size());
  int differing = 0;
  for (int r = 0; r < plane.height(); ++r)
    for (int c = 0; c < plane.width(); ++c)
      if (expected.pixel(c, r) != plane.pixel(c, r)) {
        if (++differing <= 5) ADD_FAILURE() << "pixel " << c << "," << r << " differs";
      }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(ThreeItems, GoldenFixture, testing::Values(0, 1, 2));

}  // namespace
