// Random programs that keep every rule must pass the validator untouched and silent. A single breach put anywhere into
// one must be reported once, under its own text and with the number of the place where it stands.

#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/validation/NCValidateStream.h>
#include <tarn/utils/text/Messages.h>

#include <functional>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/Validators.h"

namespace Tarn::Testing {
namespace {

constexpr unsigned STARTS = NCStream::FLAG_START_CUTTING, ENDS = NCStream::FLAG_END_CUTTING;
constexpr double NaN = Math::NOT_A_NUMBER;

// The writer counts on silence from the validator, so the diameter passed in must be positive.
NCTool ballMill(double diameter) {
  NCTool tool;
  tool.setType(ToolGeometry::TOOL_BALL_END_MILL);
  tool.setCutterDiameter(diameter);
  tool.setBodyLength(50);
  return tool;
}

/// What the validator knows after an event of a correct program.
struct State {
  bool open = false;
  bool inSection = false;
  bool inGroup = false;
  // True from a move with STARTS alone until one with ENDS. Plain rapids and tool changes are left
  // out meanwhile.
  bool cutting = false;
  // Set by the first five-axis move of a section and kept until the next section. From then on
  // plain rapid and linear moves would be reported as mixed motion.
  bool fiveAxis = false;
  // False from onSection until the first rapid has arrived, the gap in which breaches about an
  // unknown start fit.
  bool positionKnown = false;
  /// A context or a tool has come for the next section.
  bool prepared = false;
  // The value 0, 1 or 2 from the latest context. It decides which five-axis forms are allowed.
  unsigned multiAxisMode = 0;
  // Holds a real position only while positionKnown is true; a new section sets it back to the
  // origin.
  Vector3D position;
  /// The number that a finding would carry.
  unsigned number = 0;
};

/// A correct program of a few sections, and the state after each of its events.
class ProgramWriter {
 public:
  // The seed alone determines the program, so a seed named in a failure brings the same program
  // back.
  explicit ProgramWriter(std::uint64_t seed) : m_random(seed) {}

  void write() {
    // A second program on the same stream checks that a close followed by an opening starts clean.
    const unsigned programs = 1 + m_random.below(2);
    for (unsigned p = 0; p < programs; ++p) {
      free();
      emit(true, [](NCStream& s) { return s.onOpen(); });
      // The opening restarts the count and forgets the line number. emit has already stored a
      // state with the old values, so it has to be replaced by snapshotAgain below.
      m_count = 0;
      m_line.reset();
      m_state.open = true;
      snapshotAgain();
      const unsigned sections = 1 + m_random.below(3);
      for (unsigned i = 0; i < sections; ++i) {
        free();
        section();
      }
      free();
      emit(true, [](NCStream& s) { return s.onClose(); });
      m_state.open = false;
      snapshotAgain();
    }
    // Events after the close cover the states in which the stream is shut again.
    free();
  }

  NCRecorder program;
  std::vector<State> states;  // states[i]: after the first i events

 private:
  // Records one event and appends the state after it. The argument validated says whether the
  // event counts towards the number of a finding. A caller that changes m_state after this call
  // must call snapshotAgain, or the stored state lags behind the event.
  void emit(bool validated, std::function<bool(NCStream&)> event) {
    if (states.empty()) {
      // The state before the first event is stored as well, so states ends up one longer than the
      // events.
      states.push_back(m_state);
    }
    EXPECT_TRUE(event(program));
    if (validated) {
      ++m_count;
    }
    states.push_back(m_state);
    snapshotAgain();
  }
  void snapshotAgain() { states.back() = m_state, states.back().number = m_line.value_or(m_count); }

  /// Events that are accepted anywhere once the stream is open, or everywhere.
  void free() {
    // Adds none, one or two events.
    for (unsigned n = m_random.below(3); n > 0; --n) {
      // On a closed stream the draw stays below 5, which leaves the comment, the pass-through, the
      // stock, the dwell and the line number.
      switch (m_random.below(m_state.open ? 12 : 5)) {
        // This and the next two kinds pass false because they do not raise the number of a
        // finding.
        case 0: emit(false, [](NCStream& s) { return s.onComment(L"\U0001F527 tool \u00e9"); }); break;
        case 1: emit(false, [](NCStream& s) { return s.passThrough("M00"); }); break;
        case 2: emit(false, [](NCStream& s) { return s.onStock({0, 0, 0}, {1, 1, 1}); }); break;
        // The time is drawn while the event is being recorded. Replays use the recorded event, so
        // they repeat the same value.
        case 3: emit(true, [this](NCStream& s) { return s.onDwell(m_random.real(0, 2), 0); }); break;
        case 4: {
          // m_lastLine carries on across programs, so the line numbers keep rising and no two
          // events share one.
          const unsigned line = ++m_lastLine;
          m_line = line;
          emit(true, [line](NCStream& s) { return s.onLineNumber(line); });
          break;
        }
        case 5: emit(true, [](NCStream& s) { return s.onCommand(NCStream::OPTIONAL_STOP); }); break;
        case 6: emit(true, [](NCStream& s) { return s.onMachineCommand(8); }); break;
        case 7: emit(true, [](NCStream& s) { return s.onSkip(); }); break;
        case 8: emit(true, [](NCStream& s) { return s.onParameter("depth", Point3D(1, 2, 3)); }); break;
        case 9: emit(true, [](NCStream& s) { return s.onParameter("depth", 1e300); }); break;
        case 10: emit(true, [](NCStream& s) { return s.onParameter("name", L"\U00010348"); }); break;
        default: emit(true, [](NCStream& s) { return s.onParameter("count", "7"); }); break;
      }
    }
  }

  void section() {
    NCContext context;
    // Modes 0 to 2 all occur, because the validator treats five-axis moves differently in them.
    const unsigned mode = m_random.below(3);
    context.setMultiAxisMode(NCContext::MultiAxisMode(mode));
    m_state.multiAxisMode = mode;
    context.setOrigin(m_random.position());
    // Set ahead of the context, so that the states after context and tool both show that something
    // waits for the next section.
    m_state.prepared = true;
    emit(true, [context](NCStream& s) { return s.onContext(context); });
    const NCTool tool = ballMill(m_random.real(1, 20));
    emit(true, [tool](NCStream& s) { return s.onTool(tool); });
    if (m_random.chance(0.3)) {
      emit(true, [](NCStream& s) { return s.onParameter("count", 3); });
    }
    emit(true, [](NCStream& s) { return s.onSection(); });
    m_state.inSection = true;
    m_state.prepared = false;
    // What was known in the previous section no longer holds. The snapshot below makes the place
    // between onSection and the first move available to breaches.
    m_state.positionKnown = m_state.fiveAxis = m_state.cutting = false;
    m_state.position = {};
    snapshotAgain();
    // The first move makes the position known, which arcs and the "drilling" group depend on.
    rapid();
    // Between 5 and 29 steps, some of which emit nothing because their move does not fit the
    // state.
    for (unsigned n = 5 + m_random.below(25); n > 0; --n) {
      step(mode);
    }
    // An open group and an unfinished cut are both closed before the section ends; a cut left
    // running would be reported there.
    if (m_state.inGroup) {
      emit(true, [](NCStream& s) { return s.onGroupEnd(); });
      m_state.inGroup = false;
      snapshotAgain();
    }
    if (m_state.cutting) {
      stopCutting();
    }
    emit(true, [](NCStream& s) { return s.onSectionEnd(); });
    m_state.inSection = false;
    snapshotAgain();
  }

  // To be called after the move has been emitted: it corrects the state that emit stored with the
  // old position.
  void arrive(const Vector3D& end) {
    m_state.position = end;
    m_state.positionKnown = true;
    snapshotAgain();
  }

  void rapid() {
    const Vector3D end = m_random.position();
    // After a five-axis move the plain form would be reported as mixed motion. The same choice is
    // made when a cut is stopped.
    if (m_state.fiveAxis) {
      const Vector3D axis = m_random.direction();
      emit(true, [=](NCStream& s) { return s.onRapid5D(end, axis, 0); });
    } else {
      emit(true, [=](NCStream& s) { return s.onRapid(end, 0); });
    }
    arrive(end);
  }

  // To be called only while cutting, since ENDS without a running cut is itself a finding.
  void stopCutting() {
    const Vector3D end = m_random.position();
    if (m_state.fiveAxis) {
      const Vector3D axis = m_random.direction();
      emit(true, [=](NCStream& s) { return s.onLinear5D(end, axis, 100, ENDS); });
    } else {
      emit(true, [=](NCStream& s) { return s.onLinear(end, 100, ENDS); });
    }
    m_state.cutting = false;
    arrive(end);
  }

  /// Start or end a cut now and then.
  unsigned flags() {
    // A call may change m_state.cutting, so it must be made once for a move and only if that move
    // is then emitted.
    if (!m_random.chance(0.3)) {
      return 0;
    }
    // A running cut can only end. Otherwise a move starts one and, in a fifth of the cases, ends
    // it again itself.
    const unsigned flags = m_state.cutting ? ENDS : (m_random.chance(0.2) ? STARTS | ENDS : STARTS);
    // STARTS together with ENDS leaves no cut running, so just STARTS alone counts.
    m_state.cutting = flags == STARTS;
    return flags;
  }

  void step(unsigned mode) {
    const Vector3D end = m_random.position();
    // A tenth of the steps has feedrate 0, which the validator must accept.
    const double feed = m_random.chance(0.1) ? 0 : m_random.real(1, 5000);
    switch (m_random.below(14)) {
      case 0:
        // A rapid during a cut would be reported, so the step is then left out.
        if (!m_state.cutting) {
          rapid();
        }
        break;
      case 1: {
        // Leaves before flags() is called, so no start or end of a cut is noted for a move that is
        // not sent.
        if (m_state.fiveAxis) {
          break;
        }
        const unsigned f = flags();
        emit(true, [=](NCStream& s) { return s.onLinear(end, feed, f); });
        arrive(end);
        break;
      }
      case 2: {
        const unsigned f = flags();
        const Vector3D axis = m_random.direction();
        emit(true, [=](NCStream& s) { return s.onLinear5D(end, axis, feed, f); });
        // From here to the end of the section, rapid() and stopCutting() use their five-axis forms
        // and plain linear steps are left out.
        m_state.fiveAxis = true;
        arrive(end);
        break;
      }
      case 3: {
        // Mode 2 does not support the forms with an X axis.
        if (mode == 2) {
          break;
        }
        const unsigned f = flags();
        const Vector3D z = m_random.direction();
        // The cross product is perpendicular to z, and scaling it to length 1 avoids the finding
        // about normalization.
        const Vector3D x = Vector3D::cross(z, m_random.direction()).getNormalized();
        // A zero contact normal is accepted, so both a zero one and a unit one are tried.
        const Vector3D normal = m_random.chance(0.5) ? Vector3D::O : m_random.direction();
        const bool isRapid = m_random.chance(0.3);
        emit(true, [=](NCStream& s) {
          // This form of the rapid takes cutting flags and is allowed during a cut, unlike the
          // plain rapid.
          return isRapid ? s.onRapid5D(end, z, x, normal, f) : s.onLinear5D(end, z, x, normal, feed, f);
        });
        m_state.fiveAxis = true;
        arrive(end);
        break;
      }
      case 4:
      case 5:
      case 6:
      // Four of the fourteen draws lead here, which gives the radius checks the largest share.
      case 7: arc(feed); break;
      case 8: {
        const unsigned f = flags();
        const Vector3D a = m_random.position(), b = m_random.position();
        const bool isSpline = m_random.chance(0.5);
        emit(true,
             [=](NCStream& s) { return isSpline ? s.onSpline(a, b, end, feed, f) : s.onBezier(a, b, end, feed, f); });
        arrive(end);
        break;
      }
      case 9: {
        const unsigned f = flags();
        static const Vector3D POINTS[] = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
        static const double KNOTS[] = {0, 0, 0, 1, 1, 1};
        // No arrive() follows: the position stays as it was, and an arc drawn next starts from
        // there.
        emit(true, [=](NCStream& s) { return s.onNURBS(POINTS, 3, KNOTS, 6, feed, f); });
        break;
      }
      case 10:
        emit(true, [=](NCStream& s) { return s.onLinearExtrude(end, feed, 0.25); });
        arrive(end);
        break;
      case 11:
        switch (m_random.below(4)) {
          case 0: emit(true, [](NCStream& s) { return s.onCoolant(1, NCStream::COOLANT_LEVEL_HIGH); }); break;
          case 1: emit(true, [=](NCStream& s) { return s.onSpindleSpeed(feed); }); break;
          case 2: emit(true, [](NCStream& s) { return s.onRadiusCompensationMode(true); }); break;
          default: emit(true, [](NCStream& s) { return s.onRadiusCompensation(NCStream::RADIUS_COMPENSATION_RIGHT); });
        }
        break;
      case 12:
        // A tool change during a cut would be reported as well.
        if (!m_state.cutting) {
          emit(true, [](NCStream& s) { return s.onToolChange(); });
        }
        break;
      default:
        if (m_state.inGroup) {
          emit(true, [](NCStream& s) { return s.onGroupEnd(); });
        } else {
          emit(true, [](NCStream& s) { return s.onGroup("drilling"); });
        }
        // Changed after the event, so the stored state needs a new snapshot. The free events that
        // follow can then land inside the group or just behind it.
        m_state.inGroup = !m_state.inGroup;
        snapshotAgain();
        free();
    }
  }

  /// Turns about a centre at the height of the start, maybe climbing along the axis as it goes.
  void arc(double feed) {
    const Vector3D start = m_state.position;
    // The centre has the same z as the start, so the radius vector lies flat and can be turned in
    // the XY plane.
    const Vector3D center = start + Vector3D(m_random.real(-50, 50), m_random.real(-50, 50), 0);
    const double angle = m_random.real(-3, 3);
    const Vector3D radius = start - center;
    // Rotates the radius by the angle: (10, 0) turned by a right angle becomes (0, 10). Its length
    // stays the same but for rounding, so the arc is no spiral, and the random z makes it climb.
    const Vector3D turned(radius.x * std::cos(angle) - radius.y * std::sin(angle),
                          radius.x * std::sin(angle) + radius.y * std::cos(angle), m_random.real(-5, 5));
    const Vector3D end = center + turned;
    const Vector3D normal = m_random.chance(0.5) ? Vector3D::Z : -Vector3D::Z;
    const unsigned kind = m_random.below(8);
    // Kinds 6 and 7 are full circles, which have to end where they start.
    const Vector3D target = kind >= 6 ? start : end;
    const unsigned f = flags();
    emit(true, [=](NCStream& s) {
      switch (kind) {
        case 0: return s.onCWArc(center, target, normal, feed, f);
        case 1: return s.onCCWArc(center, target, normal, feed, f);
        case 2: return s.onCircular(center, target, normal, angle, feed, f);
        case 3: return s.onCWArcExtrude(center, target, normal, feed, 0.5, f);
        case 4: return s.onCCWArcExtrude(center, target, normal, feed, 0.5, f);
        case 5: return s.onCircularExtrude(center, target, normal, angle, feed, 0.5, f);
        case 6: return s.onCWCircle(center, target, normal, feed, f);
        default: return s.onCCWCircle(center, target, normal, feed, f);
      }
    });
    arrive(target);
  }

  // All choices come from this one generator in order, so an added or removed draw changes the
  // programs of all seeds.
  Random m_random;
  State m_state;
  // Counted events since the latest opening; it gives the number while no line number is known.
  unsigned m_count = 0;
  unsigned m_lastLine = 0;
  // Empty from an opening until the first line number, and then the latest one.
  std::optional<unsigned> m_line;
};

struct Checked : KeepingFindings<NCValidateStream> {
  // The test of correct programs passes a small allowance for the rounding of turned arcs; the
  // breach test keeps 0.
  explicit Checked(double spiralAllowance = 0) {
    setNCStream(&out);
    setUseLog(true);
    setMaximumSpiralRadiiAllowance(spiralAllowance);
  }
  NCRecorder out;
};

TEST(NCValidateStreamRandom, PassesCorrectProgramsOnSilentlyAndUnchanged) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    ProgramWriter writer(seed);
    writer.write();
    Checked validator(1e-6);
    // Sends the recorded events one after the other to the validator, whose output must then equal
    // the record.
    EXPECT_TRUE(writer.program.replay(validator));
    EXPECT_EQ(validator.out.texts(), writer.program.texts()) << "seed " << seed;
    EXPECT_THAT(validator.findings, testing::IsEmpty()) << "seed " << seed;
    EXPECT_FALSE(validator.hasError() || validator.hasWarning());
    EXPECT_TRUE(validator.isValid());
    // Ends the test at the first seed that fails, so that one cause does not flood the output.
    ASSERT_FALSE(HasFailure()) << "seed " << seed;
  }
}

/// A breach, the states of a correct program that it fits, and the finding that it gives there.
struct Breach {
  std::function<bool(const State&)> fits;
  // Gets the state at its place, so that a move can aim at the current position and choose the
  // form that fits the section.
  std::function<bool(NCStream&, const State&)> send;
  std::function<std::string(const State&)> finding;
};

// Gives the form in which findings are kept: "E", 12 and "Group not open." become "E12 Group not
// open.".
std::string text(const char* kind, unsigned number, const std::wstring& message) {
  return Variant::getSubstitution("%1%2 %3", {kind, number, message});
}
// Puts the values into the pattern through Variant, so that numbers such as NaN are printed by the
// library and not spelled out here.
template <typename... Arguments>
std::wstring fill(const wchar_t* pattern, const Arguments&... arguments) {
  return Variant::getSubstitution(pattern, {Variant(arguments)...});
}

TEST(NCValidateStreamRandom, ReportsOneBreachAnywhereWithItsNumber) {
  const auto open = [](const State& s) { return s.open; };
  const auto closed = [](const State& s) { return !s.open; };
  const auto between = [](const State& s) { return s.open && !s.inSection; };
  const auto moving = [](const State& s) { return s.inSection && s.positionKnown; };
  // Plain linear and rapid breaches use this, because after a five-axis move they would add a
  // finding about mixed motion.
  const auto threeAxis = [](const State& s) { return s.inSection && s.positionKnown && !s.fiveAxis; };
  const auto anywhere = [](const State&) { return true; };
  // The rest of the program runs on after a breach and must stay silent, so a breach may upset
  // nothing that later events rely on. A group opened by a breach is therefore closed at once,
  // five-axis breaches fit only where such a move has already occurred, and a repeated opening
  // fits only while no context or tool is waiting.
  const Breach breaches[] = {
      {[](const State& s) { return s.open && !s.inSection && !s.prepared; },
       [](NCStream& s, const State&) { return s.onOpen(); },
       [](const State& s) { return text("E", s.number, L"Stream is already open."); }},
      {closed, [](NCStream& s, const State&) { return s.onCommand(NCStream::STOP); },
       [](const State& s) { return text("E", s.number, L"Stream is not open."); }},
      {anywhere, [](NCStream& s, const State&) { return s.onDwell(-2.5, 0); },
       [](const State& s) { return text("E", s.number, L"Negative dwelling time '-2.5'."); }},
      {open, [](NCStream& s, const State&) { return s.onParameter(nullptr, 1); },
       [](const State& s) { return text("E", s.number, L"Invalid parameter name."); }},
      {open, [](NCStream& s, const State&) { return s.onParameter("depth", NaN); },
       [](const State& s) {
         return text("W", s.number, fill(L"Non-number value '%1' for parameter '%2'.", NaN, "depth"));
       }},
      {open, [](NCStream& s, const State&) { return s.onParameter("depth", static_cast<const char*>(nullptr)); },
       [](const State& s) { return text("E", s.number, L"Invalid value for parameter 'depth'."); }},
      {between, [](NCStream& s, const State&) { return s.onCoolant(1, NCStream::COOLANT_LEVEL_LOW); },
       [](const State& s) { return text("E", s.number, L"Section not open."); }},
      {between, [](NCStream& s, const State&) { return s.onToolChange(); },
       [](const State& s) { return text("E", s.number, L"Section not open."); }},
      {[](const State& s) { return s.inSection; }, [](NCStream& s, const State&) { return s.onSpindleSpeed(-1e300); },
       [](const State& s) { return text("W", s.number, fill(L"Invalid spindle speed '%1'.", -1e300)); }},
      {[](const State& s) { return s.inSection && !s.inGroup; },
       [](NCStream& s, const State&) { return s.onGroupEnd(); },
       [](const State& s) { return text("E", s.number, L"Group not open."); }},
      {[](const State& s) { return s.inSection && !s.inGroup; },
       [](NCStream& s, const State&) { return s.onGroup(nullptr) && s.onGroupEnd(); },
       [](const State& s) { return text("E", s.number, L"Invalid uri for group."); }},
      {[](const State& s) { return s.inSection && !s.positionKnown; },
       [](NCStream& s, const State&) { return s.onGroup("drilling") && s.onGroupEnd(); },
       [](const State& s) { return text("E", s.number, L"Unknown start position for cycle."); }},
      {[](const State& s) { return s.inSection && !s.cutting; },
       [](NCStream& s, const State& at) {
         // Takes the form that the section already uses, so that the missing cut remains the only
         // finding.
         return at.fiveAxis ? s.onLinear5D(at.position, Vector3D::Z, 1, ENDS) : s.onLinear(at.position, 1, ENDS);
       },
       [](const State& s) { return text("W", s.number, L"End of cutting move when not cutting."); }},
      {[](const State& s) { return s.inSection && s.cutting; },
       [](NCStream& s, const State& at) { return s.onBezier(at.position, at.position, at.position, 1, STARTS); },
       [](const State& s) { return text("W", s.number, L"Start of cutting move when already cutting."); }},
      {[=](const State& s) { return threeAxis(s) && !s.cutting; },
       [](NCStream& s, const State& at) { return s.onRapid(at.position, ENDS); },
       [](const State& s) { return text("W", s.number, L"Change of cutting/non-cutting state for rapid move."); }},
      {threeAxis, [](NCStream& s, const State& at) { return s.onLinear(at.position, -1, 0); },
       [](const State& s) { return text("W", s.number, L"Invalid feedrate '-1'."); }},
      {moving,
       [](NCStream& s, const State& at) {
         // The circle ends at its start with radius 1, so the normal of length 2 is all that is
         // wrong with it.
         return s.onCWCircle(at.position + Vector3D::X, at.position, {0, 0, 2}, 1, 0);
       },
       [](const State& s) { return text("E", s.number, L"Circular move normal not normalized."); }},
      {moving,
       [](NCStream& s, const State& at) {
         // Start and end coincide 1 away from the centre; only the sweep is not a number.
         return s.onCircular(at.position + Vector3D::X, at.position, Vector3D::Z, NaN, 1, 0);
       },
       [](const State& s) { return text("E", s.number, fill(L"Invalid sweep '%1'.", NaN)); }},
      {moving,
       [](NCStream& s, const State& at) {
         // The centre is the start itself, so the start radius is 0 while the end lies 1 away.
         return s.onCCWArc(at.position, at.position + Vector3D::X, Vector3D::Z, 1, 0);
       },
       [](const State& s) {
         // The text names the end of the arc, position plus X, and not the centre.
         return text("E", s.number,
                     fill(L"Invalid start and center for circle at '%1'.", (s.position + Vector3D::X).getAsString()));
       }},
      {[](const State& s) { return s.inSection; },
       [](NCStream& s, const State&) { return s.onNURBS(&Vector3D::X, 1, nullptr, 0, 1, 0); },
       [](const State& s) { return text("E", s.number, L"Invalid knots for NURBS."); }},
      {[](const State& s) { return s.inSection && !s.positionKnown; },
       [](NCStream& s, const State&) { return s.onCCWArc(Vector3D::X, 2 * Vector3D::X, Vector3D::Z, 1, 0); },
       [](const State& s) { return text("E", s.number, L"Unknown start position for circular move."); }},
      {[=](const State& s) { return moving(s) && s.fiveAxis && !s.cutting; },
       [](NCStream& s, const State& at) { return s.onRapid(at.position, 0); },
       [](const State& s) { return text("W", s.number, L"Mixed multi-axis and 3-axis motion."); }},
      {[=](const State& s) { return moving(s) && s.fiveAxis && s.multiAxisMode == 0; },
       [](NCStream& s, const State& at) {
         // The axis has length 2, and the condition above restricts the breach to mode 0, in which
         // that is reported.
         return s.onLinear5D(at.position, {0, 0, 2}, 1, 0);
       },
       [](const State& s) {
         return text("W", s.number, fill(L"Tool axis not normalized '%1'.", Vector3D(0, 0, 2).getAsString()));
       }},
      {[=](const State& s) { return moving(s) && s.fiveAxis && s.multiAxisMode == 2; },
       [](NCStream& s, const State& at) { return s.onLinear5D(at.position, Vector3D::Z, Vector3D::X, {}, 1, 0); },
       [](const State& s) { return text("E", s.number, L"Unsupported multi-axis mode."); }},
      {[=](const State& s) { return moving(s) && s.fiveAxis && s.multiAxisMode != 2; },
       [](NCStream& s, const State& at) {
         // The other axes are of unit length, which leaves the normal of length 3. Mode 2 is
         // excluded because it would reject the whole form.
         return s.onRapid5D(at.position, Vector3D::Z, Vector3D::X, {0, 0, 3}, 0);
       },
       [](const State& s) {
         return text("W", s.number, fill(L"Contact normal not normalized '%1'.", Vector3D(0, 0, 3).getAsString()));
       }},
      {[](const State& s) { return s.inSection; }, [](NCStream& s, const State&) { return s.onTool(ballMill(3)); },
       [](const State& s) { return text("E", s.number, L"Tool change within section."); }},
  };
  // Chooses the places apart from the writer's own generator, so the programs do not depend on the
  // number of breaches.
  Random random(5);
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    ProgramWriter writer(seed);
    writer.write();
    const std::vector<NCEvent>& events = writer.program.events;
    for (std::size_t b = 0; b < std::size(breaches); ++b) {
      const Breach& breach = breaches[b];
      std::vector<std::size_t> places;
      // Collects the places that fit. The last index is the one behind the final event.
      for (std::size_t i = 0; i < writer.states.size(); ++i) {
        if (breach.fits(writer.states[i])) {
          places.push_back(i);
        }
      }
      // A program may offer no place, for example when none of its sections has the mode that the
      // breach needs.
      if (places.empty()) {
        continue;
      }
      const std::size_t place = places[random.below(places.size())];
      const State& state = writer.states[place];
      Checked validator;
      // Receives the same events and the breach without any check, which gives the output that the
      // validator must produce.
      NCRecorder expected;
      // Runs one step past the events, so that a breach behind the last one is sent too.
      for (std::size_t i = 0; i <= events.size(); ++i) {
        if (i == place) {
          // The hook accepts findings by default, so the event counts as passed in spite of the
          // breach.
          EXPECT_TRUE(breach.send(validator, state));
          breach.send(expected, state);
        }
        if (i < events.size()) {
          EXPECT_TRUE(events[i].sendTo(validator));
          events[i].sendTo(expected);
        }
      }
      const std::string finding = breach.finding(state);
      // A single entry shows both that the breach was found and that no later event was reported
      // because of it.
      EXPECT_THAT(validator.findings, testing::ElementsAre(finding))
          << "seed " << seed << ", breach " << b << ", before event " << place;
      EXPECT_EQ(validator.out.texts(), expected.texts());

      // A hook that refuses stops the event where it stands, and nothing of it goes on.
      Checked refusing;
      refusing.goOn = false;
      NCRecorder before;
      // The second run stops in front of the breach, as what follows a refusal is not examined.
      for (std::size_t i = 0; i < place; ++i) {
        EXPECT_TRUE(events[i].sendTo(refusing));
        events[i].sendTo(before);
      }
      // Where a breach consists of two calls, && keeps the second from being sent after the
      // refusal.
      EXPECT_FALSE(breach.send(refusing, state));
      EXPECT_EQ(refusing.findings, validator.findings);
      EXPECT_EQ(refusing.out.texts(), before.texts());
      // The log has its own way to write kind and number, so just the text behind the first blank
      // is compared: "E12 Group not open." leaves "Group not open.".
      EXPECT_TRUE(refusing.getLog().ends_with(Messages::getAsWideString(finding.substr(finding.find(' ') + 1))));
      ASSERT_FALSE(HasFailure()) << "seed " << seed << ", breach " << b << ", before event " << place;
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
