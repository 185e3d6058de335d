/*
 * Declares a stream that sits in front of another one, so that a derived filter needs to override
 * only the events it changes. An event enters through a virtual method, goes through `next()` to
 * the stream in `m_next`, and the answer comes back the same way. Because a filter is itself an
 * NCStream, filters can be chained: a first filter set on a second, which is set on a writer,
 * hands an event on in that order. The next stream must outlive its use here.
 */
#pragma once

#include <tarn/nc/stream/NCStream.h>
#include <tarn/utils/SafePointer.h>

namespace Tarn {

/// The base of every filter: passes each event unchanged to the next stream and returns its answer.
///
/// A parameter with a kind goes on as two events. The filter does not own or close the next stream; without one, every
/// event throws NullPointerException.
class TARN_API FilterNCStream : public NCStream {
 public:
  // Leaves the filter without a target, so `setNCStream` has to come before the first event.
  FilterNCStream() = default;
  // Being explicit, it keeps a stream pointer from turning into a filter unnoticed.
  explicit FilterNCStream(SafePointer<NCStream> next) : m_next(next) {}

  // Hands out the pointer without dereferencing it, so unlike `next()` it can be used while no
  // stream is set.
  SafePointer<NCStream> getNCStream() const { return m_next; }
  /// May be called between any two events.
  void setNCStream(SafePointer<NCStream> next) { m_next = next; }

  using NCStream::onParameter;

  // The overrides from here on are what a derived filter falls back to for the events it leaves
  // alone.
  bool passThrough(const wchar_t* text) override;
  bool passThrough(const char* text) override;
  bool onComment(const wchar_t* text) override;
  bool onComment(const char* text) override;
  bool onCommand(Command command) override;
  bool onToolpathEntityIndex(const ToolpathEntityIndex& index) override;
  bool onMachineCommand(unsigned command) override;
  bool onCoolant(unsigned coolant, CoolantLevel level) override;
  bool onSpindleSpeed(double speed) override;
  bool onRadiusCompensationMode(bool enable) override;
  bool onRadiusCompensation(Compensation compensation) override;
  bool onOpen() override;
  // Declaring these overloads would hide the other `onParameter` forms of NCStream, were it not
  // for the using-declaration above. A derived class that overrides just one of them hides the
  // rest in the same way for calls made through its own type, and needs a using-declaration too.
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onStock(const Vector3D& corner, const Vector3D& oppositeCorner) override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override;
  bool onSection() override;
  bool onGroup(const char* uri) override;
  bool onTurnGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onTurnGroupEnd() override;
  bool onSectionEnd() override;
  bool onDwell(double time, unsigned flags) override;
  bool onRapid(const Vector3D& end, unsigned flags) override;
  // In an `NCMoveStream<FilterNCStream>` the motion events, from `onRapid` to `onNURBS`, are
  // overridden again and end in `onMove`. The versions here are then reached only by a qualified
  // call.
  bool onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                 unsigned flags) override;
  bool onRapid5D(const Vector3D& end, const Vector3D& direction, unsigned flags) override;
  bool onLinear(const Vector3D& end, double feedrate, unsigned flags) override;
  bool onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                  double feedrate, unsigned flags) override;
  bool onLinear5D(const Vector3D& end, const Vector3D& direction, double feedrate, unsigned flags) override;
  bool onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) override;
  bool onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
               unsigned flags) override;
  bool onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                unsigned flags) override;
  bool onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep, double feedrate,
                  unsigned flags) override;
  bool onCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      double extrusion, unsigned flags) override;
  bool onCCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                       double extrusion, unsigned flags) override;
  bool onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                         double feedrate, double extrusion, unsigned flags) override;
  bool onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                  unsigned flags) override;
  bool onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                   unsigned flags) override;
  bool onSpline(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                unsigned flags) override;
  bool onBezier(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                unsigned flags) override;
  // The arrays belong to the caller, so a filter that wants to keep them beyond the call must copy
  // them.
  bool onNURBS(const Vector3D* points, unsigned numberOfPoints, const double* knots, unsigned numberOfKnots,
               double feedrate, unsigned flags) override;
  bool onSkip() override;
  bool onLineNumber(unsigned line) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onFrame(const TaggedFrame& frame) override;
  bool onClose() override;

 protected:
  // Looks up `m_next` anew on each call, so a stream set between two events receives the second
  // one. Overrides should send through this and not hold on to the reference, which would still
  // name the old stream after a change.
  NCStream& next() const { return *m_next; }

 private:
  // Private, so derived filters reach it through `next()`, `getNCStream` and `setNCStream`.
  SafePointer<NCStream> m_next;
};

}  // namespace Tarn
