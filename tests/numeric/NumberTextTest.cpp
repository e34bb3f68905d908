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

// The numbers of a table of values: 17 significant digits, as %.17g would
// write them in the C locale, under a Czech locale too.
TEST(SampleText, SeventeenSignificantDigitsWithAPoint) {
  const char* set = std::setlocale(LC_ALL, "cs_CZ.UTF-8");
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {-4.0, "-4"},
      {0.01, "0.01"},
      {0.1, "0.10000000000000001"},
      {3.999999999999918, "3.9999999999999178"},
      {-4.099151573733195e-14, "-4.0991515737331952e-14"},
      {1e300, "1.0000000000000001e+300"},
      {-0.0, "-0"},
  };
  for (const Case& c : cases) EXPECT_EQ(SampleText(c.value), c.text) << c.text;
  std::setlocale(LC_ALL, "C");
  if (set == nullptr) GTEST_SKIP() << "cs_CZ.UTF-8 is not installed; checked in C only";
}

// A pixel's step decides the digits: the decimal place of its leading digit.
TEST(TextToResolution, DigitsFollowTheStep) {
  const char* set = std::setlocale(LC_ALL, "cs_CZ.UTF-8");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    double step;
    const char* text;
  };
  const Case cases[] = {
      {0.208, 0.016, "0.21"},  // the default window's x step, 8/500
      {3.0, 0.016, "3.00"},    // zeros kept: neighbours line up
      {-1.4, 0.032, "-1.40"},  // the default y step, 16/500
      {0.5, 0.1, "0.5"},       // a step that is itself a power of ten
      {0.123456, 0.001, "0.123"},
      {0.1239, 0.00099, "0.1239"},              // just below a power of ten: one place more
      {12345.6, 20, "12346"},                   // coarser than 1: whole numbers
      {-4.099151573733195e-14, 0.016, "0.00"},  // rounds to zero: no sign
      {-0.004, 0.016, "0.00"},
      {1.23456e20, 1e16, "1.2346e+20"},  // large: exponent form
      {-1.234e-17, 1e-18, "-1.2e-17"},   // fine step: exponent form
      {2.5, 0, "2.5"},                   // no step: shortest text
      {2.5, -0.1, "2.5"},
      {2.5, inf, "2.5"},
      {inf, 0.1, "inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToResolution(c.value, c.step), c.text) << c.value << " step " << c.step;
  }
  std::setlocale(LC_ALL, "C");
  if (set == nullptr) GTEST_SKIP() << "cs_CZ.UTF-8 is not installed; checked in C only";
}

}  // namespace
