/*
 * Turns what a component can write into streams of facets or metadata, and hands out the frames by
 * which components are fastened together. Triangles and workplanes take the same path through
 * writeSurface and differ in the virtual method that supplies the segments.
 */
#include <tarn/nc/tool/component/ToolDebugWriter.h>
#include <tarn/nc/tool/component/ToolingComponent.h>
#include <tarn/nc/tool/render/StreamReference.h>

namespace Tarn {
namespace {

void writeSurface(const ToolingComponent& component, void (ToolingComponent::*write)(ToolSegmentStream&) const,
                  FacetStream& facets) {
  // Declared before the stream that uses it, so it is destroyed after it.
  const StreamReference lent(facets);
  ToolSegmentFacetStream stream(lent.get());
  (component.*write)(stream);
  stream.close();
}

AttachFrame makeAttachFrame(const Frame& frame, bool use3DOrientation) {
  // Without 3D orientation the origin and x axis are kept, and the rest of the frame is rebuilt
  // with Y as the hint.
  return AttachFrame(use3DOrientation ? frame : Frame::makeFromAxisAndHint(frame.origin(), frame.xAxis(), Vector3D::Y));
}

}  // namespace

ToolMetadataStream::~ToolMetadataStream() = default;

ToolingComponent::~ToolingComponent() = default;

void ToolingComponent::writeMetadata(ToolMetadataStream& out) const {
  out.receiveOrientation(getOrientation());
  for (const auto& [key, frame] : getFrames()) {
    out.receiveFrame(key, frame);
  }
}

void ToolingComponent::writeTriangles(FacetStream& facets) const {
  writeSurface(*this, &ToolingComponent::writeSegments, facets);
}

void ToolingComponent::writeWorkplanes(FacetStream& facets) const {
  writeSurface(*this, &ToolingComponent::writeWorkplaneSegments, facets);
}

void ToolingComponent::dumpDebugGeometry(const ToolingComponent& component, const std::filesystem::path& path) {
  ToolDebugSTLWriter::dumpDebugGeometry(component, path);
}

AttachFrame Holder::getInsertAttachFrame(bool use3DOrientation) const {
  // at() throws if the holder's frames were not set up, rather than adding an empty one.
  return makeAttachFrame(m_frames.at(ToolFrame::HOLDER_ATTACH_FOR_INSERT), use3DOrientation);
}

AttachFrame ToolBlock::getToolBlockAttachFrame(bool use3DOrientation) const {
  return makeAttachFrame(m_frames.at(ToolFrame::TOOL_BLOCK_ATTACH_FOR_HOLDER), use3DOrientation);
}

}  // namespace Tarn
