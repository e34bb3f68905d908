// The rounding test of the fast functions: whether every value within the
// bound of hi + lo rounds to hi. Midpoints lie half an ulp away, a quarter of
// an ulp of the binade above when hi is a power of two and lo points down.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "FastFunctions.h"

namespace {

struct StoresAsCase {
  double hi;
  double lo;
  bool stores;
};

class StoresAs : public testing::TestWithParam<StoresAsCase> {};

TEST_P(StoresAs, DecidesByTheDistanceToTheNearestMidpoint) {
  const StoresAsCase& c = GetParam();
  EXPECT_EQ(fast::StoresAs(c.hi, c.lo), c.stores)
      << "hi " << enginetest::Exact(c.hi) << " lo " << enginetest::Exact(c.lo);
}

// The bound is 2^-59 |hi|: for hi = 1.5, 1.5 * 2^-59 above and below.
INSTANTIATE_TEST_SUITE_P(Cases, StoresAs,
                         testing::Values(StoresAsCase{1.5, 0, true},
                                         StoresAsCase{1.5, 0x1p-60, true},
                                         // The midpoint above 1.5 is 1.5 + 2^-53.
                                         StoresAsCase{1.5, 0x1p-53 - 0x1p-57, true},
                                         StoresAsCase{1.5, 0x1p-53 - 0x1p-60, false},
                                         StoresAsCase{1.5, -(0x1p-53 - 0x1p-57), true},
                                         StoresAsCase{1.5, -(0x1p-53 - 0x1p-60), false},
                                         // Below a power of two the midpoint is only 2^-54 away.
                                         StoresAsCase{1.0, -(0x1p-54 - 0x1p-57), true},
                                         StoresAsCase{1.0, -(0x1p-54 - 0x1p-60), false},
                                         StoresAsCase{1.0, 0x1p-53 - 0x1p-57, true},
                                         StoresAsCase{-1.0, 0x1p-54 - 0x1p-60, false},
                                         StoresAsCase{-1.0, -(0x1p-53 - 0x1p-57), true},
                                         // Far from 1: the bound scales with hi.
                                         StoresAsCase{0x1.8p-900, 0x1p-953 - 0x1p-957, true},
                                         StoresAsCase{0x1.8p-900, 0x1p-953 - 0x1p-960, false}));

}  // namespace
