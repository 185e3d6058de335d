#pragma once

#include <tarn/Export.h>

#include <cstdint>
#include <vector>

namespace persist {

/// Tells a reader which members the stored objects have, so that it skips those of later class versions. A writer keeps
/// one too, to refuse the members that its reader would skip.
class TARN_API PersistVersionStack {
 public:
  /// Whether a member listed now is in the medium.
  bool isPresent() const { return m_skipDepth == 0 && m_current.storedVersion >= m_current.gate; }

  /// The members that follow in the current object need this stored version. Ignored inside a skipped object.
  void setGate(std::uint16_t version);

  /// The stored version of the next object that starts. Without this it is 0.
  void setPending(std::uint16_t version) { m_pendingVersion = version; }

  /// An object that is not present is skipped with everything in it.
  void startObject();
  /// Does nothing when no object is open.
  void endObject();

 private:
  struct Object {
    std::uint16_t storedVersion = 0;
    std::uint16_t gate = 0;
  };

  std::uint16_t m_pendingVersion = 0;
  Object m_current;                 // the innermost object that was entered, or the top level
  std::vector<Object> m_enclosing;  // those around it, outermost first
  std::uint32_t m_skipDepth = 0;
};

}  // namespace persist
