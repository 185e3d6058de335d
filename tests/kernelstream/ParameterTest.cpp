#include "Kernel.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

/// The recorder writes 1 and 1.0 alike, so integers are marked here.
struct Parameters {
  struct Marking : Session {
    bool onParameter(const char* name, int value) override { return log.note("onInteger", name, value); }
  } session;
  KernelReader reader{&session};

  explicit Parameters(bool inToolpath) {
    if (inToolpath) {
      reader.onToolpathOpen(0, 0);
      session.log.events.clear();
    }
  }

  /// The events, without the primary root, and "stop" if the reading would.
  std::string send(const std::string& name, const wchar_t* value) {
    const bool goOn = reader.onParameter(name, value);
    std::string result;
    for (const ToolpathEvent& event : std::exchange(session.log.events, {})) {
      result += event.text + ' ';
    }
    if (const std::size_t root = result.find(TARN_PRIMARY_ROOT); root != result.npos) {
      result.replace(root, std::strlen(TARN_PRIMARY_ROOT), "/");
    }
    return std::string(Messages::trim(result + (goOn ? "" : "stop")));
  }
};

struct Case {
  const char* name;
  const wchar_t* value;
  std::string result;
};

const std::string REFUSED = R"(onError(L"Internal CAM kernel error.") stop)";

/// The cases go to one reader, in their order.
void expectResults(Parameters&& parameters, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(parameters.send(c.name, c.value), c.result) << c.name << '=' << show(c.value);
  }
}

TEST(KernelParameters, OutsideAToolpath) {
  expectResults(
      Parameters(false),
      {
          {"memory-conservation-mode", L"True", R"(onInteger("memory-conservation-mode", 1))"},
          {"memory-conservation-mode", L"False", ""},
          {"toolpathObjectID", L"7", R"(onInteger("toolpathObjectID", 7))"},
          {"toolpathObjectIndex", L"-1", R"(onError(L"Internal Vela kernel error: invalid parameter.") stop)"},
          {"toolpathObjectIndex", L"x", R"(onError(L"Internal Vela kernel error: invalid parameter.") stop)"},
          {TARN_KERNEL_ROOT "camkernel/crashdump", L"a",
           "onParameter(\"" TARN_KERNEL_ROOT "camkernel/crashdump\", L\"a\")"},
          {"kind", L"NCStream::KIND_TIME", R"(onInteger("kind", 4))"},
          {"adaptiveFeedrate", L"fast", REFUSED},
          {"customFeedrate", L"nan", REFUSED},
          {"cutterDiameter", L"6", "stop"},
      });
}

TEST(KernelParameters, InsideAToolpath) {
  expectResults(
      Parameters(true),
      {
          {"toolpathObjectID", L"7", R"(onError(L"Internal Vela kernel error: unexpected parameter.") stop)"},
          {"radiusCompensation", L"center", R"(onParameter("/nc/parameter/radius-compensation", "center"))"},
          {"radiusCompensation", L"Left", REFUSED},
          {"direction", L"climb", R"(onParameter("direction", "climb"))"},
          {"threading", L"center", REFUSED},
          {"axialEngagement", L"1.05", R"(onParameter("/nc/parameter/axial-engagement", 1.05))"},
          {"axialEngagement", L"1.06", REFUSED},
          {"axialEngagement", L"deep", REFUSED},
          {"pierce", L"True", R"(onInteger("pierce", 1))"},
          {"pierce", L"False", REFUSED},
          {"shapeArea", L"0", R"(onInteger("kind", 7) onParameter("/nc/parameter/shape-area", 0))"},
          {"shapePerimeter", L"2", R"(onInteger("kind", 2) onParameter("/nc/parameter/shape-perimeter", 2))"},
          {"shapePerimeter", L"-0.01", REFUSED},
          {"toolHolderLength", L"40", R"(onParameter("holder-length", L"40"))"},
          {"minimumToolLength", L"40", R"(onParameter("minimum-tool-length", 40))"},
          {"depthOfCut", L"deep", R"(onParameter("depthOfCut", -1))"},
          {"level", L"1.5", R"(onInteger("level", -1))"},
          {"clearance", L"[1, 2, 3]", R"(onParameter("clearance", (1, 2, 3)))"},
          {"clearance", L"5", R"(onParameter("clearance", 5))"},
          {"profileRoughingCycle", L"2", R"(onParameter("cutfeedrate", 0) onInteger("profileRoughingCycle", 2))"},
          {"turn-canned-cycle-path", L"False", R"(onParameter("/nc/parameter/turn-canned-cycle-path", "False"))"},
          {"turn-canned-cycle-path", L"false", R"(onParameter("/nc/parameter/turn-canned-cycle-path", "True"))"},
          {"not 4-axis surface", L"False", ""},
          {"not 4-axis surface", L"True", R"(onInteger("not 4-axis surface", 1))"},
          {"not 4-axis surface", L"True", ""},
          {"shaft and holder collision detected", L"True", R"(onInteger("shaft and holder collision detected", 1))"},
          {"shaft and holder collision detected", L"True", ""},
      });
}

TEST(KernelParameters, AKindTypesTheNextParameterOnly) {
  expectResults(Parameters(true), {
                                      {"kind", L"NCStream::KIND_SPATIAL", R"(onInteger("kind", 2))"},
                                      {"a", L"(1, 2, 3)", R"(onParameter("a", (1, 2, 3)))"},
                                      {"a", L"(1, 2, 3)", "onParameter(\"a\", L\"(1, 2, 3)\")"},
                                      {"kind", L"NCStream::KIND_UNITLESS", R"(onInteger("kind", 1))"},
                                      {"a", L"2", R"(onInteger("a", 2))"},
                                      {"kind", L"NCStream::KIND_UNITLESS", R"(onInteger("kind", 1))"},
                                      {"a", L"2.5", R"(onParameter("a", 2.5))"},
                                      {"kind", L"NCStream::KIND_VOLTAGE", R"(onInteger("kind", 12))"},
                                      {"a", L"2", R"(onParameter("a", 2))"},
                                      {"kind", L"other", R"(onParameter("kind", L"other"))"},
                                  });

  Host host;
  host.read(written([](KernelOutputStream& out) {
    out.writeToolpathOpen();
    out.writeParameter(L"kind", L"NCStream::KIND_TIME");
    out.writeDebug(L"in between");
    out.writeParameter(L"a", L"2");
  }));
  EXPECT_EQ(host.take().back(), R"(onParameter("a", L"2"))");
}

TEST(KernelParameters, AFeedServesOneMove) {
  Host host;
  KernelReader& reader = host.reader;
  reader.onParameter("adaptiveFeedrate", L"1");
  reader.onParameter("customFeedrate", L"2");
  reader.onToolpathOpen(0, 0);
  reader.onLinearMove({}, NCStream::MOVEMENT_PLUNGE);
  reader.onParameter("customFeedrate", L"500");
  reader.onParameter("adaptiveFeedrate", L"800");
  reader.onCircularMove({}, {}, Vector3D::Z, NCStream::MOVEMENT_CUTTING);
  reader.onLinear5DMove({}, Vector3D::Z, NCStream::MOVEMENT_CUTTING);
  reader.onLinearMove({}, NCStream::MOVEMENT_CUTTING);
  EXPECT_THAT(host.take(),
              ElementsAre("onOpen()", "onLinearMove((0, 0, 0), 2, plunge)",
                          "onCircularMove((0, 0, 0), (0, 0, 0), (0, 0, 1), 800, reduced)",
                          "onLinear5DMove((0, 0, 0), (0, 0, 1), 500, cutting)", "onLinearMove((0, 0, 0), cutting)"));
}

}  // namespace
}  // namespace Tarn::Testing
