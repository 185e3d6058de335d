/*
 * Throws in every run, but reports first, and only to a test run.
 */
#include <tarn/utils/SafePointer.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/diagnostics/Exception.h>

namespace Tarn {

void throwNullPointer() {
  TARN_CHECK(false, "object");
  throw NullPointerException();
}

}  // namespace Tarn
