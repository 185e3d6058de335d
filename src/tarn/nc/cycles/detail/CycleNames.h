/*
 * Holds the text of every cycle in one constant table, in which the position of an entry is the
 * numeric value of its cycle. Going from a cycle to its name is thus a plain index, while going
 * from a name to its cycle means a search through both strings of the entries. The array takes its
 * length from its initialisers, so an entry that is left out or misplaced still compiles and
 * shifts the names after it; a change to the enumeration has to be made here at the same position.
 */
#pragma once

#include <tarn/utils/text/Messages.h>

namespace Tarn {

// The names that belong to one cycle. Both strings lead to the same entry, so text read by its
// alias comes out under the main name: "right-thread-milling" is written back as "thread-milling",
// and "probe-x-wall" as "probing-x-wall".
struct CycleName {
  // The name used for writing. It must stay the first member, since the entries are initialised by
  // position and many give this string alone.
  Message name;
  /// A second name that is read but never written.
  Message alias = {};
};

/// Indexed by NCCycle::Cycle.
inline constexpr CycleName CYCLE_NAMES[] = {
    {""},
    {"drilling"},
    {"counter-boring"},
    {"chip-breaking"},
    {"deep-drilling"},
    {"break-through-drilling"},
    {"gun-drilling"},
    {"tapping"},
    {"left-tapping"},
    {"right-tapping"},
    {"tapping-with-chip-breaking"},
    {"left-tapping-with-chip-breaking"},
    {"right-tapping-with-chip-breaking"},
    {"reaming"},
    {"boring"},
    {"stop-boring"},
    {"fine-boring"},
    {"back-boring"},
    {"circular-pocket-milling"},
    {"rectangular-pocket-milling"},
    {"slot-milling"},
    {"circular-slot-milling"},
    {"bore-milling"},
    {"thread-milling", "right-thread-milling"},
    {"left-thread-milling"},
    {"custom"},
    {"probe"},
    {"probing-x"},
    {"probing-y"},
    {"probing-z"},
    {"probing-x-channel", "probe-x-channel"},
    {"probing-x-channel-not-symmetric", "probe-x-channel-not-symmetric"},
    {"probing-x-channel-with-island", "probe-x-channel-with-island"},
    {"probing-x-wall", "probe-x-wall"},
    {"probing-x-wall-not-symmetric", "probe-x-wall-not-symmetric"},
    {"probing-y-channel", "probe-y-channel"},
    {"probing-y-channel-not-symmetric", "probe-y-channel-not-symmetric"},
    {"probing-y-channel-with-island", "probe-y-channel-with-island"},
    {"probing-y-wall", "probe-y-wall"},
    {"probing-y-wall-not-symmetric", "probe-y-wall-not-symmetric"},
    {"probing-xy-inner-corner", "probe-xy-inner-corner"},
    {"probing-xy-outer-corner", "probe-xy-outer-corner"},
    {"probing-xy-circular-hole", "probe-xy-circular-hole"},
    {"probing-xy-circular-hole-with-island", "probe-xy-circular-hole-with-island"},
    {"probing-xy-circular-boss", "probe-xy-circular-boss"},
    {"probing-xy-circular-partial-hole"},
    {"probing-xy-circular-partial-boss"},
    {"probing-xy-circular-partial-hole-with-island"},
    {"probing-xy-circular-hole-with-z", "probe-xy-circular-hole-with-z"},
    {"probing-xy-circular-hole-island-with-z", "probe-xy-circular-hole-island-with-z"},
    {"probing-xy-circular-boss-with-z", "probe-xy-circular-boss-with-z"},
    {"probing-xy-pcd-hole"},
    {"probing-xy-pcd-hole-with-island"},
    {"probing-xy-pcd-boss"},
    {"probing-xy-rectangular-hole", "probe-xy-rectangular-hole"},
    {"probing-xy-rectangular-hole-with-island", "probe-xy-rectangular-hole-with-island"},
    {"probing-xy-rectangular-boss", "probe-xy-rectangular-boss"},
    {"probing-xy-rectangular-hole-with-z", "probe-xy-rectangular-hole-with-z"},
    {"probing-xy-rectangular-hole-island-with-z", "probe-xy-rectangular-hole-island-with-z"},
    {"probing-xy-rectangular-boss-with-z", "probe-xy-rectangular-boss-with-z"},
    {"probing-xyz-corner", "probe-xyz-corner"},
    {"probing-x-plane-angle"},
    {"probing-y-plane-angle"},
    {"inspect"},
    {"thread-turning"},
    {"stock-transfer"},
    {"secondary-spindle-grab"},
    {"secondary-spindle-pull"},
    {"secondary-spindle-return"},
    {"turning-TNR"},
    {"turning-canned-rough"},
    {"tool-call"},
};

}  // namespace Tarn
