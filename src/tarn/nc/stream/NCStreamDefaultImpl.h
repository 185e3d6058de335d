/*
 * Gives the events of NCStream bodies that ignore their arguments and return one stored flag, so
 * that a derived consumer writes only the events it cares about. While the flag is true a producer
 * keeps going; once it is false, the next event left alone stops the producer, except for the two
 * curve events with a fixed answer. A consumer that sends its moves through one method can ask
 * getDefaultAnswer for the same replies.
 */
#pragma once

#include <tarn/nc/stream/NCMove.h>

namespace Tarn {

/// The base of a consumer that handles only some events. The others do nothing and answer one settable result.
///
/// `onBezier` and `onNURBS` always answer true, and a parameter with a kind arrives as two events. The four-vector
/// five-axis moves do NOT fall back to the tool-axis forms here: a consumer that wants them overrides them.
class TARN_API NCStreamDefaultImpl : public NCStream {
 public:
  bool getResult() const { return m_result; }
  // The only place that changes the flag. No event resets it, not even onOpen, so a false set
  // during one program still holds for the next one sent to the same object.
  void setResult(bool result) { m_result = result; }

  using NCStream::onParameter;

  bool passThrough(const wchar_t*) override { return m_result; }
  bool passThrough(const char*) override { return m_result; }
  bool onComment(const wchar_t*) override { return m_result; }
  bool onComment(const char*) override { return m_result; }
  bool onCommand(Command) override { return m_result; }
  // Replaces the base's fixed false, which would stop a producer at the first entity index.
  bool onToolpathEntityIndex(const ToolpathEntityIndex&) override { return m_result; }
  bool onMachineCommand(unsigned) override { return m_result; }
  bool onCoolant(unsigned, CoolantLevel) override { return m_result; }
  bool onSpindleSpeed(double) override { return m_result; }
  bool onRadiusCompensationMode(bool) override { return m_result; }
  bool onRadiusCompensation(Compensation) override { return m_result; }
  bool onOpen() override { return m_result; }
  // Overriding some overloads of a name hides the others, so the using declaration above keeps the
  // form with a kind callable on this class. That form calls the int overload and then the double
  // one, and with a false flag it ends after the first.
  bool onParameter(const char*, const Point3D&) override { return m_result; }
  bool onParameter(const char*, double) override { return m_result; }
  bool onParameter(const char*, int) override { return m_result; }
  bool onParameter(const char*, const wchar_t*) override { return m_result; }
  bool onParameter(const char*, const char*) override { return m_result; }
  bool onStock(const Vector3D&, const Vector3D&) override { return m_result; }
  bool onContext(const NCContext&) override { return m_result; }
  bool onTool(const NCTool&) override { return m_result; }
  bool onToolChange() override { return m_result; }
  bool onSection() override { return m_result; }
  bool onGroup(const char*) override { return m_result; }
  bool onTurnGroup(const char*) override { return m_result; }
  bool onGroupEnd() override { return m_result; }
  bool onTurnGroupEnd() override { return m_result; }
  bool onSectionEnd() override { return m_result; }
  bool onDwell(double, unsigned) override { return m_result; }
  bool onRapid(const Vector3D&, unsigned) override { return m_result; }
  // Cuts off the base's forwarding: a consumer that overrides only the shorter form below hears
  // nothing of moves sent with the full orientation. The same holds for onLinear5D.
  bool onRapid5D(const Vector3D&, const Vector3D&, const Vector3D&, const Vector3D&, unsigned) override {
    return m_result;
  }
  bool onRapid5D(const Vector3D&, const Vector3D&, unsigned) override { return m_result; }
  bool onLinear(const Vector3D&, double, unsigned) override { return m_result; }
  bool onLinear5D(const Vector3D&, const Vector3D&, const Vector3D&, const Vector3D&, double, unsigned) override {
    return m_result;
  }
  bool onLinear5D(const Vector3D&, const Vector3D&, double, unsigned) override { return m_result; }
  // No move is handed on to a simpler one. A consumer that overrides onLinear alone does not see
  // extruding lines, and one that handles arcs must also take the circular, extruding and
  // full-circle forms if it needs them.
  bool onLinearExtrude(const Vector3D&, double, double) override { return m_result; }
  bool onCWArc(const Vector3D&, const Vector3D&, const Vector3D&, double, unsigned) override { return m_result; }
  bool onCCWArc(const Vector3D&, const Vector3D&, const Vector3D&, double, unsigned) override { return m_result; }
  bool onCircular(const Vector3D&, const Vector3D&, const Vector3D&, double, double, unsigned) override {
    return m_result;
  }
  bool onCWArcExtrude(const Vector3D&, const Vector3D&, const Vector3D&, double, double, unsigned) override {
    return m_result;
  }
  bool onCCWArcExtrude(const Vector3D&, const Vector3D&, const Vector3D&, double, double, unsigned) override {
    return m_result;
  }
  bool onCircularExtrude(const Vector3D&, const Vector3D&, const Vector3D&, double, double, double, unsigned) override {
    return m_result;
  }
  bool onCWCircle(const Vector3D&, const Vector3D&, const Vector3D&, double, unsigned) override { return m_result; }
  bool onCCWCircle(const Vector3D&, const Vector3D&, const Vector3D&, double, unsigned) override { return m_result; }
  bool onSpline(const Vector3D&, const Vector3D&, const Vector3D&, double, unsigned) override { return m_result; }
  // Ignores the flag, as onNURBS does, so setResult(false) does not stop a producer at a curve.
  bool onBezier(const Vector3D&, const Vector3D&, const Vector3D&, double, unsigned) override { return true; }
  bool onNURBS(const Vector3D*, unsigned, const double*, unsigned, double, unsigned) override { return true; }
  bool onSkip() override { return m_result; }
  bool onLineNumber(unsigned) override { return m_result; }
  bool onMachineAxisOrdering(const AxisOrdering&) override { return m_result; }
  bool onMachineAxisValues(const AxisValues&) override { return m_result; }
  bool onFrame(const TaggedFrame&) override { return m_result; }
  bool onClose() override { return m_result; }

 protected:
  /// What this class answers to a move, for a consumer that gathers them in `onMove` and leaves some alone.
  bool getDefaultAnswer(const NCMove& move) const {
    // Must stay in step with the overrides above. With the flag false, a Bézier or NURBS move
    // still gives true and any other kind gives false.
    return m_result || move.kind == NCMove::BEZIER || move.kind == NCMove::NURBS;
  }

 private:
  // Starts true so that a consumer that never calls setResult lets the whole program through.
  bool m_result = true;
};

}  // namespace Tarn
