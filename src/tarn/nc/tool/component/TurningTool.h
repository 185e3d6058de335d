#pragma once

#include <tarn/nc/tool/component/TransformedToolingComponent.h>

namespace Tarn {

/// The parts of a turning tool, each in its own coordinates. TurningToolOrientation assembles them.
class TARN_API TurningToolComponents {
 public:
  TurningToolComponents(NeverNull<Holder> holder, NeverNull<Insert> insert, std::shared_ptr<ToolBlock> toolBlock)
      : m_holder(holder), m_insert(insert), m_toolBlock(std::move(toolBlock)) {}
  TurningToolComponents(const TurningToolComponents&) = default;
  TurningToolComponents& operator=(const TurningToolComponents&) = default;

  NeverNull<Holder> getHolder() const { return m_holder; }
  NeverNull<Insert> getInsert() const { return m_insert; }
  /// Null when the tool has none.
  std::shared_ptr<ToolBlock> getToolBlock() const { return m_toolBlock; }

 private:
  template <ToolOrientationState STATE>
  friend class TurningTool;

  static TurningToolComponents findBehind(const std::shared_ptr<ToolingComponent>& holder,
                                          const std::shared_ptr<ToolingComponent>& insert,
                                          const std::shared_ptr<ToolingComponent>& toolBlock);

  NeverNull<Holder> m_holder;
  NeverNull<Insert> m_insert;
  std::shared_ptr<ToolBlock> m_toolBlock;
};

/// An assembled turning tool in one state. Its insert is written first, then its holder, then its tool block.
template <ToolOrientationState STATE>
class TurningTool : public OrientedToolingComponent<STATE> {
  static_assert(STATE != ToolOrientationState::COMPONENT, "Parts that are not assembled are TurningToolComponents.");

 public:
  using Part = OrientedToolingComponent<STATE>;

  /// The parts must show a Holder, an Insert and a ToolBlock. The last may be null.
  TurningTool(NeverNull<Part> holder, NeverNull<Part> insert, std::shared_ptr<Part> toolBlock)
      : m_holder(holder), m_insert(insert), m_toolBlock(std::move(toolBlock)) {
    TARN_EXPECTS(TransformedToolingComponentBase::getBaseComponent<Holder>(holder));
    TARN_EXPECTS(TransformedToolingComponentBase::getBaseComponent<Insert>(insert));
  }

  void writeSegments(ToolSegmentStream& stream) const override {
    forEachPart([&](const Part& part) { part.writeSegments(stream); });
  }
  void writeWorkplaneSegments(ToolSegmentStream& stream) const override {
    forEachPart([&](const Part& part) { part.writeWorkplaneSegments(stream); });
  }
  /// That of the tool block or, without one, of the holder.
  ReferenceFrame getReferenceFrame() const override {
    return m_toolBlock ? m_toolBlock->getReferenceFrame() : m_holder->getReferenceFrame();
  }
  /// Those of the insert.
  std::vector<AttachFrame> getAttachFrames() const override { return m_insert->getAttachFrames(); }
  /// Those of all parts. Where two have the same key, the part nearer to the tip wins.
  ToolFrameMap getFrames() const override {
    ToolFrameMap frames;
    forEachPart([&](const Part& part) { frames.merge(part.getFrames()); });
    return frames;
  }

  NeverNull<Part> getHolder() const { return m_holder; }
  NeverNull<Part> getInsert() const { return m_insert; }
  std::shared_ptr<Part> getToolBlock() const { return m_toolBlock; }

  /// What the parts show. Throws NullPointerException if that is no Holder or no Insert.
  TurningToolComponents getComponents() const {
    return TurningToolComponents::findBehind(m_holder.get(), m_insert.get(), m_toolBlock);
  }

 private:
  void forEachPart(const auto& visit) const {
    visit(*m_insert);
    visit(*m_holder);
    if (m_toolBlock) {
      visit(*m_toolBlock);
    }
  }

  NeverNull<Part> m_holder;
  NeverNull<Part> m_insert;
  std::shared_ptr<Part> m_toolBlock;
};

}  // namespace Tarn
