/*
 * Checks the header of a binary stream, then turns its records one by one into events for the
 * target. Parameter records send nothing themselves: they fill the context and tool in ParseState,
 * which the next section record sends ahead of its own event. Move records refill one shared
 * NCMove and go out at once. Records carry no length, so each one has to be read to its end for
 * the next code to be found.
 */
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/detail/CutterLocationDataFormat.h>
#include <tarn/utils/io/FileStream.h>

#include <map>

namespace Tarn {

using namespace detail;
using namespace detail::CutterLocationData;

namespace {

// The name is compared first, so a version is read only from a file of this format. The minor
// version is ignored: 1.7 passes like 1.0, but 2.0 does not.
bool readHeader(BufferedInputStream& input) {
  if (STRING.read(input) != CutterLocationDataImpl::getUri()) {
    return false;
  }
  const std::optional<FormatVersion> version = HEADER_VERSION.read(input);
  return version && version->major == CURRENT_VERSION.major;
}

struct QualifiedName {
  Message prefix;
  Message local;
};

// Splits at the first colon: "cld:a" gives "cld" and "a", and "a:b:c" gives "a" and "b:c". Without
// a colon the prefix is empty.
QualifiedName splitQualifiedName(Message name) {
  const std::size_t colon = name.find(':');
  return colon == Message::npos ? QualifiedName{{}, name}
                                : QualifiedName{name.substr(0, colon), name.substr(colon + 1)};
}

// An unknown text leaves the unit that is in force.
NCUnit::Unit parseUnit(Message text, NCUnit::Unit fallback) {
  return text == MILLIMETERS ? NCUnit::UNIT_MILLIMETERS : text == INCHES ? NCUnit::UNIT_INCHES : fallback;
}

/// Turns the records of one file into events.
class ParseState {
 public:
  ParseState(BufferedInputStream& input, NCStream& target) : m_input(input), m_target(target) {}

  bool sendRecords() {
    // The end of the data is accepted only here, between two records; inside one, the read itself
    // fails.
    while (!m_input.isAtEnd()) {
      if (!sendRecord(U32.read(m_input))) {
        return false;
      }
    }
    throwIfInSection(m_inSection);
    return true;
  }

 private:
  bool sendRecord(std::uint32_t code) {
    if (const std::optional<NCMove::Kind> kind = getMoveKind(code); kind && hasRecord(*kind)) {
      // The kind must be set before the fields are read, because listPath has only the move to
      // tell it which fields follow.
      m_move.kind = *kind;
      listPath(FieldReader{m_input}, m_move);
      return m_move.sendTo(m_target);
    }
    return sendOtherRecord(code);
  }

  bool sendOtherRecord(std::uint32_t code) {
    switch (code) {
      case RECORD_SECTION: m_inSection = true; return startSection();
      case RECORD_SECTION_END: m_inSection = false; return m_target.onSectionEnd();
      case RECORD_PARAMETER_STRING: return takeParameter(STRING);
      case RECORD_PARAMETER_FLOAT: return takeParameter(F32);
      case RECORD_PARAMETER_VECTOR: return takeParameter(VECTOR);
      case RECORD_PARAMETER_MATRIX: return takeParameter(MATRIX);
      case RECORD_PARAMETER_WIDE_STRING: return skipParameter(WIDE_STRING);
      case RECORD_PARAMETER_INTEGER: return skipParameter(I32);
      case RECORD_PARAMETER_POINT: return skipParameter(VECTOR);
      // The length of an unknown record cannot be known, so reading cannot go on after it.
      default: return false;
    }
  }

  bool startSection() {
    // Worked out anew for each section, as parameters may have changed the dimensions since the
    // last one.
    m_tool.setType(NCTool::getMatchingMillingType(m_tool));
    return m_target.onContext(m_context) && m_target.onTool(m_tool) && m_target.onSection();
  }

  bool skipParameter(const auto& encoding) {
    STRING.read(m_input);
    encoding.read(m_input);
    return true;
  }

  bool takeParameter(const auto& encoding) {
    // The type that the encoding reads picks the overload of `apply`.
    const std::string name = STRING.read(m_input);
    apply(splitQualifiedName(name), encoding.read(m_input));
    return true;
  }

  /// Whether `name` is `local` in the format's own namespace.
  bool is(const QualifiedName& name, Message local) const {
    // The prefix counts only through its declaration, so a file may use one other than "cld", but
    // has to declare it before the first name that uses it.
    const auto declared = m_namespaces.find(name.prefix);
    return name.local == local && declared != m_namespaces.end() &&
           declared->second == CutterLocationDataImpl::getUri();
  }

  void apply(const QualifiedName& name, const std::string& value) {
    if (name.prefix == DECLARATION_PREFIX) {
      m_namespaces.emplace(name.local, value);
    } else if (is(name, UNIT)) {
      m_context.setUnit(parseUnit(value, m_context.getUnit()));
    } else if (is(name, TOOL_UNIT)) {
      m_tool.setUnit(parseUnit(value, m_tool.getUnit()));
    } else if (is(name, COMPENSATION) && (value == TIP || value == CENTER)) {
      m_context.setCompensation(value == TIP ? NCContext::COMPENSATION_TIP : NCContext::COMPENSATION_CENTER);
    }
  }

  // A value that is not finite is damage where it would become a dimension or the work frame.

  void apply(const QualifiedName& name, double value) {
    // The value is checked only under a matching name, so NaN in a parameter that nobody uses does
    // no harm.
    for (const ToolDimension& dimension : TOOL_DIMENSIONS) {
      if (is(name, dimension.name)) {
        (m_tool.*dimension.set)(requireFinite(value));
      }
    }
  }

  void apply(const QualifiedName& name, const Vector3D& value) {
    if (is(name, ORIGIN)) {
      m_context.setOrigin(requireFinite(value));
    }
  }

  void apply(const QualifiedName& name, const Matrix3x3& value) {
    if (is(name, PLANE)) {
      m_context.setPlane(requireFinite(value));
    }
  }

  BufferedInputStream& m_input;
  NCStream& m_target;
  NCContext m_context;
  NCTool m_tool;
  /// The URI of each prefix, as it was first declared.
  std::map<std::string, std::string, std::less<>> m_namespaces;
  /// Used again for every move. No record touches its feed or its flags.
  NCMove m_move;
  bool m_inSection = false;
};

}  // namespace

std::wstring CutterLocationDataReader::getUri() const {
  return Messages::getAsWideString(CutterLocationDataImpl::getUri());
}

bool CutterLocationDataReader::isValid(const std::wstring& path) {
  try {
    FileInputStream file(path);
    BufferedInputStream input(&file);
    return readHeader(input);
  } catch (...) {
    return false;
  }
}

bool CutterLocationDataReader::import(InputStream* stream) {
  BufferedInputStream input(stream);
  try {
    if (!readHeader(input)) {
      return false;
    }
  } catch (...) {
    return false;
  }
  NCStream& target = *SafePointer(getNCStream());
  // The records must come from the same `input`, whose buffer may already hold bytes from beyond
  // the header.
  return importProgram(target, [&] { return ParseState(input, target).sendRecords(); });
}

}  // namespace Tarn
