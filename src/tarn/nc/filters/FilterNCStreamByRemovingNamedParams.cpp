/*
 * Hands the names and the next stream to the base `NamedParameterFilter`, and adds no handling of
 * its own.
 */
#include <tarn/nc/filters/FilterNCStreamByRemovingNamedParams.h>

namespace Tarn {

FilterNCStreamByRemovingNamedParams::FilterNCStreamByRemovingNamedParams(SafePointer<NCStream> next,
                                                                         const std::set<std::string>& names)
    : NamedParameterFilter(names, next) {}

}  // namespace Tarn
