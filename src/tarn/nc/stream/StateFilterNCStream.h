#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>

namespace Tarn {

/// The base of a filter that needs to know the tool, where it is and how it points. Passes every event on unchanged,
/// after it has updated that state.
///
/// At a new section the position and direction are carried over into the new work frame, and the position into the
/// new section's unit: a tool at (1, 2, 3) in inches stands at (25.4, 50.8, 76.2) in a millimetre section after it.
/// In a program's first section, and after a disjoint one, they start at the origin and +Z.
class TARN_API StateFilterNCStream : public NCMoveStream<FilterNCStream> {
 public:
  StateFilterNCStream() = default;
  explicit StateFilterNCStream(SafePointer<NCStream> next) : NCMoveStream(next) {}

  const Vector3D& getCurrentPosition() const { return m_currentPosition; }
  void setCurrentPosition(const Vector3D& position) { m_currentPosition = position; }
  const Vector3D& getCurrentDirection() const { return m_currentDirection; }
  void setCurrentDirection(const Vector3D& direction) { m_currentDirection = direction; }

  /// The tool of the section that is open, or was open last.
  const NCTool& getTool() const { return m_sectionTool; }
  bool isInsideSection() const { return m_insideSection; }

  bool onOpen() override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onSection() override;
  bool onSectionEnd() override;

 protected:
  bool onMove(const NCMove& move) override;

  Vector3D m_currentPosition;
  Vector3D m_currentDirection = Vector3D::getForward();
  /// "Current" is what arrived last; "section" is what was current at the last `onSection`.
  NCContext m_sectionContext;
  NCContext m_currentContext;
  NCTool m_currentTool;
  NCTool m_sectionTool;
  bool m_insideSection = false;

 private:
  void carryPositionOver();
};

}  // namespace Tarn
