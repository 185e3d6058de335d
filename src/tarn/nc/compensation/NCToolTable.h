#pragma once

#include <tarn/nc/tool/NCTool.h>

#include <map>

namespace Tarn {

/// Copies of tools, to be found by number or by id. A tool without an id is held by its number only.
class TARN_API NCToolTable {
 public:
  /// Takes the place of the tool with the same number, and of the one with the same id.
  void addTool(const NCTool& tool);

  bool hasTool(unsigned number) const { return m_toolsByNumber.contains(number); }
  bool hasTool(const std::wstring& id) const { return m_toolsById.contains(id); }

  /// A default tool when there is none.
  NCTool getTool(unsigned number) const { return hasTool(number) ? m_toolsByNumber.at(number) : NCTool(); }
  NCTool getTool(const std::wstring& id) const { return hasTool(id) ? m_toolsById.at(id) : NCTool(); }

  /// Also frees the tool's other key, whichever tool holds that by now.
  void removeTool(unsigned number);
  void removeTool(const std::wstring& id);

  /// The pairs of number and tool, by ascending number.
  unsigned getNumberOfTools() const { return static_cast<unsigned>(m_toolsByNumber.size()); }
  auto begin() const { return m_toolsByNumber.begin(); }
  auto end() const { return m_toolsByNumber.end(); }

 private:
  std::map<unsigned, NCTool> m_toolsByNumber;
  std::map<std::wstring, NCTool> m_toolsById;
};

}  // namespace Tarn
