#pragma once

#include <tarn/Export.h>

namespace Tarn {

class NCStream;
class ProgressListener;

/// Something that can replay itself as an NC program.
class TARN_API NCStreamExporter {
 public:
  /// Sends the program to `target`, asking `listener`, which may be null, whether to go on. Answers false when the
  /// replay stopped early. Unless overridden, it sends nothing and answers false.
  virtual bool exportTo(NCStream* /*target*/, ProgressListener* /*listener*/) const { return false; }

  virtual ~NCStreamExporter() = default;
};

}  // namespace Tarn
