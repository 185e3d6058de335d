/*
 * Routes each report to the innermost living ExpectedReports, or fails the test if there is none;
 * `m_outer` links them, so they must be destroyed in reverse order of construction.
 */
#include "support/Reports.h"

#include <utility>

#include <gtest/gtest.h>

namespace Tarn::Testing {
namespace {

std::atomic<ExpectedReports*> collector;

}  // namespace

ExpectedReports::ExpectedReports() : m_outer(collector.exchange(this)) {}

ExpectedReports::~ExpectedReports() {
  collector = m_outer;
  for (const std::string& text : m_texts) {
    ADD_FAILURE() << "Report not looked at: " << text;
  }
}

std::vector<std::string> ExpectedReports::take() {
  const std::lock_guard lock(m_mutex);
  // The exchange leaves the list empty, so the destructor fails only for later reports.
  return std::exchange(m_texts, {});
}

void ExpectedReports::receive(const char* text, const char* file, int line) {
  if (ExpectedReports* reports = collector) {
    const std::lock_guard lock(reports->m_mutex);
    reports->m_texts.emplace_back(text);
  } else {
    ADD_FAILURE_AT(file, line) << "Unexpected report: " << text;
  }
}

}  // namespace Tarn::Testing
