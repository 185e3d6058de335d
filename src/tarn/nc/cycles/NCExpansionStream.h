#pragma once

#include <tarn/nc/cycles/NCCycle.h>
#include <tarn/nc/stream/StateFilterNCStream.h>

namespace Tarn {

/// Replaces the groups of well-known cycles by the moves that they stand for, as `NCCycle::onCycle` writes them.
///
/// Inside such a group it holds back the parameters, and takes straight feed moves as the holes; at the group's end it
/// writes the expansion, or answers false if there is none. Everything else passes at once, inside a cycle too. Other
/// turning groups go on as plain groups. Cycles are expanded for milling along Z, with millimetre safety distances.
///
/// Groups do not nest: a group of any kind inside a cycle is refused, and nothing of the cycle has then been passed on.
/// A cycle ends within its section, since its holes could otherwise be drilled only outside it or with another
/// section's tool. `onSectionEnd` and `onOpen` inside a cycle are refused: they answer false, pass nothing on and leave
/// the cycle open, so that a hole is never passed on as a cut. `onClose` inside a cycle answers false too, but closes
/// the next stream, as a producer that stops closes it; the cycle's holes are lost with it.
class TARN_API NCExpansionStream : public StateFilterNCStream {
 public:
  NCExpansionStream() : NCExpansionStream(nullptr) {}
  explicit NCExpansionStream(SafePointer<NCStream> next);

  void setForceComputerCompensation(bool force) { m_generator.setForceComputerCompensation(force); }

  using StateFilterNCStream::onParameter;

  bool onOpen() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onSection() override;
  bool onSectionEnd() override;
  bool onGroup(const char* uri) override;
  bool onTurnGroup(const char* uri) override { return onGroup(uri); }
  bool onGroupEnd() override;
  bool onTurnGroupEnd() override { return onGroupEnd(); }
  bool onClose() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  bool isInCycle() const { return m_cycle != NCCycle::CYCLE_NONE; }
  bool hold(const char* name, NCCycle::Parameter parameter);
  void forgetCycle();

  NCCycle m_generator;
  NCCycle::Cycle m_cycle = NCCycle::CYCLE_NONE;
  std::vector<NCCycle::Point> m_points;
  std::vector<NCCycle::Parameter> m_parameters;
};

}  // namespace Tarn
