#pragma once

#include <tarn/nc/toolpath/ToolpathStream.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/utils/BlockStore.h>
#include <tarn/utils/Validified.h>
#include <tarn/utils/jobs/ProgressListener.h>
#include <tarn/utils/text/TextPool.h>
#include <tarn/utils/text/Variant.h>

#include <optional>

namespace Tarn {

/// Holds a toolpath in memory, one record for each event, and plays it again.
///
/// It stores moves without a feed, dwells, commands, parameters and groups. Breaks, entity indices and extrusion moves
/// are refused: an extrusion move brings a feed and an extrusion, for which there is no place, and would be missing
/// from the replay. Every other event is accepted and not stored. There is no place for a feed, so the host derives a
/// class that says what becomes of moves that have one.
///
/// A record keeps its address while the table grows. Ranges of records are [first, last), and are expected to lie
/// within the table; what lies beyond it is left out. An index of no record throws std::out_of_range.
class TARN_API ToolpathTable : public ToolpathStream {
 public:
  enum Type : std::uint8_t {
    TYPE_NONE = 0,
    TYPE_COMMAND = 2,
    TYPE_PARAMETER = 3,
    TYPE_LINEAR = 4,
    TYPE_LINEAR_5D = 5,
    TYPE_LINEAR_ZXN = 6,
    TYPE_CIRCULAR = 7,
    TYPE_DWELL = 8,
    TYPE_GROUP = 9,
    TYPE_GROUP_END = 10,
  };

  enum ValueKind : std::uint32_t { VALUE_INTEGER, VALUE_DOUBLE, VALUE_TEXT, VALUE_WIDE_TEXT, VALUE_POINT };

  /// Dwells and the starts of groups count as moves.
  static constexpr unsigned CATEGORY_MOVE = 1;
  static constexpr unsigned CATEGORY_COMMAND = 2;

  /// The start of a group has STATE_POSITION and STATE_MOTION, though it holds no point.
  static constexpr unsigned STATE_POSITION = 1;
  static constexpr unsigned STATE_TOOL_AXIS = 2;
  static constexpr unsigned STATE_MOTION = 4;

  static constexpr unsigned CONTENT_PARAMETER = 0x1;
  static constexpr unsigned CONTENT_LINEAR = 0x2;
  static constexpr unsigned CONTENT_LINEAR_5D = 0x4;
  static constexpr unsigned CONTENT_DWELL = 0x8;
  static constexpr unsigned CONTENT_CIRCULAR = 0x10;
  static constexpr unsigned CONTENT_GROUP = 0x20;
  static constexpr unsigned CONTENT_COMMAND = 0x40;
  /// A line of any of the three types.
  static constexpr unsigned CONTENT_STRAIGHT = 0x80;
  static constexpr unsigned CONTENT_LINEAR_ZXN = 0x100;

  static constexpr unsigned NUMBER_OF_RECORDS_PER_BLOCK = 8192;

  struct Vector {
    double x, y, z;
  };
  static Vector getAsVector(const Vector3D& v) { return {v.x, v.y, v.z}; }
  static Vector getAsVector(const Point3D& p) { return {p.x, p.y, p.z}; }
  static Vector3D getAsVector3D(const Vector& v) { return {v.x, v.y, v.z}; }
  static Point3D getAsPoint3D(const Vector& v) { return {v.x, v.y, v.z}; }

  /// The type tells which member of the union is in use. Texts are ids for `getText` and `getWideText`.
  struct Record {
    struct Linear {
      Vector end;
      Movement movement;
    };
    struct Linear5D {
      Vector end, toolAxis;
      Movement movement;
    };
    struct LinearZXN {
      Vector end, zAxis, xAxis, contactNormal;
      Movement movement;
    };
    struct Circular {
      Vector end, center, normal;
      /// The sweep in radians, from the end of the move before. Never negative.
      double angle;
      Movement movement;
    };
    struct Parameter {
      std::uint32_t name;
      ValueKind kind;
      std::int32_t integer;
      double real;
      std::uint32_t text;
      Vector point;
    };

    Type type;
    union {
      // The largest comes first, so that a new record is zero throughout.
      LinearZXN linearZXN;
      Linear linear;
      Linear5D linear5D;
      Circular circular;
      Parameter parameter;
      std::uint32_t command;
      double dwellTime;
      std::uint32_t groupUri;
    };
  };

  struct SpatialState {
    Vector3D position;
    Vector3D toolAxis = Vector3D::getForward();
  };

  struct Content {
    /// The CONTENT bits.
    std::uint32_t flags = 0;
  };

  /// The table keeps no machine state, so this is always zero.
  struct State {
    std::uint32_t flags = 0;
  };

  // Recording. A null URI or parameter name throws NullPointerException; a null value is the empty text.

  /// Empties the table and forgets everything about the toolpath, its context included.
  void clear();

  /// Keeps the context. The first one decides the table's unit, which is millimetres until then.
  bool onContext(const NCContext& context);
  const NCContext& getContext() const { return m_context; }
  NCUnit::Unit getUnit() const { return m_unit.value_or(NCUnit::UNIT_MILLIMETERS); }

  using ToolpathStream::onCircularMove;
  using ToolpathStream::onLinear5DMove;
  using ToolpathStream::onLinearMove;

  /// Refused when the table is open. Events are stored whether it is or not.
  bool onOpen() override;
  /// Refused unless the table is open and outside a group.
  bool onClose() override;
  bool onToolChange() override { return true; }
  bool onBreak() override { return false; }
  bool onLinearExtrude(const Vector3D&, double, double) override { return false; }
  bool onCircularExtrude(const Vector3D&, const Vector3D&, const Vector3D&, double, double) override { return false; }
  bool onDwell(double time) override;
  /// After any five-axis move, this is stored as one too, with the tool axis +Z.
  bool onLinearMove(const Vector3D& end, Movement movement) override;
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                      Movement movement) override;
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement) override;
  /// Refused inside a group.
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onCommand(unsigned command) override;

  // Single records.

  std::size_t getNumberOfRecords() const { return m_records.size(); }
  bool isRecord(std::size_t index) const { return index < m_records.size(); }
  bool hasToolpath() const { return !m_records.empty(); }
  Record& getRecord(std::size_t index) { return m_records[checked(index)]; }
  const Record& getRecord(std::size_t index) const { return m_records[checked(index)]; }
  const std::string& getText(std::uint32_t id) const { return m_texts.get(id); }
  const std::wstring& getWideText(std::uint32_t id) const { return m_wideTexts.get(id); }

  /// The bytes of the records and texts in use, with two for each wide character.
  std::uint64_t getMemoryUsage() const;

  /// The CATEGORY bits.
  static unsigned getCategories(Type type);
  static bool isMove(const Record& record) { return getCategories(record.type) & CATEGORY_MOVE; }
  /// The end of a line or an arc. Expects a move; the origin for one without an end.
  static Vector3D getPosition(const Record& record);
  /// MOVEMENT_RAPID for a record that is neither line nor arc.
  static Movement getMovement(const Record& record);
  static bool isRapidMove(const Record& record);

  /// The STATE bits.
  unsigned getStateFlags(std::size_t index) const;
  State getState(std::size_t index) const;
  /// The value of a parameter. Empty for a point, and for any other record.
  Variant getParameter(std::size_t index) const;

  /// Where the tool stands after a record; an index beyond the table means after the last. Before any move that is the
  /// origin, and before any five-axis move the tool axis is +Z.
  SpatialState getSpatialState(std::size_t index) const;
  Vector3D getPosition(std::size_t index) const;

  /// The length of a line or an arc, and 0 for any other record. The first move starts at the origin.
  double getLength(std::size_t index) const { return std::sqrt(getLength2(index)); }
  double getLength2(std::size_t index) const;

  // Ranges.

  Content getContentDescription() const;

  /// The end of the first move. Not valid if that is an arc, lies in a group or comes after a dwell.
  Validified<SpatialState> findFirstPosition(std::size_t first, std::size_t last) const;
  /// The end of the last line or arc, with the tool axis +Z unless it has its own.
  Validified<SpatialState> findLastPosition(std::size_t first, std::size_t last) const;

  /// The first parameter of a name, or `last`. With `stripNamespace`, stored names are compared without theirs.
  std::size_t findParameter(std::size_t first, std::size_t last, std::string_view name, bool stripNamespace) const;

  /// How many records of a type the range begins with.
  std::size_t getNumberOfRecords(std::size_t first, std::size_t last, Type type) const;
  /// Where that run ends: the first record of another type, or `last`. 0 for an empty range.
  std::size_t hasRecord(std::size_t first, std::size_t last, Type type) const;

  // Replay.

  /// Sends one record of this table and returns the answer. No record needs `position`, the point before it.
  bool pushRecord(ToolpathStream* stream, const Record& record, const Vector3D& position) const;

  /// Sends `onOpen`, the records and `onClose`, and answers whether all were accepted. A stream that opened is closed,
  /// also when it or the listener stops the replay. The listener is asked at most once a second, and hears (1, 1) last.
  bool exportTo(ToolpathStream* stream, ProgressListener* listener = nullptr) const;

 private:
  Record& append(Type type);
  Record::Parameter& appendParameter(const char* name, ValueKind kind);
  bool pushParameter(ToolpathStream& stream, const Record::Parameter& parameter) const;

  std::size_t checked(std::size_t index) const;
  /// The end of the part of a range that lies in the table.
  std::size_t getCheckedEnd(std::size_t first, std::size_t last) const;
  /// The last record that matches, up to and with `index`; null if there is none.
  const Record* findLatest(std::size_t index, bool (*matches)(const Record&)) const;

  BlockStore<Record, NUMBER_OF_RECORDS_PER_BLOCK> m_records;
  TextPool<char> m_texts;
  TextPool<wchar_t> m_wideTexts;
  NCContext m_context;
  std::optional<NCUnit::Unit> m_unit;
  bool m_open = false;
  bool m_insideGroup = false;
  bool m_fiveAxis = false;
};

}  // namespace Tarn
