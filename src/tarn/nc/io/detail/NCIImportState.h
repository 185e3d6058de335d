#pragma once

#include <tarn/nc/cycles/NCCycle.h>
#include <tarn/nc/io/MastercamNCIReader.h>
#include <tarn/nc/io/detail/NCIFields.h>
#include <tarn/nc/values/NCContext.h>

#include <optional>

namespace Tarn {

/// One import of ASCII NCI.
///
/// The text is a sequence of records of two lines each: an integer code, and the values that the code calls for,
/// separated by blanks. Records with other codes are skipped. Context and tool records send nothing: they fill one
/// context and one tool, which keep their values and are sent at each section start.
class MastercamNCIReader::ImportState {
 public:
  enum Code {
    RAPID = 0,
    LINEAR = 1,
    CW_ARC = 2,
    CCW_ARC = 3,
    DWELL = 4,
    FIVE_AXIS = 11,
    DRILL_BLOCK_END = 80,
    DRILL_BLOCK = 81,
    DRILL_BLOCK_EXTRA = 82,
    FURTHER_HOLE = 100,
    NULL_TOOL_CHANGE = 1000,
    FIRST_TOOL = 1001,
    TOOL_CHANGE = 1002,
    PROGRAM_END = 1003,
    COMMENT = 1008,
    WORK_ORIGIN = 1013,
    WORK_PLANE = 1014,
    UNIT = 1016,
    VIEW = 1027,
    FILE_HEADER = 1050,
    TOOL_DEFINITION = 20004,
    TOOL_OUTER_DIAMETER = 20006,
    TOOL_LENGTHS = 20007,
  };

  ImportState(const MastercamNCIReader& reader, NCStream& target, SequentialLineReader& lines)
      : m_reader(reader),
        m_target(target),
        m_lines(lines),
        m_expandCycles(reader.m_expandCycles),
        m_passThroughLineNumbers(reader.getPassThroughLineNumbers()),
        m_cycle(&target) {}

  /// Sends everything between `onOpen` and `onClose`.
  bool parse();

 private:
  enum DrillType : std::uint32_t { DRILL, PECK, CHIP_BREAK, TAP, BORE, STOP_BORE, FINE_BORE };

  /// What may differ from hole to hole.
  struct Hole {
    Vector3D position;
    double feed;
    double dwell;
    bool leftHand;
  };

  /// A canned cycle, from its first hole to its end record.
  struct DrillBlock {
    DrillType type;
    double clearance;
    double retract;
    double stock;
    double depth;
    double incrementalDepth;
    double shift;
    Hole first;
  };

  bool nextLine();
  NCIFields scan(std::string_view format) const { return {m_line, m_lineNumber, format}; }
  bool readRecord(int code);

  bool readStraightMove(bool rapid);
  bool readArc(bool clockwise);
  bool readDwell();
  bool readFiveAxisMove();
  unsigned getFlags(std::uint32_t compensationCode, std::uint32_t flagCode);
  double getFeed(float feed);

  bool readSectionStart(bool always);
  bool endSection();
  void readWorkOrigin();
  void readWorkPlane();

  void readToolDefinition();
  void readToolOuterDiameter();
  void readToolLengths();

  bool readDrillBlock();
  bool readFurtherHole();
  bool addHole(const Hole& hole);
  bool expandHole(const Hole& hole);
  bool generateHoles();
  bool endDrillBlock();

  const MastercamNCIReader& m_reader;
  NCStream& m_target;
  SequentialLineReader& m_lines;
  const bool m_expandCycles;
  const bool m_passThroughLineNumbers;
  std::string_view m_line;
  unsigned m_lineNumber = 0;

  NCContext m_context;
  std::optional<NCContext> m_sectionContext;  // set while a section is open
  Vector3D m_pendingOrigin;
  NCTool m_tool;

  Vector3D m_position;
  float m_lastFeed = 1;
  unsigned m_compensationFlags = 0;

  NCCycle m_cycle;
  std::optional<DrillBlock> m_block;  // set while a block is open
  NCCycle::Holes m_holes;
};

}  // namespace Tarn
