/*
 * Adding writes a copy of the tool to each map, and removal by one key extracts that map's copy to
 * learn the key to erase in the other.
 */
#include <tarn/nc/compensation/NCToolTable.h>

namespace Tarn {

void NCToolTable::addTool(const NCTool& tool) {
  m_toolsByNumber.insert_or_assign(tool.getNumber(), tool);
  if (!tool.getToolId().empty()) {
    m_toolsById.insert_or_assign(tool.getToolId(), tool);
  }
}

void NCToolTable::removeTool(unsigned number) {
  if (const auto removed = m_toolsByNumber.extract(number)) {
    // A tool without an id was never entered here, so this then erases nothing.
    m_toolsById.erase(removed.mapped().getToolId());
  }
}

void NCToolTable::removeTool(const std::wstring& id) {
  if (const auto removed = m_toolsById.extract(id)) {
    m_toolsByNumber.erase(removed.mapped().getNumber());
  }
}

}  // namespace Tarn
