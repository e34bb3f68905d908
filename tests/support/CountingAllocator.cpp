#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

// Out of line, so that the compiler does not pair these malloc and free calls
// with the new and delete expressions it sees inlined.
[[gnu::noinline]] void* Acquire(std::size_t size) {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void Release(void* p) { std::free(p); }

}  // namespace

long AllocationCount() { return allocations.load(); }

void* operator new(std::size_t size) {
  if (void* p = Acquire(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Acquire(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Acquire(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
