#pragma once

#include <tarn/Export.h>

#include <atomic>

/// Contract checks and internal errors.
///
/// A contract check is evaluated only in a test run; otherwise it costs one flag test. A failed check is reported and
/// execution goes on, so a check never guards memory and its condition never has a side effect.
namespace Tarn::_debug {

/// Receives a failed condition or an internal error with the place in the source. May be called from any thread.
using ReportHandler = void (*)(const char* text, const char* file, int line);

namespace detail {
extern TARN_API std::atomic<ReportHandler> testHandler;
}

/// Starts a test run that reports to `handler`, or ends it with null. Returns the handler before.
TARN_API ReportHandler setTestHandler(ReportHandler handler);

inline bool isTesting() { return detail::testHandler.load(std::memory_order_relaxed) != nullptr; }

/// Reports a failed condition to the test run, if there is one.
TARN_API void failTestForAssert(const char* condition, const char* file, int line);

/// Sets who hears of impossible states, in any run. Without a handler nobody does. Returns the handler before.
TARN_API ReportHandler setInternalErrorHandler(ReportHandler handler);

TARN_API void reportInternalError(const char* text, const char* file, int line);

}  // namespace Tarn::_debug

/// In a test run, reports `text` unless `condition` holds.
#define TARN_CHECK(condition, text)                                \
  do {                                                             \
    if (::Tarn::_debug::isTesting() && !(condition)) [[unlikely]]  \
      ::Tarn::_debug::failTestForAssert(text, __FILE__, __LINE__); \
  } while (false)

#define TARN_ASSERT(condition) TARN_CHECK(condition, #condition)
#define TARN_EXPECTS(condition) TARN_CHECK(condition, "EXPECTS:" #condition)
#define TARN_ENSURES(condition) TARN_CHECK(condition, "ENSURES:" #condition)

/// Reports `text` to the internal-error handler, once per process for each place that uses this macro.
#define TARN_INTERNAL_ERROR(text)                                    \
  do {                                                               \
    static std::atomic<bool> reported;                               \
    if (!reported.exchange(true))                                    \
      ::Tarn::_debug::reportInternalError(text, __FILE__, __LINE__); \
  } while (false)
