#pragma once

#include <tarn/utils/diagnostics/Contract.h>

#include <mutex>
#include <string>
#include <vector>

namespace Tarn::Testing {

/// Collects contract reports and internal errors while it lives. Without one, each report fails the test.
class ExpectedReports {
 public:
  ExpectedReports();
  ExpectedReports(const ExpectedReports&) = delete;
  /// Fails the test if reports are left that nobody took.
  ~ExpectedReports();

  /// The texts reported since the last call.
  std::vector<std::string> take();

  /// The handler that the test programs install.
  static void receive(const char* text, const char* file, int line);

 private:
  ExpectedReports* m_outer;
  std::mutex m_mutex;
  std::vector<std::string> m_texts;
};

/// Switches contract checks off while it lives, as they are in a host.
class NormalRun {
 public:
  NormalRun() = default;
  NormalRun(const NormalRun&) = delete;
  ~NormalRun() { _debug::setTestHandler(m_handler); }

 private:
  _debug::ReportHandler m_handler = _debug::setTestHandler(nullptr);
};

}  // namespace Tarn::Testing
