#include <tarn/nc/io/CompactRawToolpathReader.h>
#include <tarn/nc/io/RawToolpathReader.h>
#include <tarn/nc/io/detail/RawToolpathFormat.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>

#include <optional>
#include <utility>

namespace Tarn {
namespace {

using namespace detail;
using namespace detail::RawToolpath;

enum class Dialect { RAW, COMPACT };

/// One import of either format.
template <Dialect DIALECT>
class Decoder {
 public:
  Decoder(BufferedInputStream& input, ToolpathStream& target) : m_input(input), m_target(target) {}

  bool run() {
    Code code = m_input.readLE<Code>();
    if (code != OPEN) {
      return false;
    }
    for (; code != CLOSE; code = m_input.readLE<Code>()) {
      if (!sendRecord(code)) {
        return false;
      }
    }
    return m_target.onClose();
  }

 private:
  using Real = std::conditional_t<DIALECT == Dialect::COMPACT, float, double>;

  static constexpr auto NO_MOVEMENT = static_cast<NCStream::Movement>(NCStream::NUMBER_OF_MOVEMENTS);

  // Both switches are in one function, so that no record of either format depends on the compiler's will to inline.
  bool sendRecord(Code code) {
    if constexpr (DIALECT == Dialect::COMPACT) {
      switch (code) {
        case NEXT_LINEAR: return sendLinear(code);
        case LEVEL_LINEAR: return sendLevelLinear();
        case NEXT_CIRCULAR: return sendCircular(code);
        case LEVEL_CCW_ARC:
        case LEVEL_CW_ARC: return sendLevelArc(code);
        case NEXT_LINEAR_5D: return sendLinear5D(code);
        case LINEAR_ZXN:
        case NEXT_LINEAR_ZXN: return sendLinearZXN(code);
        case FEED: m_feed = readReal(); return std::isfinite(*m_feed);
        case TURN_GROUP: return m_target.onTurnGroup(readText().c_str());
        case TURN_GROUP_END: return m_target.onTurnGroupEnd();
        case TOOL_AXIS: {
          const Vector3D axis = readVector();
          return axis.isFinite() && m_target.onToolAxis(axis);
        }
        case CONTACT_NORMAL: {
          const Vector3D normal = readVector();
          return normal.isFinite() && m_target.onContactNormal(normal);
        }
        case MARKING: return m_target.onMarking(NCStream::MarkingFlags{m_input.readLE<std::uint8_t>()});
        case SPINDLE_SPEED: {
          const double speed = readReal();
          return std::isfinite(speed) && m_target.onSpindleSpeed(speed);
        }
        case MACHINE_AXIS_ORDERING: return m_target.onMachineAxisOrdering(readAxisOrdering());
        case MACHINE_AXIS_VALUES: return sendAxisValues();
        default: break;
      }
    }
    switch (code) {
      case OPEN: return startToolpath();
      case TOOL_CHANGE: return m_target.onToolChange();
      case DWELL: {
        const double time = readReal();
        return std::isfinite(time) && m_target.onDwell(time);
      }
      case GROUP: return m_target.onGroup(readText().c_str());
      case GROUP_END: return m_target.onGroupEnd();
      case BREAK: return m_target.onBreak();
      case LINEAR: return sendLinear(code);
      case CIRCULAR: return sendCircular(code);
      case LINEAR_5D: return sendLinear5D(code);
      case COMMAND: return m_target.onCommand(U32.read(m_input));
      case FLOAT_PARAMETER:
      case INTEGER_PARAMETER:
      case TEXT_PARAMETER:
      case REAL_PARAMETER:
      case WIDE_TEXT_PARAMETER:
      case POINT_PARAMETER: return sendParameter(code);
      default: return true;
    }
  }

  /// Each toolpath of a file starts as its writer starts it: with no movement, no height and no feed of the one before.
  bool startToolpath() {
    m_feed.reset();
    m_movement = NO_MOVEMENT;
    m_height = Math::INFINITE_VALUE;
    return m_target.onOpen();
  }

  /// A number that is not finite comes only from damaged data, which is not played on.
  bool sendParameter(Code code) {
    std::string text = readText();
    NCStream::remapNamespace(text);
    const char* name = text.c_str();
    switch (code) {
      case INTEGER_PARAMETER: return m_target.onParameter(name, I32.read(m_input));
      case TEXT_PARAMETER: return m_target.onParameter(name, readText().c_str());
      case WIDE_TEXT_PARAMETER: return m_target.onParameter(name, WIDE_TEXT.read(m_input).c_str());
      case POINT_PARAMETER: {
        const Vector3D point = readVector();
        return point.isFinite() && m_target.onParameter(name, Point3D(point));
      }
      default: {
        const double value = code == FLOAT_PARAMETER ? F32.read(m_input) : readReal();
        return std::isfinite(value) && m_target.onParameter(name, value);
      }
    }
  }

  bool sendLinear(Code code) {
    const Vector3D end = readEnd();
    return finishMove(
        code, [&](auto... rest) { return m_target.onLinearMove(end, rest...); }, end);
  }

  bool sendLevelLinear() {
    const Vector3D end = readLevelPoint();
    return finishMove(
        LEVEL_LINEAR, [&](auto... rest) { return m_target.onLinearMove(end, rest...); }, end.x, end.y);
  }

  bool sendCircular(Code code) {
    const Vector3D end = readEnd(), center = readVector(), normal = readVector();
    return finishMove(
        code, [&](auto... rest) { return m_target.onCircularMove(center, end, normal, rest...); }, end, center, normal);
  }

  bool sendLevelArc(Code code) {
    const Vector3D end = readLevelPoint(), center = readLevelPoint(), normal(0, 0, code == LEVEL_CCW_ARC ? 1 : -1);
    return finishMove(
        code, [&](auto... rest) { return m_target.onCircularMove(center, end, normal, rest...); }, end.x, end.y,
        center.x, center.y);
  }

  bool sendLinear5D(Code code) {
    const Vector3D end = readEnd(), toolAxis = readVector();
    return finishMove(
        code, [&](auto... rest) { return m_target.onLinear5DMove(end, toolAxis, rest...); }, end, toolAxis);
  }

  bool sendLinearZXN(Code code) {
    const Vector3D end = readEnd(), zAxis = readVector(), xAxis = readVector(), normal = readVector();
    return finishMove(
        code, [&](auto... rest) { return m_target.onLinear5DMove(end, zAxis, xAxis, normal, rest...); }, end, zAxis,
        xAxis, normal);
  }

  /// Reads the movement if the record has one, and calls `send` with the pending feed, if any, and the movement.
  /// `values` are the numbers that the record holds; the movement and the height that it takes from the records
  /// before were checked there. A value that is no movement, or a number of the move that is not finite, comes only
  /// from damaged data, which is not played on. A move that takes its movement from the one before has none before the
  /// first move that states it, and one that takes its height has none before the first full position. A full position
  /// comes only with a movement, so the level records need only the second check.
  template <typename Send>
  bool finishMove(Code code, Send send, const auto&... values) {
    if (code < NEXT_LINEAR) {
      m_movement = m_input.readLE<NCStream::Movement>();
      if (!NCStream::isMovement(m_movement)) {
        return false;
      }
    } else if (code < LEVEL_LINEAR ? !NCStream::isMovement(m_movement) : m_height == Math::INFINITE_VALUE) {
      return false;
    }
    if (!(isFiniteValue(values) && ...)) {
      return false;
    }
    return m_feed ? send(*std::exchange(m_feed, std::nullopt), m_movement) : send(m_movement);
  }

  Vector3D readEnd() {
    const Vector3D end = readVector();
    m_height = end.z;
    return end;
  }

  // Nothing limits the number of axes, so both lists grow only as their items arrive.

  AxisOrdering readAxisOrdering() {
    AxisOrdering ordering;
    for (std::uint32_t left = U32.read(m_input); left > 0; --left) {
      const std::string name = readText();
      ordering.append(AxisInfo(readText(), name));
    }
    return ordering;
  }

  bool sendAxisValues() {
    std::vector<AxisValue> values;
    bool finite = true;
    for (std::uint32_t left = U32.read(m_input); left > 0; --left) {
      const double value = F64.read(m_input);
      finite = finite && std::isfinite(value);
      values.emplace_back(value);
    }
    return finite && m_target.onMachineAxisValues(AxisValues(std::move(values)));
  }

  double readReal() { return m_input.readLE<Real>(); }
  Vector3D readVector() { return TripleEncoding<Real>::read(m_input); }
  /// At the height of the last move, which is infinite before the first.
  Vector3D readLevelPoint() { return {readReal(), readReal(), m_height}; }
  std::string readText() { return NARROW_TEXT.read(m_input); }

  BufferedInputStream& m_input;
  ToolpathStream& m_target;
  std::optional<double> m_feed;
  /// No movement until a move states one.
  NCStream::Movement m_movement = NO_MOVEMENT;
  double m_height = Math::INFINITE_VALUE;
};

}  // namespace

bool CompactRawToolpathReader::import(BufferedInputStream& input) {
  return Decoder<Dialect::COMPACT>(input, *m_target).run();
}

bool CompactRawToolpathReader::import(InputStream* input) {
  BufferedInputStream buffered(input);
  return import(buffered);
}

bool RawToolpathReader::import(BufferedInputStream& input) { return Decoder<Dialect::RAW>(input, *m_target).run(); }

bool RawToolpathReader::import(InputStream* input) {
  BufferedInputStream buffered(input);
  return import(buffered);
}

}  // namespace Tarn
