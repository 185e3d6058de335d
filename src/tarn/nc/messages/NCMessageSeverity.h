#pragma once

#include <cstdint>

namespace Tarn {

/// How serious a finding of the simulation is.
class NCMessageSeverity {
 public:
  enum Level : std::int32_t { LEVEL_NONE = 0, LEVEL_INFO = 1, LEVEL_WARNING = 2, LEVEL_ERROR = 3 };

  NCMessageSeverity(Level level = LEVEL_NONE) : m_level(level) {}

  bool operator==(const NCMessageSeverity&) const = default;

  bool isInfo() const { return m_level == LEVEL_INFO; }
  bool isWarning() const { return m_level == LEVEL_WARNING; }
  bool isError() const { return m_level == LEVEL_ERROR; }

  /// Becomes the more serious of the two.
  void merge(NCMessageSeverity other) {
    if (m_level < other.m_level) {
      m_level = other.m_level;
    }
  }

 private:
  Level m_level;
};

}  // namespace Tarn
