#pragma once
// Counts the allocations made through the global operator new. Linking
// CountingAllocator.cpp replaces the global allocation functions, so a test
// program that uses it is a program of its own.

#include <utility>

/// Allocations made so far by the whole program.
long AllocationCount();

/// Allocations made while `action` runs.
template <typename Action>
long AllocationsDuring(Action&& action) {
  const long before = AllocationCount();
  std::forward<Action>(action)();
  return AllocationCount() - before;
}
