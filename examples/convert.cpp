// A small host of TarnNC10: reads an NC file into a table, checks and measures it, and writes it as XML.
//
// usage: convert [FILE]
//
// Without a file it first makes one. What it writes goes into the current folder.

#include <tarn/nc/analysis/NCAnalyze.h>
#include <tarn/nc/cycles/NCExpansionStream.h>
#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/KernelCLDReader.h>
#include <tarn/nc/io/MastercamNCIReader.h>
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/optimization/NCOptimizationFilter.h>
#include <tarn/nc/stream/NCParseException.h>
#include <tarn/nc/table/NCTable.h>
#include <tarn/nc/validation/NCValidateStream.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/FileSystem.h>

#include <cstdio>
#include <initializer_list>

using namespace Tarn;
using std::filesystem::path;

namespace {

// Producing a program: a host calls the events, and stops at the first that answers false.

NCTool makeTool(unsigned number, ToolGeometry::Type type, double diameter) {
  NCTool tool;
  tool.setNumber(number);
  tool.setType(type);
  tool.setCutterDiameter(diameter);
  tool.setShaftDiameter(diameter);
  tool.setFluteLength(20);
  tool.setShoulderLength(25);
  tool.setBodyLength(40);
  tool.setSpindleRPM(8000);
  return tool;
}

/// An ellipse in short straight moves, as a CAM kernel would deliver it.
bool millContour(NCStream& out) {
  constexpr int MOVES = 720;
  constexpr unsigned CUT = NCStream::getMovementFlags(NCStream::MOVEMENT_CUTTING) | NCStream::FLAG_START_CUTTING |
                           NCStream::FLAG_END_CUTTING;
  bool ok = out.onRapid({60, 0, 15}, 0) &&
            out.onLinear({60, 0, -3}, 300, NCStream::getMovementFlags(NCStream::MOVEMENT_PLUNGE));
  for (int i = 1; ok && i <= MOVES; ++i) {
    const Vector2D turn = Vector2D::getPolar(Math::TWO_PI * i / MOVES);
    ok = out.onLinear({60 * turn.x, 40 * turn.y, -3}, 900, NCStream::getPieceFlags(CUT, i == 1, i == MOVES));
  }
  return ok && out.onRapid({60, 0, 15}, 0);
}

/// Six holes on a circle, kept as one canned cycle.
bool drillPattern(NCStream& out) {
  NCCycle::Holes holes;
  for (int i = 0; i < 6; ++i) {
    holes.push_back(Vector3D::getFromVector(Vector2D::getPolar(25, Math::TWO_PI * i / 6), 0));
  }
  return out.onRapid({25, 0, 15}, 0) && NCCycle(&out).generateDrilling(holes, /*clearance=*/15, /*retract=*/2,
                                                                       /*stock=*/0, /*depth=*/12, /*feedrate=*/250, 0);
}

bool writeSampleProgram(NCStream& out) {
  const auto section = [&](const NCTool& tool, bool (*machine)(NCStream&)) {
    return out.onContext(NCContext()) && out.onTool(tool) && out.onSection() && machine(out) && out.onSectionEnd();
  };
  NCTool drill = makeTool(2, ToolGeometry::TOOL_DRILL, 5);
  drill.setTaperAngle(118);
  return out.onOpen() && section(makeTool(1, ToolGeometry::TOOL_FLAT_END_MILL, 10), millContour) &&
         section(drill, drillPattern) && out.onClose();
}

// Files.

/// Sends a program to a writer of the given class. The file gets its name only once it is whole.
template <typename Writer, typename Send>
void writeFile(const path& name, Send send) {
  const path draft = path(name) += ".part";
  try {
    FileOutputStream file(FileSystem::fromPath(draft));
    Writer writer(&file);
    if (!send(writer)) {
      throw IOException("the writer refused the program");
    }
    file.close();
    std::filesystem::rename(draft, name);
  } catch (...) {
    std::filesystem::remove(draft);
    throw;
  }
  std::printf("Wrote %s\n", std::filesystem::absolute(name).string().c_str());
}

NCTable readFile(const path& name) {
  if (!std::filesystem::is_regular_file(name)) {
    throw IOException("there is no such file");
  }
  CompactNCIReader compact;
  CutterLocationDataReader cutterLocations;
  KernelCLDReader kernelText;
  MastercamNCIReader ascii;
  for (NCReader* reader : std::initializer_list<NCReader*>{&compact, &cutterLocations, &kernelText, &ascii}) {
    if (reader->isValid(FileSystem::fromPath(name))) {
      NCTable table;
      reader->setNCStream(&table);
      if (!reader->import(FileSystem::fromPath(name))) {
        throw IOException("the file is damaged, or holds an event that a table does not store");
      }
      std::printf("Read %u sections in %u records\n", table.getNumberOfSections(), table.getNumberOfRecords());
      return table;
    }
  }
  throw IOException("the format is not known");
}

// Chains: each stage is given the next one, so they are built from the end.

void check(const NCTable& table) {
  NCStreamDefaultImpl end;
  NCValidateStream validator;
  validator.setNCStream(&end);
  validator.setUseLog(true);
  table.exportTo(&validator, nullptr);
  const bool clean = !validator.hasError() && !validator.hasWarning();
  std::printf("%s\n", clean ? "Checked without a finding" : Messages::getAsString(validator.getLog()).c_str());
}

void measure(const char* title, const NCTable& table, bool fitArcs) {
  NCAnalyze analyzer;
  NCOptimizationFilter arcs(&analyzer);
  arcs.setMaximumError(0.01);
  NCExpansionStream cycles(fitArcs ? static_cast<NCStream*>(&arcs) : &analyzer);
  if (!table.exportTo(&cycles, nullptr)) {
    std::printf("%s: not measured, since a cycle cannot be expanded\n", title);
    return;
  }
  const NCAnalyze::Stats& stats = analyzer.getStats();
  // Leads are fed too, and a file may mark no start of cutting at all.
  std::printf("%s: %u lines and %u arcs, %.1f mm at feed and %.1f mm rapid, %.2f minutes\n", title,
              stats.getNumberOfLinearMoves(), stats.getNumberOfCircularMoves(),
              stats.getCuttingDistance() + stats.getLeadDistance(), stats.getRapidDistance(),
              stats.machiningTimeInMinutes(/*rapidFeed=*/10000, /*feedFactor=*/1, /*toolChangeTime=*/8));
}

}  // namespace

int main(int argc, char** argv) {
  const path input = argc > 1 ? argv[1] : "sample.cnci";
  try {
    if (argc == 1) {
      writeFile<CompactNCIWriter>(input, writeSampleProgram);
    }
    const NCTable table = readFile(input);
    check(table);
    measure("As programmed", table, false);
    measure("With arcs fitted", table, true);
    writeFile<XMLNCWriter>(input.filename() += ".xml",
                           [&](NCStream& writer) { return table.exportTo(&writer, nullptr); });
    return 0;
  } catch (const ParseException& error) {
    const std::string line = error.getLineNumber() > 0 ? "line " + std::to_string(error.getLineNumber()) : "a line";
    std::fprintf(stderr, "%s: %s cannot be understood\n", input.string().c_str(), line.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", input.string().c_str(), error.what());
  }
  return 1;
}
