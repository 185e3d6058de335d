#pragma once

#include <tarn/nc/filters/NamedParameterFilter.h>
#include <tarn/nc/stream/FilterNCStream.h>

namespace Tarn {

/// Drops the parameters with the given names, and passes on all else.
class TARN_API FilterNCStreamByRemovingNamedParams : public NamedParameterFilter<FilterNCStream, false> {
 public:
  FilterNCStreamByRemovingNamedParams(SafePointer<NCStream> next, const std::set<std::string>& names);
};

}  // namespace Tarn
