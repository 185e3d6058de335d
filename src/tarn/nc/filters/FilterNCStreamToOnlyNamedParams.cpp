/*
 * Switches on parameters alone among the four categories, so an open group brings nothing through,
 * and gives the base the names.
 */
#include <tarn/nc/filters/FilterNCStreamToOnlyNamedParams.h>

namespace Tarn {

FilterNCStreamToOnlyNamedParams::FilterNCStreamToOnlyNamedParams(SafePointer<NCStream> next,
                                                                 const std::set<std::string>& names)
    : NamedParameterFilter(names, next, /*parameters=*/true, /*context=*/false, /*groups=*/false, /*motion=*/false) {}

}  // namespace Tarn
