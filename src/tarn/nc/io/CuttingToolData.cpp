/*
 * Writes and reads cutter settings through one shared field list, which keeps order and encoding
 * alike in both directions.
 */
#include <tarn/nc/io/CuttingToolData.h>
#include <tarn/nc/io/detail/CompactNCIFormat.h>

namespace Tarn {

void CuttingToolData::write(const NCTool& tool, BufferedOutputStream& output) {
  detail::CompactNCI::listCuttingData(detail::FieldWriter{output}, tool);
}

void CuttingToolData::read(BufferedInputStream& input, NCTool& tool) {
  detail::CompactNCI::listCuttingData(detail::FieldReader{input}, tool);
}

}  // namespace Tarn
