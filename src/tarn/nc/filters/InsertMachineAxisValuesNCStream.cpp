/*
 * Fills in missing machine-axis events directly ahead of the move that needs them. Two flags, set
 * by the producer's own events and cleared at the end of a section, tell whether an ordering has
 * been seen and whether a set of values is still unused. The producer's events go on at once; only
 * the move handler inserts.
 */
#include <tarn/nc/filters/InsertMachineAxisValuesNCStream.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>

#include <utility>

namespace Tarn {

bool InsertMachineAxisValuesNCStream::onSectionEnd() {
  m_orderingSeen = false;
  m_valuesPending = false;
  return next().onSectionEnd();
}

bool InsertMachineAxisValuesNCStream::onMachineAxisOrdering(const AxisOrdering& ordering) {
  m_orderingSeen = true;
  return next().onMachineAxisOrdering(ordering);
}

bool InsertMachineAxisValuesNCStream::onMachineAxisValues(const AxisValues& values) {
  m_valuesPending = true;
  return next().onMachineAxisValues(values);
}

bool InsertMachineAxisValuesNCStream::onMove(const NCMove& move) {
  if (move.isFiveAxis()) {
    insertOnAxisOrdering();
    insertOnAxisValues();
  } else if (m_orderingSeen && (move.kind == NCMove::RAPID || move.kind == NCMove::LINEAR)) {
    insertOnAxisValues();
  }
  return move.sendTo(next());
}

void InsertMachineAxisValuesNCStream::insertOnAxisOrdering() {
  // Tests and sets in one step, so of two five-axis moves without an ordering only the first
  // causes an insertion.
  if (!std::exchange(m_orderingSeen, true)) {
    next().onMachineAxisOrdering(AxisOrdering());
  }
}

void InsertMachineAxisValuesNCStream::insertOnAxisValues() {
  // Uses up the pending set. For values, move, move, the second move gets an empty set.
  if (!std::exchange(m_valuesPending, false)) {
    next().onMachineAxisValues(AxisValues());
  }
}

}  // namespace Tarn
