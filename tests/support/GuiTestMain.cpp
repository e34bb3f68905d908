// main() of the GUI test programs: one QApplication for the whole program
// (Qt allows only one), on the offscreen platform unless told otherwise, and
// the application object that owns the forms.
#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

#include "Application.h"
#include "SkipStatus.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::unsetenv("QT_QPA_PLATFORMTHEME");
  testing::InitGoogleTest(&argc, argv);
  QApplication qt(argc, argv);
  TApplication application("graph2d");
  return RunAllTestsTellingSkips();
}
