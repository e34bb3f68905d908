// main() of the test programs without a GUI.
#include <gtest/gtest.h>

#include "SkipStatus.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RunAllTestsTellingSkips();
}
