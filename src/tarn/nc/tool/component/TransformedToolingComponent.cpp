/*
 * Resolves what a placed component wraps and replays that base's solid, workplanes and frames
 * through one stored transform. The base is found once, at construction; the other methods read it
 * anew on each call, so no transformed copy is kept.
 */
#include <tarn/nc/tool/component/TransformedToolingComponent.h>
#include <tarn/nc/tool/render/StreamReference.h>
#include <tarn/utils/diagnostics/Exception.h>

namespace Tarn {

TransformedToolingComponentBase TransformedToolingComponentBase::findBaseAndTransform(
    const std::shared_ptr<ToolingComponent>& parent, const Transform3D& transform) {
  if (const auto base = std::dynamic_pointer_cast<UnplacedToolingComponent>(parent)) {
    return {base, transform};
  }
  // The parent is dereferenced from here on, so it must not be null.
  TARN_ASSERT(parent->getOrientation() != ToolOrientationState::COMPONENT);
  if (const auto* wrapper = dynamic_cast<const TransformedToolingComponentBase*>(parent.get())) {
    // Taking the wrapper's base instead of the wrapper keeps the depth at one, so geometry is
    // transformed once however many states came before.
    return {wrapper->m_base, compose(transform, wrapper->m_transform)};
  }
  throw RuntimeException("Unexpected parent type");
}

void TransformedToolingComponentBase::writeTransformed(void (ToolingComponent::*write)(ToolSegmentStream&) const,
                                                       ToolSegmentStream& stream) const {
  const StreamReference lent(stream);
  ToolSegmentTransformStream transformed(lent.get(), Matrix4x4(m_transform));
  (*m_base.*write)(transformed);
}

std::vector<AttachFrame> TransformedToolingComponentBase::getTransformedAttachFrames() const {
  std::vector<AttachFrame> frames = m_base->getAttachFrames();
  for (AttachFrame& frame : frames) {
    frame = frame.transformedBy(m_transform);
  }
  return frames;
}

ToolFrameMap TransformedToolingComponentBase::getTransformedFrames() const {
  ToolFrameMap frames = m_base->getFrames();
  for (auto& [key, frame] : frames) {
    // Only the values change; the keys stay those of the base.
    frame = frame.transformedBy(m_transform);
  }
  return frames;
}

}  // namespace Tarn
