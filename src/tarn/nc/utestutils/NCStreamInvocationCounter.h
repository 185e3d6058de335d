#pragma once

#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include <map>
#include <string>
#include <vector>

namespace Tarn {

struct NCStreamInvocation {
  /// "onLinear"
  std::string method;
  /// "onLinear((10, 0, -5), 2.000000, 3)"
  std::string invocation;
};

/// A consumer for a host's tests, which keeps a line of text for each event of the kinds that it knows.
///
/// Those are the events declared here, and all moves but `onCircular` and the curves; they answer true. Five-axis moves
/// are kept as "onRapid5DDirection" and "onLinear5DDirection" or, with four vectors, as "onRapid5DAxis" and
/// "onLinear5DAxis". Coordinates are written with six significant digits and other numbers with six decimals.
class TARN_API NCStreamInvocationCounter : public NCMoveStream<NCStreamDefaultImpl> {
 public:
  std::uint64_t getNumberInvocations(const std::string& name) const;
  /// In the order of their arrival.
  std::vector<std::string> getInvocations(const std::string& name) const;
  /// Empty before the first.
  std::string getLastInvocation() const;
  const std::vector<NCStreamInvocation>& getOrderedMethodInvocations() const { return m_ordered; }

  using NCStreamDefaultImpl::onParameter;

  bool onCommand(Command command) override;
  bool onToolpathEntityIndex(const ToolpathEntityIndex& index) override;
  bool onSpindleSpeed(double speed) override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  bool onDwell(double time, unsigned flags) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onFrame(const TaggedFrame& frame) override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  /// Keeps `name(arguments)`, and answers true.
  bool addInvocation(const std::string& name, const std::string& arguments);

  std::map<std::string, std::vector<std::string>> m_byName;
  std::vector<NCStreamInvocation> m_ordered;
};

}  // namespace Tarn
