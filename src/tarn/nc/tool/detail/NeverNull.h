#pragma once

#include <tarn/utils/diagnostics/Exception.h>

#include <memory>

#include <gsl/pointers>

namespace Tarn {

/// Throws NullPointerException where the wrapper's own constructor would end the process.
template <typename T>
gsl::not_null<std::shared_ptr<T>> requireNotNull(std::shared_ptr<T> pointer) {
  if (!pointer) {
    throw NullPointerException();
  }
  return pointer;
}

}  // namespace Tarn
