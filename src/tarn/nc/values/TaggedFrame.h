#pragma once

#include <tarn/utils/math/Frame.h>

#include <string>
#include <utility>

namespace Tarn {

/// A named coordinate frame, expressed in another named frame.
class TaggedFrame {
 public:
  TaggedFrame(std::string tag, std::string baseFrameTag, Frame frame)
      : m_tag(std::move(tag)), m_baseFrameTag(std::move(baseFrameTag)), m_frame(frame) {}

  std::string tag() const { return m_tag; }
  std::string baseFrameTag() const { return m_baseFrameTag; }
  const Frame& frame() const { return m_frame; }

 private:
  std::string m_tag;
  std::string m_baseFrameTag;
  Frame m_frame;
};

}  // namespace Tarn
