#include <tarn/nc/cycles/NCExpansionStream.h>

namespace Tarn {

using Parameter = NCCycle::Parameter;

NCExpansionStream::NCExpansionStream(SafePointer<NCStream> next) : StateFilterNCStream(next), m_generator(next.get()) {
  m_points.reserve(256);
  m_parameters.reserve(128);
}

bool NCExpansionStream::onOpen() {
  if (isInCycle()) {
    return false;
  }
  m_generator.setStream(getNCStream().get());
  return StateFilterNCStream::onOpen();
}

bool NCExpansionStream::onSectionEnd() { return !isInCycle() && StateFilterNCStream::onSectionEnd(); }

bool NCExpansionStream::onClose() {
  // The next stream is closed all the same, as a producer that stops closes it, but the holes are lost with the cycle.
  const bool complete = !isInCycle();
  m_generator.setStream(nullptr);
  forgetCycle();
  return next().onClose() && complete;
}

bool NCExpansionStream::onSection() {
  m_generator.setTool(m_currentTool);
  return StateFilterNCStream::onSection();
}

bool NCExpansionStream::onParameter(const char* name, const Point3D& value) {
  return isInCycle() ? hold(name, {.type = Parameter::TYPE_POINT, .point = value}) : next().onParameter(name, value);
}

bool NCExpansionStream::onParameter(const char* name, double value) {
  return isInCycle() ? hold(name, {.type = Parameter::TYPE_REAL, .real = value}) : next().onParameter(name, value);
}

bool NCExpansionStream::onParameter(const char* name, int value) {
  return isInCycle() ? hold(name, {.type = Parameter::TYPE_INTEGER, .integer = value})
                     : next().onParameter(name, value);
}

bool NCExpansionStream::onParameter(const char* name, const char* value) {
  return isInCycle() ? hold(name, {.type = Parameter::TYPE_TEXT, .text = std::string(Messages::orEmpty(value))})
                     : next().onParameter(name, value);
}

bool NCExpansionStream::hold(const char* name, Parameter parameter) {
  parameter.name = Messages::orEmpty(name);
  m_parameters.push_back(std::move(parameter));
  return true;
}

bool NCExpansionStream::onMove(const NCMove& move) {
  if (!isInCycle() || (move.kind != NCMove::LINEAR && move.kind != NCMove::LINEAR_5D)) {
    return StateFilterNCStream::onMove(move);
  }
  m_points.push_back(
      {move.end, move.direction, move.isFiveAxis(), move.flags & ~(FLAG_START_CUTTING | FLAG_END_CUTTING)});
  return true;
}

bool NCExpansionStream::onGroup(const char* uri) {
  // Groups do not nest. Inside a cycle, the moves of a group could be told neither from the cycle's holes, nor the
  // end of the group from the cycle's.
  if (isInCycle()) {
    return false;
  }
  m_cycle = NCCycle::getWellKnownCycle(uri);
  return isInCycle() || next().onGroup(uri);
}

bool NCExpansionStream::onGroupEnd() {
  if (!isInCycle()) {
    return next().onGroupEnd();
  }
  // However the expansion ends, its holes must not be machined again with the next cycle.
  struct Cleanup {
    NCExpansionStream& filter;
    ~Cleanup() {
      filter.m_currentPosition = filter.m_generator.getCurrentPosition();
      filter.forgetCycle();
    }
  } const cleanup{*this};
  m_generator.setCurrentPosition(m_currentPosition);
  return m_generator.onCycle(m_cycle, m_points, m_parameters);
}

void NCExpansionStream::forgetCycle() {
  m_cycle = NCCycle::CYCLE_NONE;
  m_points.clear();
  m_parameters.clear();
}

}  // namespace Tarn
