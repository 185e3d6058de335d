#pragma once

#include <tarn/Export.h>

#include <string>

namespace Tarn {

/// Implemented by a host to learn which bodies a message is about, for example to highlight them.
///
/// Only a host's own categories call it: those of the library know their geometries by name alone.
class TARN_API NCMessageGeometryHandler {
 public:
  NCMessageGeometryHandler& operator=(const NCMessageGeometryHandler&) = default;
  virtual ~NCMessageGeometryHandler() = default;

  virtual void involvesMachinePart(const std::string& machinePartId) = 0;
  virtual void involvesFixture() = 0;
  virtual void involvesStock() = 0;
  /// The finished part.
  virtual void involvesModel() {}

  virtual void involvesToolHolder() = 0;
  virtual void involvesToolShaft() = 0;
  virtual void involvesToolShoulder() {}
  virtual void involvesToolFlute() = 0;

 protected:
  NCMessageGeometryHandler() = default;
  NCMessageGeometryHandler(const NCMessageGeometryHandler&) = default;
};

}  // namespace Tarn
