#pragma once

#include <cstdint>

namespace Tarn::VirtualMemory {

/// The memory figures of a process. Those named by their place mean nothing to the library, which only carries them.
struct MemoryInformation64 {
  std::uint32_t figure1 = 0;
  std::uint64_t figure2 = 0;
  std::uint64_t figure3 = 0;
  std::uint32_t figure4 = 0;
  std::uint64_t figure5 = 0;
  std::uint64_t figure6 = 0;
  /// In bytes.
  std::uint64_t totalVirtualMemory = 0;
  std::uint64_t figure8 = 0;
  std::uint64_t figure9 = 0;
  /// In bytes.
  std::uint64_t availableVirtualMemory = 0;
  std::uint64_t figure11 = 0;
  std::uint64_t figure12 = 0;
  std::uint64_t figure13 = 0;
  std::uint32_t figure14 = 0;
  std::uint64_t figure15 = 0;

  bool operator==(const MemoryInformation64&) const = default;
};

}  // namespace Tarn::VirtualMemory
