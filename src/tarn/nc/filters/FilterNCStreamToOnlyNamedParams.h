#pragma once

#include <tarn/nc/filters/FilterNCStreamByCategories.h>
#include <tarn/nc/filters/NamedParameterFilter.h>

namespace Tarn {

/// Passes on the parameters with the given names, `onOpen`, `onClose` and `onToolpathEntityIndex`, and drops all else.
class TARN_API FilterNCStreamToOnlyNamedParams : public NamedParameterFilter<FilterNCStreamByCategories, true> {
 public:
  FilterNCStreamToOnlyNamedParams(SafePointer<NCStream> next, const std::set<std::string>& names);
};

}  // namespace Tarn
