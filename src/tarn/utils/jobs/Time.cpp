/*
 * Counts time in whole microseconds: dates on the system clock, report spacing on the steady
 * clock, which a change of the system time does not disturb.
 */
#include <tarn/utils/jobs/Time.h>

#include <chrono>

namespace Tarn {
namespace {

template <typename TimePoint>
std::int64_t microsecondsOf(TimePoint moment) {
  return std::chrono::duration_cast<std::chrono::microseconds>(moment.time_since_epoch()).count();
}

}  // namespace

Date::Date(unsigned day, unsigned month, int year)
    : m_count(microsecondsOf(
          std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)))) {}

Date Date::getNow() { return Date(microsecondsOf(std::chrono::system_clock::now())); }

bool Time::Update::update() {
  const std::int64_t now = microsecondsOf(std::chrono::steady_clock::now());
  if (m_lastDue && now - *m_lastDue < m_period) {
    return false;
  }
  // Refused calls leave this alone, so frequent polling cannot put off the next report.
  m_lastDue = now;
  return true;
}

}  // namespace Tarn
