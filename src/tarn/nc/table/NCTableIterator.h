#pragma once

#include <tarn/nc/table/NCTable.h>
#include <tarn/utils/SafePointer.h>

namespace Tarn {

/// A place among the records of a table, at first record 0. It stays usable while the table grows.
class NCTableIterator {
 public:
  explicit NCTableIterator(SafePointer<NCTable> table) : m_table(table) {}

  bool atBegin() const { return m_index == 0; }
  /// Past the last record.
  bool atEnd() const { return !m_table->isRecord(m_index); }
  bool hasNext() const { return m_table->isRecord(m_index + 1); }
  bool hasPrevious() const { return m_index > 0; }

  /// Expects not to be at the end.
  void next() {
    TARN_EXPECTS(!atEnd());
    ++m_index;
  }
  /// Expects a record before this one; stays without one.
  void previous() {
    TARN_EXPECTS(hasPrevious());
    m_index -= hasPrevious() ? 1 : 0;
  }
  void reset() { m_index = 0; }

  /// Of TYPE_NONE at the end.
  const NCTable::Record& getRecord() const { return std::as_const(*m_table).getRecord(m_index); }

 private:
  SafePointer<NCTable> m_table;
  std::uint64_t m_index = 0;
};

}  // namespace Tarn
