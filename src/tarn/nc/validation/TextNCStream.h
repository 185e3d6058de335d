#pragma once

#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include <iosfwd>

namespace Tarn {

/// Writes the machine-axis events of a program, and no others, as lines of text:
///
///     onMachineAxisOrdering "X" "C"
///     onMachineAxisValues 1.5 -90
///
/// Numbers take the format that the stream is set to. Both events answer false when the stream has failed or is null.
class TARN_API TextNCStream : public NCStreamDefaultImpl {
 public:
  /// Expects a stream, which it neither owns nor flushes.
  explicit TextNCStream(std::ostream* stream);

  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;

 private:
  std::ostream* m_stream;
};

}  // namespace Tarn
