#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>

namespace Tarn {

/// Makes the machine-axis events of a section regular, by inserting empty ones where the producer sent none.
///
/// Every five-axis move has an ordering somewhere before it. Once there is an ordering, every five-axis move, rapid and
/// linear move has a set of values of its own before it. The answers to inserted events are ignored.
class TARN_API InsertMachineAxisValuesNCStream : public NCMoveStream<FilterNCStream> {
 public:
  explicit InsertMachineAxisValuesNCStream(SafePointer<NCStream> next) : NCMoveStream(next) {}

  bool onSectionEnd() override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  void insertOnAxisOrdering();
  void insertOnAxisValues();

  bool m_orderingSeen = false;
  bool m_valuesPending = false;  // received, and used by no move yet
};

}  // namespace Tarn
