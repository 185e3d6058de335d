#pragma once

#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

namespace Tarn {

/// Cuts a toolpath down to the moves that are marked.
///
/// A marking of MARKING_SELECT sends the last move, after the one that leads to its start, and then goes on itself. No
/// move is sent twice. When the first move sent is an arc, which fits only the point it started from, a rapid to that
/// point comes before it, unless the tool stands there already. Besides those, only the opening and closing, progress,
/// spindle speeds and machine axes pass.
class TARN_API ToolpathStreamSelectionFilter : public ToolpathMoveStream<ToolpathStreamFilter> {
 public:
  ToolpathStreamSelectionFilter() = default;
  explicit ToolpathStreamSelectionFilter(SafePointer<ToolpathStream> next) : ToolpathMoveStream(next) {}

  /// Forgets the moves of the toolpath before.
  bool onOpen() override;
  bool onMarking(const NCStream::MarkingFlags& flags) override;

  bool onToolpathEntityIndex(const ToolpathEntityIndex&) override { return true; }
  bool onToolChange() override { return true; }
  /// The move after a break has no known start.
  bool onBreak() override;
  bool onDwell(double) override { return true; }
  bool onToolAxis(const Vector3D&) override { return true; }
  bool onContactNormal(const Vector3D&) override { return true; }
  bool onGroup(const char*) override { return true; }
  bool onGroupEnd() override { return true; }
  bool onParameter(const char*, const Point3D&) override { return true; }
  bool onParameter(const char*, int) override { return true; }
  bool onParameter(const char*, double) override { return true; }
  bool onParameter(const char*, const char*) override { return true; }
  bool onParameter(const char*, const wchar_t*) override { return true; }
  bool onCommand(unsigned) override { return true; }
  bool onExpandOpen() override { return true; }
  bool onExpandClose() override { return true; }
  bool onTurnGroup(const char*) override { return true; }
  bool onTurnGroupEnd() override { return true; }

 protected:
  bool onMove(const ToolpathMove& move) override;

 private:
  /// A move as received, with the point it started from when that is known.
  struct Held {
    ToolpathMove move;
    std::optional<Vector3D> start;
  };

  bool sendStartOf(const Held& lead);

  std::optional<Held> m_previous;
  std::optional<Held> m_current;
  /// The end of the last move received, and of the last one sent.
  std::optional<Vector3D> m_received;
  std::optional<Vector3D> m_sent;
};

}  // namespace Tarn
