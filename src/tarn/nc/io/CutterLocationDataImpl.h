#pragma once

#include <tarn/nc/stream/NamespaceRoots.h>

namespace Tarn {

/// The name of the binary cutter-location data format.
class CutterLocationDataImpl {
 public:
  static constexpr const char* getUri() { return TARN_PRIMARY_ROOT "nc/format/cutter-location-data"; }
};

}  // namespace Tarn
