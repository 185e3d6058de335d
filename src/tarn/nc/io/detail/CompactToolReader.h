#pragma once

#include <tarn/nc/io/detail/CompactNCIFormat.h>

#include <utility>
#include <vector>

namespace Tarn::detail {

/// Puts a tool together from the records over which a compact NC file spreads it: attributes, tool record and texts.
/// Nothing marks the last text, so the tool is pending until another kind of record or the end of the data is met.
class CompactToolReader {
 public:
  void readAttribute(BufferedInputStream& input, CompactNCIRecordCode code);

  /// Makes a tool pending. False when the record holds a value that no tool can have.
  bool readTool(BufferedInputStream& input, CompactNCIRecordCode code);

  bool isPending() const { return m_pending; }

  /// Takes a wide parameter that follows the tool record. One that is no text of the tool waits to be sent after it.
  void addParameter(std::string name, std::wstring value);

  /// Sends the pending tool and the parameters that waited, and starts afresh.
  bool sendTo(NCStream& target);

 private:
  NCTool m_tool;
  bool m_pending = false;
  std::vector<std::pair<std::string, std::wstring>> m_parameters;
};

}  // namespace Tarn::detail
