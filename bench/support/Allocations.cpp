// Replaces the global allocator, for the library too, with one that counts.

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/Bench.h"

namespace {

std::atomic<bool> counting;
std::atomic<std::size_t> count;
std::atomic<std::size_t> bytes;

}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    ++count;
    bytes += size;
  }
  if (void* memory = std::malloc(size > 0 ? size : 1)) {
    return memory;
  }
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

Tarn::Bench::Allocations Tarn::Bench::allocations(const Work& work) {
  count = bytes = 0;
  counting = true;
  work();
  counting = false;
  return {count, bytes};
}
