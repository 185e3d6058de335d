#pragma once

#include <tarn/nc/table/NCTable.h>
#include <tarn/utils/jobs/Time.h>

namespace Tarn {

/// One export of a table: `open`, any number of ranges, `close`.
class NCTable::Replay {
 public:
  /// `position` is where the tool stands before the first range, and `extrusion` where the extruder does.
  Replay(const NCTable& table, NCStream* stream, ProgressListener* listener, const Vector3D& position = {},
         double extrusion = 0)
      : m_table(table), m_stream(stream), m_listener(listener), m_position(position), m_extrusion(extrusion) {}

  /// Sends `onOpen` and the stock. Nothing may follow false.
  bool open();
  /// Answers whether all the records [first, last) were sent and accepted.
  bool push(unsigned first, unsigned last);
  /// Sends `onClose`, and answers whether the export as a whole succeeded.
  bool close(bool complete);

 private:
  static constexpr unsigned RECORDS_PER_REPORT = 4096;
  static constexpr std::int64_t MICROSECONDS_PER_REPORT = 1000000;

  bool mayGoOn();

  const NCTable& m_table;
  NCStream* m_stream;
  ProgressListener* m_listener;
  Vector3D m_position;
  double m_extrusion;
  unsigned m_pushed = 0;
  Time::Update m_throttle{MICROSECONDS_PER_REPORT};
};

}  // namespace Tarn
