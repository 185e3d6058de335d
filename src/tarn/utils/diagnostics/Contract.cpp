/*
 * Keeps two independent handlers in atomics, so that one thread can replace a handler while
 * another reports; a report that finds null is dropped.
 */
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn::_debug {
namespace {

std::atomic<ReportHandler> internalErrorHandler;

}  // namespace

std::atomic<ReportHandler> detail::testHandler;

ReportHandler setTestHandler(ReportHandler handler) { return detail::testHandler.exchange(handler); }

void failTestForAssert(const char* condition, const char* file, int line) {
  // Loaded once into a local, since the test run may end after the macro's check and a second load
  // could yield null.
  if (const ReportHandler handler = detail::testHandler) {
    handler(condition, file, line);
  }
}

ReportHandler setInternalErrorHandler(ReportHandler handler) { return internalErrorHandler.exchange(handler); }

void reportInternalError(const char* text, const char* file, int line) {
  if (const ReportHandler handler = internalErrorHandler) {
    handler(text, file, line);
  }
}

}  // namespace Tarn::_debug
