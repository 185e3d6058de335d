#pragma once

#include <tarn/Export.h>

#include <cstdint>
#include <optional>

namespace Tarn {

/// A moment in UTC, counted in microseconds.
class TARN_API Date {
 public:
  /// The midnight that begins a day; day and month count from 1.
  Date(unsigned day, unsigned month, int year);

  static Date getNow();

  /// The microseconds from `earlier` to this moment.
  std::int64_t operator-(const Date& earlier) const { return m_count - earlier.m_count; }

 private:
  explicit Date(std::int64_t count) : m_count(count) {}

  std::int64_t m_count;
};

namespace Time {

/// Keeps progress reports a period apart.
class TARN_API Update {
 public:
  explicit Update(std::int64_t periodInMicroseconds) : m_period(periodInMicroseconds) {}

  /// Whether a report is due: at the first call, and then once the period has passed since the last due one.
  bool update();

 private:
  std::int64_t m_period;
  std::optional<std::int64_t> m_lastDue;
};

}  // namespace Time
}  // namespace Tarn
