// main() of the page's tests: a QGuiApplication on the offscreen platform,
// for the fonts of the axes' labels, and no widget.
#include <gtest/gtest.h>
#include <QGuiApplication>

#include <cstdlib>

#include "SkipStatus.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  QGuiApplication qt(argc, argv);
  return RunAllTestsTellingSkips();
}
