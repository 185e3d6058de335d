#pragma once

#include <tarn/nc/table/NCTable.h>

namespace Tarn::Records {

/// What all types of move have in common.
struct Motion {
  Vector3D end;
  double feedrate = 0;
  unsigned flags = 0;
};

/// Zero for what is no move.
inline Motion getMotion(const NCTable::Record& record) {
  const auto motionOf = [](const auto& move) { return Motion{move.end, move.feedrate, move.flags}; };
  switch (record.type) {
    case NCTable::TYPE_LINEAR: return motionOf(record.linear);
    case NCTable::TYPE_LINEAR_5D: return motionOf(record.linear5D);
    case NCTable::TYPE_LINEAR_ZXN: return motionOf(record.linearZXN);
    case NCTable::TYPE_LINEAR_EXTRUDE: return {record.linearExtrude.end, record.linearExtrude.feedrate};
    case NCTable::TYPE_CIRCULAR:
    case NCTable::TYPE_CIRCULAR_EXTRUDE: return motionOf(record.circular);
    case NCTable::TYPE_SPLINE:
    case NCTable::TYPE_BEZIER: return motionOf(record.spline);
    case NCTable::TYPE_NURBS: return motionOf(record.nurbs);
    default: return {};
  }
}

/// The flags that a record and its event share. The others would be taken for the table's own.
constexpr unsigned getEventFlags(unsigned flags) { return flags & NCTable::FLAG_RECORD_MASK; }

constexpr unsigned getCompensationContent(unsigned flags) {
  return flags & NCStream::COMPENSATION_FLAGS ? NCTable::CONTENT_RADIUS_COMPENSATION : 0;
}

constexpr bool isClockwise(const NCTable::CircularData& arc) { return arc.flags & NCTable::FLAG_CLOCKWISE; }

}  // namespace Tarn::Records
