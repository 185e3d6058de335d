#pragma once

#include <tarn/Export.h>

namespace persist {
class PersistClassDatabase;
}

namespace Tarn {

class TARN_API NcClassDatabasePopulator {
 public:
  /// Adds MotionContext and AxisOrdering, the two classes that need a pointer member to keep their version. To read
  /// another class through a pointer, add its `ekoStaticClass()` yourself.
  void populate(persist::PersistClassDatabase& db) const;
};

}  // namespace Tarn
