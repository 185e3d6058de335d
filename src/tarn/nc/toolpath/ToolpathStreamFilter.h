/*
 * Declares a pass-through stage from which filters are built and chained. An event enters through
 * a public override, reaches the following stream through next(), and the answer returns the same
 * way. The only state is the pointer to that stream, read afresh for each event, so a change made
 * with setStream takes effect from the next event on. The base is virtual, so a class that
 * combines this one with another virtual heir of ToolpathStream has a single stream base.
 */
#pragma once

#include <tarn/nc/toolpath/ToolpathStream.h>
#include <tarn/utils/SafePointer.h>

namespace Tarn {

/// The base of every toolpath filter: passes each event unchanged to the next stream and returns its answer.
///
/// The filter does not own the next stream; without one, every event throws NullPointerException.
class TARN_API ToolpathStreamFilter : public virtual ToolpathStream {
 public:
  ToolpathStreamFilter() = default;
  // Explicit, so that a stream pointer is not silently turned into a filter where one is expected.
  // The stream has to outlive its use here.
  explicit ToolpathStreamFilter(SafePointer<ToolpathStream> next) : m_next(next) {}

  // Hands out the plain pointer without dereferencing it, so a caller can test whether a stream is
  // set before sending events.
  ToolpathStream* getStream() { return m_next.get(); }
  const ToolpathStream* getStream() const { return m_next.get(); }
  /// May be called between any two events.
  void setStream(ToolpathStream* next) { m_next = next; }

  using ToolpathStream::onLinearMove;

  bool onOpen() override;
  bool onToolpathEntityIndex(const ToolpathEntityIndex& index) override;
  bool onProgress(std::uint64_t done, std::uint64_t total) override;
  bool onToolChange() override;
  bool onBreak() override;
  bool onDwell(double time) override;
  bool onSpindleSpeed(double speed) override;
  // The using declaration above keeps the base's other onLinearMove overloads visible, which these
  // overrides would otherwise hide.
  bool onLinearMove(const Vector3D& end, double feedrate, Movement movement) override;
  bool onLinearMove(const Vector3D& end, Movement movement) override;
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      Movement movement) override;
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                      double feedrate, Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                      Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, double feedrate, Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement) override;
  bool onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) override;
  bool onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                         double extrusion) override;
  bool onToolAxis(const Vector3D& direction) override;
  bool onContactNormal(const Vector3D& direction) override;
  bool onMarking(const NCStream::MarkingFlags& flags) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onCommand(unsigned command) override;
  bool onExpandOpen() override;
  bool onExpandClose() override;
  bool onTurnGroup(const char* uri) override;
  bool onTurnGroupEnd() override;
  bool onClose() override;

 protected:
  // Gives a mutable stream even from a const filter, unlike the const getStream. Derived filters
  // send their own events through it.
  ToolpathStream& next() const { return *m_next; }

 private:
  // Private, so derived filters read it through next() or getStream() and change it through
  // setStream().
  SafePointer<ToolpathStream> m_next;
};

}  // namespace Tarn
