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

// A view's bound: the fewest significant digits within the tolerance (a
// sixteenth of a pixel), the nearest of those, and never out of reach.
TEST(ShortText, FewestDigitsWithinTheTolerance) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A sixteenth of a pixel of 500 for a range 8, 2e20 and 1e-12 wide.
  const double ordinary = 8.0 / 500 / 16;
  const double far = 2e20 / 500 / 16;
  const double tiny = 1e-12 / 500 / 16;
  struct Case {
    double exact;
    double tolerance;
    const char* text;
  };
  const Case cases[] = {
      {-3.0319999999999996, ordinary, "-3.032"},
      {4.000000000000001, ordinary, "4"},
      {-7.99999999999, ordinary, "-8"},
      {99.97, 0.05, "100"},  // rounding up into the next decade
      {1.24, 0.07, "1.2"},   // 1.2 and 1.3 both within: the nearer
      {1.26, 0.07, "1.3"},
      {-0.0004, ordinary, "0"},  // zero within reach: no digits, no sign
      {1e-17, ordinary, "0"},
      {12345.678, ordinary, "12345.678"},
      {1.2345678e20, far, "1.2346e+20"},
      {-8.333333333333333e19, far, "-8.333e+19"},
      {1.0000000000003333, tiny, "1.0000000000003333"},  // all 17 digits
      {-1.0000000000003333, tiny, "-1.0000000000003333"},
      {3.3333333333333334e-13, tiny, "3.333e-13"},
      {0.3, 0, "0.3"},  // no tolerance: the shortest text of the value itself
      {0.1 + 0.2, 0, "0.30000000000000004"},
      {2.5, -1, "2.5"},
      {2.5, nan, "2.5"},
      {inf, 1, "inf"},
  };
  for (const Case& c : cases) {
    const std::string text = ShortText(c.exact, c.tolerance);
    EXPECT_EQ(text, c.text) << c.exact << " within " << c.tolerance;
    if (!std::isfinite(c.exact) || !(c.tolerance >= 0)) continue;
    int errorPos = 0;
    const Extended read = ParseReal(text, errorPos);
    EXPECT_EQ(errorPos, 0) << text;
    EXPECT_LE(std::fabs(read - static_cast<Extended>(c.exact)), static_cast<Extended>(c.tolerance))
        << text;
  }
}

}  // namespace
