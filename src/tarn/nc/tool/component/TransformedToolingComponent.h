#pragma once

#include <tarn/nc/tool/component/ToolingComponent.h>

namespace Tarn {

/// A component in its own coordinates, and the transform that carries it into a later state.
class TARN_API TransformedToolingComponentBase {
 public:
  NeverNull<UnplacedToolingComponent> getBase() const { return m_base; }
  Transform3D getTransform() const { return m_transform; }

  /// The Holder, Insert or ToolBlock that `component` is or shows; null if that is no `T`.
  template <typename T>
  static std::shared_ptr<T> getBaseComponent(const std::shared_ptr<ToolingComponent>& component) {
    const auto* transformed = dynamic_cast<const TransformedToolingComponentBase*>(component.get());
    return transformed ? std::dynamic_pointer_cast<T>(transformed->m_base.get())
                       : std::dynamic_pointer_cast<T>(component);
  }
  template <typename T, typename Component>
  static std::shared_ptr<T> getBaseComponent(const NeverNull<Component>& component) {
    return getBaseComponent<T>(component.get());
  }

 private:
  template <ToolOrientationState FROM, ToolOrientationState TO>
  friend class TransformedToolingComponent;

  TransformedToolingComponentBase(NeverNull<UnplacedToolingComponent> base, const Transform3D& transform)
      : m_base(base), m_transform(transform) {}

  static TransformedToolingComponentBase findBaseAndTransform(const std::shared_ptr<ToolingComponent>& parent,
                                                              const Transform3D& transform);

  void writeTransformed(void (ToolingComponent::*write)(ToolSegmentStream&) const, ToolSegmentStream& stream) const;
  std::vector<AttachFrame> getTransformedAttachFrames() const;
  ToolFrameMap getTransformedFrames() const;

  NeverNull<UnplacedToolingComponent> m_base;
  Transform3D m_transform;
};

/// Shows the solid and the frames of a component in the next state. It keeps the component alive and leaves it as it
/// is.
///
/// Wrappers do not nest: one that is made from another points at the same base, with the transforms composed.
template <ToolOrientationState FROM, ToolOrientationState TO>
class TransformedToolingComponent : public OrientedToolingComponent<TO>, public TransformedToolingComponentBase {
  static_assert(static_cast<std::uint32_t>(TO) == static_cast<std::uint32_t>(FROM) + 1);

 public:
  /// Throws RuntimeException for a parent that is neither in its own coordinates nor a wrapper.
  TransformedToolingComponent(const NeverNull<OrientedToolingComponent<FROM>>& parent, const Transform3D& transform)
      : TransformedToolingComponentBase(findBaseAndTransform(parent.get(), transform)) {}

  void writeSegments(ToolSegmentStream& stream) const override {
    writeTransformed(&ToolingComponent::writeSegments, stream);
  }
  void writeWorkplaneSegments(ToolSegmentStream& stream) const override {
    writeTransformed(&ToolingComponent::writeWorkplaneSegments, stream);
  }
  ReferenceFrame getReferenceFrame() const override { return m_base->getReferenceFrame().transformedBy(m_transform); }
  std::vector<AttachFrame> getAttachFrames() const override { return getTransformedAttachFrames(); }
  ToolFrameMap getFrames() const override { return getTransformedFrames(); }
};

}  // namespace Tarn
