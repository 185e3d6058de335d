/*
 * Answers true for two integer parameter names without passing them on, so the sender carries on.
 */
#include <tarn/nc/toolpath/filters/ToolpathMillingParameterFilter.h>

namespace Tarn {

bool ToolpathMillingParameterFilter::onParameter(const char* name, int value) {
  const Message text = Messages::orEmpty(name);
  return text == "family" || text == "level" || next().onParameter(name, value);
}

}  // namespace Tarn
