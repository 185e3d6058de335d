#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>

namespace Tarn {

/// Passes on only the moves and parameters that lie between two private commands, and swallows those commands.
///
/// The commands nest and are not matched against each other. What is dropped is answered true. Splines, Bézier curves,
/// NURBS and all other events always pass.
class TARN_API EmberCycleExpansionFilter : public NCMoveStream<FilterNCStream> {
 public:
  static constexpr auto OPEN_LEVEL = static_cast<Command>(0xFFFFFFFF);
  static constexpr auto CLOSE_LEVEL = static_cast<Command>(0xFFFFFFFE);

  explicit EmberCycleExpansionFilter(SafePointer<NCStream> next) : NCMoveStream(next) {}

  bool onCommand(Command command) override {
    if (command != OPEN_LEVEL && command != CLOSE_LEVEL) {
      return next().onCommand(command);
    }
    m_level += command == OPEN_LEVEL ? 1 : -1;
    return true;
  }

  bool onParameter(const char* name, const Point3D& value) override { return pass(name, value); }
  bool onParameter(const char* name, double value, ParameterKind kind) override { return pass(name, value, kind); }
  bool onParameter(const char* name, double value) override { return pass(name, value); }
  bool onParameter(const char* name, int value) override { return pass(name, value); }
  bool onParameter(const char* name, const wchar_t* value) override { return pass(name, value); }
  bool onParameter(const char* name, const char* value) override { return pass(name, value); }

 protected:
  bool onMove(const NCMove& move) override { return !(shouldForwardEvent() || move.isCurve()) || move.sendTo(next()); }

 private:
  bool shouldForwardEvent() const { return m_level > 0; }

  template <typename... Value>
  bool pass(const char* name, const Value&... value) {
    return !shouldForwardEvent() || next().onParameter(name, value...);
  }

  std::int64_t m_level = 0;
};

}  // namespace Tarn
