#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/utils/math/Transform3D.h>

#include <vector>

namespace Tarn {

/// Folds the work origin of each section into its moves: the context leaves with a zero origin, and every move and
/// point parameter keeps its place in the model.
///
/// Inside a group the spatial parameters "clearance", "retract", "stock" and "bottom" are raised with the moves.
///
/// Before each context go two frames of the context as it came, both based on "ModelCS": "WorkCS" is the WCS, in
/// millimetres, and "TPCS" the work frame, in the context's unit. The answers to them are ignored. A second `onOpen`,
/// an `onClose` without one, a move after `onClose` until the next `onOpen`, and a move whose points are finite but
/// would not be once the origin is folded in, are refused.
class TARN_API NCMapOrigin : public NCMoveStream<FilterNCStream> {
 public:
  NCMapOrigin() = default;
  explicit NCMapOrigin(SafePointer<NCStream> next) : NCMoveStream(next) {}

  // Each switch holds from the next context on.

  /// Whether to express the work frame in the WCS first.
  void setMapToWCS(bool map) { m_mapToWCS = map; }
  /// Whether to fold a work plane into the moves too, if it is only turned about Z.
  void setMapToTop(bool map) { m_mapToTop = map; }
  /// On unless switched off.
  void setMapOrigin(bool map) { m_mapOrigin = map; }

  using FilterNCStream::onParameter;

  bool onOpen() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onContext(const NCContext& context) override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  /// Programs are mostly lines, so these take a short cut past `onMove`.
  bool onLinear(const Vector3D& end, double feedrate, unsigned flags) override;
  bool onClose() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  void sendFrames(const NCContext& context);

  bool m_mapToWCS = false;
  bool m_mapToTop = false;
  bool m_mapOrigin = true;

  bool m_open = false;
  bool m_closed = false;
  bool m_inGroup = false;
  int m_lastKind = KIND_NONE;
  Transform3D m_toNewFrame;
  std::vector<Vector3D> m_controlPoints;
};

}  // namespace Tarn
