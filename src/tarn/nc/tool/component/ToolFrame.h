#pragma once

#include <tarn/utils/math/Frame.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Tarn {

/// The coordinates in which a component of a turning tool is given. Each state follows from the one before.
enum class ToolOrientationState : std::uint32_t {
  COMPONENT,      ///< its own, as it was built
  ASSEMBLY,       ///< the insert on the setup frame, the holder on the insert, the tool block on the holder
  ENGAGEMENT,     ///< turned to the angle at which the holder presents the insert
  UNCOMPENSATED,  ///< turned as the tool is set in the machine
  COMPENSATION,   ///< moved so that the programmed point lies where the insert's centre was
};

/// The frames that a component may carry.
enum class ToolFrame : std::uint32_t {
  INSERT_REFERENCE,     ///< where the holder takes the insert
  INSERT_COMPENSATION,  ///< what is laid on the setup frame
  INSERT_CENTER,
  TIP,            ///< the sharp corner that cuts
  REFERENCE_TIP,  ///< the corner that cuts unless the opposite edge is used
  TIP_CENTER,     ///< the centre of the corner radius
  REFERENCE_TIP_CENTER,
  HOLDER_REFERENCE,
  HOLDER_ATTACH_FOR_INSERT,
  MACHINING_ORIENTATION,
  LEFT,  ///< the far ends of the two edges that meet at the tip
  RIGHT,
  HEAD_LEFT,
  HEAD_RIGHT,
  TOOL_BLOCK_REFERENCE,
  TOOL_BLOCK_ATTACH_FOR_HOLDER,
};

using ToolFrameMap = std::map<ToolFrame, Frame>;

/// The text of a value is the name of its enumerator, exactly. `toString` throws for a value that has none.
struct TARN_API ToolFrameUtils {
  static std::string toString(ToolFrame frame);
  static std::optional<ToolFrame> fromString(std::string_view text);
};

/// The same for the states.
struct TARN_API ToolOrientationStateUtils {
  static std::string toString(ToolOrientationState state);
  static std::optional<ToolOrientationState> fromString(std::string_view text);
};

/// A frame whose type says what it is for, so that it cannot be mistaken for a frame with another role.
template <typename Role>
class FrameWithRole {
 public:
  explicit FrameWithRole(const Frame& frame) : m_frame(frame) {}

  const Frame& frame() const { return m_frame; }
  Role transformedBy(const Transform3D& transform) const { return Role(m_frame.transformedBy(transform)); }

 private:
  Frame m_frame;
};

/// Where another component is fastened.
class AttachFrame : public FrameWithRole<AttachFrame> {
 public:
  using FrameWithRole::FrameWithRole;
};

/// The frame by which a component is positioned.
class ReferenceFrame : public FrameWithRole<ReferenceFrame> {
 public:
  using FrameWithRole::FrameWithRole;
};

}  // namespace Tarn
