#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "NumberText.h"
#include "Numeric.h"

namespace {

// Each text must be the shortest one that ParseReal reads back to the same
// double, with a point, under a Czech process locale too.
TEST(ShortestText, ReadsBackToTheSameDoubleWithAPoint) {
  const char* set = std::setlocale(LC_ALL, "cs_CZ.UTF-8");
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-4.0, "-4"},
      {0.1, "0.1"},
      {2.5, "2.5"},
      {3.999999999999918, "3.999999999999918"},
      {-4.099151573733195e-14, "-4.099151573733195e-14"},
      {1e300, "1e+300"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) {
    const std::string text = ShortestText(c.value);
    EXPECT_EQ(text, c.text);
    int pos = -1;
    EXPECT_EQ(StoreReal(ParseReal(text, pos)), c.value) << text;
    EXPECT_EQ(pos, 0) << text;
  }
  EXPECT_EQ(ShortestText(-0.0), "-0");
  std::setlocale(LC_ALL, "C");
  if (set == nullptr) GTEST_SKIP() << "cs_CZ.UTF-8 is not installed; checked in C only";
}

}  // namespace
