// Replaces the global allocator, for the library too, with one that counts. Each block keeps its size before it, so
// that what is held at once can be told.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "support/Bench.h"

namespace {

std::atomic<bool> counting;
std::atomic<std::size_t> count;
std::atomic<std::size_t> bytes;
std::atomic<std::size_t> held;
std::atomic<std::size_t> mostHeld;

/// Before each block, as aligned as the block itself must be.
struct alignas(std::max_align_t) Prefix {
  std::size_t size;
};

}  // namespace

void* operator new(std::size_t size) {
  const std::size_t now = held.fetch_add(size, std::memory_order_relaxed) + size;
  if (counting.load(std::memory_order_relaxed)) {
    ++count;
    bytes += size;
    for (std::size_t most = mostHeld.load(); now > most && !mostHeld.compare_exchange_weak(most, now);) {
    }
  }
  if (auto* prefix = static_cast<Prefix*>(std::malloc(sizeof(Prefix) + size))) {
    prefix->size = size;
    return prefix + 1;
  }
  held -= size;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  if (memory != nullptr) {
    Prefix* prefix = static_cast<Prefix*>(memory) - 1;
    held.fetch_sub(prefix->size, std::memory_order_relaxed);
    std::free(prefix);
  }
}
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

Tarn::Bench::Allocations Tarn::Bench::allocations(const Work& work) {
  count = bytes = 0;
  const std::size_t before = held;
  mostHeld = before;
  counting = true;
  work();
  counting = false;
  return {count, bytes, mostHeld - before};
}
