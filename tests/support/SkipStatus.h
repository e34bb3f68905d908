#pragma once
// GoogleTest counts a skipped case as passed, so a program whose cases all
// skipped (no mount, no Czech locale here) would look to ctest as if it had
// proved them. Its exit status says so instead, and ctest's SKIP_RETURN_CODE
// (set where the tests are registered) lists it as not run.
#include <gtest/gtest.h>

/// Runs every selected case; returns RUN_ALL_TESTS()'s status, except that a
/// run that failed nothing but skipped a case at least returns
/// GRAPH2D_SKIPPED_STATUS.
inline int RunAllTestsTellingSkips() {
  const int status = RUN_ALL_TESTS();
  if (status == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
    return GRAPH2D_SKIPPED_STATUS;
  }
  return status;
}
