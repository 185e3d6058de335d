/*
 * Translates one kernel parameter per call of `onParameter`, through a `Translation` that lives
 * only for that call. `run` tries the rules in a fixed order: a known kind, the job's parameters,
 * those with a rule of their own, the table of plain ones, and last the form that the pending kind
 * suggests. From the third step on, a toolpath must be open. What has to outlast the call, namely
 * the pending kind, the feeds and the marks for messages sent once, is kept in the reader. An
 * answer of false stops the reading.
 */
#include <tarn/nc/kernelstream/KernelReader.h>
#include <tarn/utils/text/Format.h>
#include <tarn/utils/text/LocaleRegistry.h>

#include <algorithm>
#include <utility>

namespace Tarn {
namespace {

// Stands for a text that does not parse. A genuine -1 cannot be told from it, so an object number
// of -1 is refused too.
constexpr int NO_NUMBER = -1;
constexpr double MAXIMUM_AXIAL_ENGAGEMENT = 1.05;

struct NamedKind {
  std::string_view name;
  NCStream::ParameterKind kind;
};

constexpr NamedKind KINDS[] = {
    {"NCStream::KIND_UNITLESS", NCStream::KIND_UNITLESS},   {"NCStream::KIND_SPATIAL", NCStream::KIND_SPATIAL},
    {"NCStream::KIND_ANGULAR", NCStream::KIND_ANGULAR},     {"NCStream::KIND_TIME", NCStream::KIND_TIME},
    {"NCStream::KIND_POWER", NCStream::KIND_POWER},         {"NCStream::KIND_WEIGHT", NCStream::KIND_WEIGHT},
    {"NCStream::KIND_AREA", NCStream::KIND_AREA},           {"NCStream::KIND_VOLUME", NCStream::KIND_VOLUME},
    {"NCStream::KIND_FLOW_RATE", NCStream::KIND_FLOW_RATE}, {"NCStream::KIND_CURRENT", NCStream::KIND_PRESSURE},
    {"NCStream::KIND_VOLTAGE", NCStream::KIND_PRESSURE},    {"NCStream::KIND_PRESSURE", NCStream::KIND_PRESSURE},
};

/// The type in which a value goes to the session.
enum class Form { WIDE_TEXT, INTEGER, REAL, INTEGER_OR_REAL, POINT_OR_REAL };

/// A parameter that needs no more than a type and perhaps another name.
struct PlainParameter {
  std::string_view name;
  Form form;
  // Null if the session is to get the kernel's name.
  const char* hostName = nullptr;
};

// A row here outranks a kind sent just before: `level` goes as an integer whatever that kind was.
// Wide texts are passed on unparsed, so bad digits in them are not noticed here.
constexpr PlainParameter PLAIN_PARAMETERS[] = {
    {"cutterDiameter", Form::WIDE_TEXT, "cutter-diameter"},
    {"cornerRadius", Form::WIDE_TEXT, "corner-radius"},
    {"taperAngle", Form::WIDE_TEXT, "taper-angle"},
    {"taperAngle2", Form::WIDE_TEXT, "taper-angle2"},
    {"fluteLength", Form::WIDE_TEXT, "flute-length"},
    {"shoulderLength", Form::WIDE_TEXT, "shoulder-length"},
    {"shaftDiameter", Form::WIDE_TEXT, "shaft-diameter"},
    {"bodyLength", Form::WIDE_TEXT, "body-length"},
    {"toolHolderDiameter", Form::WIDE_TEXT, "holder-diameter"},
    {"toolHolderLength", Form::WIDE_TEXT, "holder-length"},
    {"holder", Form::WIDE_TEXT},
    {"workPlane", Form::WIDE_TEXT, "workplane"},
    {"minimumToolLength", Form::REAL, "minimum-tool-length"},
    {"clearance", Form::POINT_OR_REAL},
    {"retractLength", Form::REAL},
    {"clearanceX", Form::REAL},
    {"xStockToLeave", Form::REAL},
    {"zStockToLeave", Form::REAL},
    {"depthOfCut", Form::REAL},
    {"id", Form::INTEGER},
    {"layerStart", Form::INTEGER},
    {"layerEnd", Form::INTEGER},
    {"turningMode", Form::INTEGER},
    {"cutDirection", Form::INTEGER},
    {"family", Form::INTEGER},
    {"level", Form::INTEGER},
};

template <typename Row, std::size_t SIZE>
const Row* findRow(const Row (&table)[SIZE], std::string_view name) {
  // The result points into the table itself, so it stays valid; null means that there is no such
  // name.
  const Row* found = std::ranges::find(table, name, &Row::name);
  return found != std::end(table) ? found : nullptr;
}

Form getForm(NCStream::ParameterKind kind) {
  // `KIND_NONE` means that no kind came just before, so nothing is known about the value and it
  // stays a text.
  switch (kind) {
    case NCStream::KIND_NONE: return Form::WIDE_TEXT;
    case NCStream::KIND_UNITLESS: return Form::INTEGER_OR_REAL;
    case NCStream::KIND_SPATIAL: return Form::POINT_OR_REAL;
    default: return Form::REAL;
  }
}

}  // namespace

/// The handling of one parameter.
class KernelReader::Translation {
 public:
  // Keeps a reference to the name and the caller's pointer to the value, so it must not outlive
  // either. Null is read as an empty text. `m_wideValue` has to be declared before `m_value`,
  // which is made from it.
  Translation(KernelReader& reader, const std::string& name, const wchar_t* value)
      : m_reader(reader), m_name(name), m_wideValue(value ? value : L""), m_value(Messages::getAsString(m_wideValue)) {}

  bool run() {
    // Taken and cleared before anything can return, so a kind never reaches a second parameter,
    // even if this one is refused.
    const NCStream::ParameterKind kind = std::exchange(m_reader.m_pendingKind, NCStream::KIND_NONE);
    // A kind that is not in the table is not caught here. It runs through the steps below like any
    // other name.
    if (const NamedKind* named = m_name == "kind" ? findRow(KINDS, m_value) : nullptr) {
      m_reader.m_pendingKind = named->kind;
      return sendKind(named->kind);
    }
    // The condition asks whether there is an answer, not what it is: an answer of false also ends
    // the search, and only an empty one leads to the next step.
    if (const std::optional<bool> answer = handleJobParameter()) {
      return *answer;
    }
    // Outside a toolpath the reading stops here without a text for the user.
    if (!m_reader.isOpen()) {
      return false;
    }
    if (const std::optional<bool> answer = handleSpecialParameter()) {
      return *answer;
    }
    if (const PlainParameter* plain = findRow(PLAIN_PARAMETERS, m_name)) {
      return sendAs(plain->form, plain->hostName ? plain->hostName : m_name.c_str());
    }
    return sendAs(getForm(kind), m_name.c_str());
  }

 private:
  /// The parameters that need no toolpath. No answer for another name.
  std::optional<bool> handleJobParameter() {
    if (m_name == "memory-conservation-mode") {
      // Anything but "True" is accepted and not passed on.
      return !isTrue() || send(1);
    }
    if (m_name == "toolpathObjectID" || m_name == "toolpathObjectIndex") {
      return sendObjectNumber();
    }
    if (m_name == TARN_KERNEL_ROOT "camkernel/crashdump") {
      return send(m_wideValue);
    }
    if (m_name == "adaptiveFeedrate") {
      // Since this comes before the test for an open toolpath, a feed may arrive ahead of the
      // toolpath.
      return keepFeed(m_reader.m_adaptiveFeed);
    }
    if (m_name == "customFeedrate") {
      return keepFeed(m_reader.m_customFeed);
    }
    return std::nullopt;
  }

  /// The toolpath's parameters that have a rule of their own. No answer for another name.
  std::optional<bool> handleSpecialParameter() {
    if (m_name == "radiusCompensation") {
      return sendChoice(ToolpathStream::RADIUS_COMPENSATION_PARAMETER, {"left", "right", "center"});
    }
    if (m_name == "direction") {
      return sendChoice("direction", {"climb", "conventional"});
    }
    if (m_name == "threading") {
      return sendChoice("threading", {"left", "right"});
    }
    if (m_name == "axialEngagement") {
      return sendAxialEngagement();
    }
    if (m_name == "pierce") {
      // Stricter than the other flags: a value other than "True" is an error.
      return isTrue() ? send(1) : refuse();
    }
    if (m_name == "shapeArea") {
      return sendSize(TARN_PRIMARY_ROOT "nc/parameter/shape-area", NCStream::KIND_AREA);
    }
    if (m_name == "shapePerimeter") {
      return sendSize(TARN_PRIMARY_ROOT "nc/parameter/shape-perimeter", NCStream::KIND_SPATIAL);
    }
    if (m_name == "shaft and holder collision detected") {
      return sendOnce(m_reader.m_collisionReported);
    }
    if (m_name == "not 4-axis surface") {
      return sendOnce(m_reader.m_surfaceReported);
    }
    if (m_name == "turn-canned-cycle-path") {
      return send(ToolpathStream::CANNED_CYCLE_PATH_PARAMETER, m_value == "False" ? "False" : "True");
    }
    if (m_name == "profileRoughingCycle") {
      // The feed of 0 goes first, and the cycle only if the session accepts it. It is written 0.0
      // so that it is sent as a double, not as an int.
      return send("cutfeedrate", 0.0) && send(getInteger());
    }
    return std::nullopt;
  }

  bool sendAs(Form form, const char* name) {
    if (form == Form::WIDE_TEXT) {
      return send(name, m_wideValue);
    }
    // With `INTEGER_OR_REAL`, what `getInt` accepts goes as an integer and the rest as a real. A
    // text that is no number at all thus goes as a real -1, but under `INTEGER` as an integer -1.
    if (form == Form::INTEGER || (form == Form::INTEGER_OR_REAL && Format::getInt(m_value))) {
      return send(name, getInteger());
    }
    if (form == Form::POINT_OR_REAL) {
      // A value that is not a bracketed point falls through and is sent as a real.
      if (const Validified<Point3D> point = Format::getBracketedPoint3D(m_value)) {
        return send(name, point.get());
      }
    }
    return send(name, getReal());
  }

  bool sendObjectNumber() {
    // The reverse of the usual rule: an object number has to come before the toolpath is opened.
    if (m_reader.isOpen()) {
      return refuse(L"Internal Vela kernel error: unexpected parameter.");
    }
    const int number = getInteger();
    return number != NO_NUMBER ? send(number) : refuse(L"Internal Vela kernel error: invalid parameter.");
  }

  bool keepFeed(std::optional<double>& feed) {
    // Nothing goes to the session yet. A second feed before the next move replaces the first; one
    // that does not parse leaves the kept feed as it was and stops the reading.
    const Validified<double> parsed = Format::getDouble(m_value);
    if (!parsed) {
      return refuse();
    }
    feed = parsed.get();
    return true;
  }

  bool sendChoice(const char* name, std::initializer_list<std::string_view> words) {
    // The match is exact, so "Left" is refused where "left" is allowed.
    return std::ranges::find(words, m_value) != words.end() ? send(name, m_value.c_str()) : refuse();
  }

  bool sendAxialEngagement() {
    const double value = getReal();
    // 1.05 passes and 1.06 does not. The lower limit also catches the -1 of an unparsed text, and
    // NaN fails both comparisons.
    const bool inRange = value >= 0 && value <= MAXIMUM_AXIAL_ENGAGEMENT;
    return inRange ? send(TARN_PRIMARY_ROOT "nc/parameter/axial-engagement", value) : refuse();
  }

  bool sendSize(const char* name, NCStream::ParameterKind kind) {
    const double value = getReal();
    // The kind goes straight to the session, ahead of the value it describes, and `m_pendingKind`
    // is left alone. Zero is a valid size.
    return value >= 0 ? sendKind(kind) && send(name, value) : refuse();
  }

  // The first "True" sets the mark and sends 1; later ones are accepted silently. Other values
  // leave the mark unset. It is set before sending, so a refusal by the session does not clear it.
  bool sendOnce(bool& reported) { return !isTrue() || std::exchange(reported, true) || send(1); }

  bool sendKind(NCStream::ParameterKind kind) { return send("kind", static_cast<int>(kind)); }

  template <typename T>
  bool send(const char* name, const T& value) {
    // The type of `value` picks the session's overload, so callers must pass exactly the type that
    // the host expects.
    return m_reader.m_session->onParameter(name, value);
  }

  /// Under the kernel's own name.
  template <typename T>
  bool send(const T& value) {
    return send(m_name.c_str(), value);
  }

  bool refuse(std::wstring_view english = L"Internal CAM kernel error.") {
    // The answer of `onError` is ignored, because a refused parameter stops the reading in any
    // case.
    m_reader.onError(LocaleRegistry::localize(english).getText());
    return false;
  }

  bool isTrue() const { return m_value == "True"; }
  int getInteger() const { return Format::getInt(m_value).getOr(NO_NUMBER); }
  double getReal() const { return Format::getDouble(m_value).getOr(NO_NUMBER); }

  KernelReader& m_reader;
  const std::string& m_name;
  const wchar_t* m_wideValue;
  std::string m_value;
};

bool KernelReader::onParameter(const std::string& name, const wchar_t* value) {
  return Translation(*this, name, value).run();
}

}  // namespace Tarn
