/*
 * Draws events from a Dice and sends them at once to an NCStream or a ToolpathStream. Each
 * sendAnyEvent overload picks an event by one draw; what its own cases leave over becomes a move
 * or goes to sendAnySharedEvent, a template that serves both protocols. Nothing is remembered
 * between calls, so events may come in an order that no proper program has, such as a section end
 * with no section open. A loop over these functions needs isSpent() or a count of its own to stop,
 * because a spent Dice goes on yielding events.
 */
#pragma once

#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/stream/NCMove.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/toolpath/ToolpathMove.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/TaggedFrame.h>

#include "support/Dice.h"

/// Arbitrary events of both protocols.
namespace Tarn::Fuzz {

#define UNDER_NC(path) TARN_PRIMARY_ROOT "nc/" path

/// The names and texts that some stage acts on.
inline const char* anyText(Dice& dice) {
  // The literals live as long as the program, so the pointer handed back outlasts this local
  // table. The entry with \xFF holds a byte that UTF-8 never contains, a character that XML must
  // escape and a line break.
  constexpr const char* TEXTS[] = {"",
                                   "kind",
                                   "action",
                                   "pierce",
                                   "left",
                                   "right",
                                   "center",
                                   "wear",
                                   "conventional",
                                   "\xFF<\n",
                                   "clearance",
                                   "retract",
                                   "stock",
                                   "depth",
                                   "feedrate",
                                   "incrementalDepth",
                                   "minimumIncrementalDepth",
                                   "pitch",
                                   "diameter",
                                   "stepover",
                                   "numberOfSteps",
                                   "shift",
                                   "compensation",
                                   "direction",
                                   "drilling",
                                   "chip-breaking",
                                   "tapping",
                                   "back-boring",
                                   "bore-milling",
                                   "thread-milling",
                                   "circular-pocket-milling",
                                   "thread-turning",
                                   UNDER_NC("cycle/turning-TNR"),
                                   UNDER_NC("marker"),
                                   UNDER_NC("remap-tool"),
                                   UNDER_NC("choose-shorter-angular-sweep"),
                                   UNDER_NC("reset-rotational-axis"),
                                   UNDER_NC("radius-compensation/tool"),
                                   UNDER_NC("radius-compensation/offset"),
                                   UNDER_NC("radius-compensation/additional-offset"),
                                   UNDER_NC("parameter/feed-unit"),
                                   UNDER_NC("parameter/spindle-speed"),
                                   UNDER_NC("parameter/constant-surface-speed"),
                                   UNDER_NC("parameter/radius-compensation"),
                                   UNDER_NC("parameter/machine-id"),
                                   UNDER_NC("parameter/force-tool-change"),
                                   UNDER_NC("parameter/content-spiral")};
  return dice.oneOf(TEXTS);
}

inline NCContext anyContext(Dice& dice) {
  NCContext context;
  // The bound keeps most codes small, here 0 to 6, but a first byte of 255 draws a 32-bit value
  // instead, so the setters below can also receive codes far outside their enums.
  context.setType(dice.code<NCContext::Type>(7));
  context.setUnit(dice.code<NCUnit::Unit>(2));
  context.setToolAxis(dice.code<NCContext::ToolAxis>(3));
  context.setCompensation(dice.code<NCContext::Compensation>(2));
  context.setFeedMode(dice.code<NCContext::FeedMode>(2));
  context.setMultiAxisMode(dice.code<NCContext::MultiAxisMode>(3));
  context.setWorkOffset(dice.below(4));
  context.setDisjoint(dice.flag());
  if (dice.flag()) {
    context.setWork(dice.transform());
    context.setWCS(dice.transform());
  }
  if (dice.flag()) {
    context.setAxisSubstitution(true);
    context.setAxisSubstitutionRadius(dice.number());
  }
  return context;
}

inline void shapeInsert(Dice& dice, ToolGeometry::TurningParameterization& insert) {
  using P = ToolGeometry::TurningParameterization;
  constexpr double P::*SIZES[] = {&P::angle,
                                  &P::diameter,
                                  &P::nonCuttingEdgeLength,
                                  &P::cornerRadius,
                                  &P::thickness,
                                  &P::insertLength,
                                  &P::bodyWidth,
                                  &P::headLength,
                                  &P::grooveWidth,
                                  &P::pitch,
                                  &P::threadPitch,
                                  &P::threadProfileAngle,
                                  &P::threadTipRadius,
                                  &P::holderLength,
                                  &P::holderHeadLength,
                                  &P::holderThickness,
                                  &P::headThickness,
                                  &P::holderWidth,
                                  &P::customHolderSideAngle,
                                  &P::toolAngle,
                                  &P::orientationAngle};
  insert.insertType = dice.code<ToolGeometry::InsertType>(32);
  insert.holderType = dice.code<ToolGeometry::HolderType>(44);
  // The literal is an array of four chars, its terminating null included, so hand becomes L, N, R
  // or the null character: a byte of 7 gives 7 % 4 = 3, the null.
  insert.hand = dice.oneOf("LNR");
  insert.roundShank = dice.flag();
  insert.internalThread = dice.flag();
  for (unsigned n = dice.below(12); n > 0; --n) {
    // The field is chosen before its value is drawn: bytes 22 and 9 pick entry 22 % 21 = 1, the
    // diameter, and set it to -0.25 * 4 = -1. A field drawn twice keeps the later value.
    const auto size = dice.oneOf(SIZES);
    insert.*size = dice.number();
  }
}

inline NCTool anyTool(Dice& dice) {
  using T = ToolGeometry;
  constexpr void (T::*SIZES[])(double) = {
      &T::setCutterDiameter,     &T::setTipDiameter, &T::setCornerRadius,    &T::setTaperAngle,
      &T::setTipLength2,         &T::setTaperAngle2, &T::setFluteLength,     &T::setShoulderLength,
      &T::setShoulderDiameter,   &T::setBodyLength,  &T::setShaftDiameter,   &T::setChamferWidth,
      &T::setThreadProfileAngle, &T::setThreadPitch, &T::setThreadTipRadius, &T::setUpperRadius,
      &T::setProfileRadius,      &T::setLowerRadius, &T::setAxialDistance,   &T::setKerfWidth};
  NCTool tool;
  tool.setType(dice.code<T::Type>(49));
  tool.setNumber(dice.below(4));
  tool.setUnit(dice.code<NCUnit::Unit>(2));
  tool.setCoolant(dice.code<NCTool::Coolant>(9));
  tool.setSpindleMode(dice.code<NCTool::SpindleMode>(2));
  tool.setSurfaceSpeed(dice.number());
  tool.setCutterDiameter(dice.number());
  for (unsigned n = dice.below(8); n > 0; --n) {
    const auto set = dice.oneOf(SIZES);
    (tool.*set)(dice.number());
  }
  if (dice.flag()) {
    tool.setShaft({{dice.number(), dice.number()}});
    tool.setHolder({{dice.number(), dice.number()}, {dice.number(), dice.number()}});
  }
  // Asked only after setType, so that the answer fits the type drawn for this tool. Other tools
  // consume no bytes for an insert.
  if (tool.isTurning()) {
    shapeInsert(dice, tool.getTurningParameterization());
  }
  return tool;
}

inline unsigned anyFlags(Dice& dice) {
  const unsigned low = dice.byte();
  // Bits 0 to 7 come from the first byte, bit 8 from below(2) and bits 16 to 19 from below(16): 3,
  // 1 and 5 make 0x50103. Only a first byte of 255 can set the remaining bits.
  return low == 255 ? dice.bits<unsigned>() : low | (dice.below(2) << 8) | (dice.below(16) << 16);
}

inline void sendAnyMove(Dice& dice, NCStream& stream) {
  // A set flag makes the move linear; otherwise the kind is spread over the codes 0 to NURBS, so a
  // kind numbered above NURBS would never be drawn.
  NCMove move{.kind = dice.flag() ? NCMove::LINEAR : NCMove::Kind(dice.below(NCMove::NURBS + 1)),
              .end = dice.position(),
              .feedrate = dice.number(),
              .flags = anyFlags(dice)};
  if (move.kind != NCMove::LINEAR) {
    // One draw fills several fields, so center, first and xAxis are the same point, and second
    // equals the normal. Fields that the kind does not use are filled as well.
    move.center = move.first = move.xAxis = dice.position();
    move.normal = move.direction = move.second = move.contactNormal = dice.direction();
    move.sweep = move.extrusion = dice.number();
  }
  // Both arrays stand outside the branch below because the spans only refer to them, and they must
  // live until sendTo returns.
  const Vector3D points[] = {move.first, move.second, move.end};
  const double knots[] = {0, 0, 0, 1, 1, move.sweep};
  if (move.kind == NCMove::NURBS) {
    // The two counts are drawn apart, so they need not fit each other. Their limits are tied to
    // the arrays: below(4) asks for at most 3 points and below(7) for at most 6 knots, and first()
    // must not be asked for more than there are.
    move.points = std::span(points).first(dice.below(4));
    move.knots = std::span(knots).first(dice.below(7));
  }
  move.sendTo(stream);
}

inline void sendAnyMove(Dice& dice, ToolpathStream& stream) {
  // The kind stays within 0 to CIRCULAR_EXTRUDE, while the movement goes through code() and can be
  // one that does not exist.
  ToolpathMove move{.kind = ToolpathMove::Kind(dice.below(ToolpathMove::CIRCULAR_EXTRUDE + 1)),
                    .end = dice.position(),
                    .movement = dice.code<NCStream::Movement>(NCStream::NUMBER_OF_MOVEMENTS)};
  if (move.kind != ToolpathMove::LINEAR) {
    move.center = move.xAxis = dice.position();
    move.normal = move.direction = move.contactNormal = dice.direction();
    move.extrusion = dice.number();
  }
  if (dice.flag()) {
    move.feedrate = dice.number();
  }
  move.sendTo(stream);
}

/// The events that both protocols have in the same form.
inline void sendAnySharedEvent(Dice& dice, auto& stream) {
  // Drawn before the event is chosen, so even events without a name consume this byte. A spent
  // Dice gives the first text and then onOpen.
  const char* name = anyText(dice);
  switch (dice.below(17)) {
    case 0: stream.onOpen(); break;
    case 1: stream.onClose(); break;
    case 2: stream.onToolChange(); break;
    case 3: stream.onGroup(name); break;
    case 4: stream.onGroupEnd(); break;
    case 5: stream.onTurnGroup(name); break;
    case 6: stream.onTurnGroupEnd(); break;
    case 7: stream.onParameter(name, dice.number()); break;
    case 8: stream.onParameter(name, dice.code<int>(8)); break;
    case 9: stream.onParameter(name, anyText(dice)); break;
    case 10: stream.onParameter(name, L"wide"); break;
    case 11: stream.onParameter(name, Point3D(dice.position())); break;
    case 12: stream.onCommand(dice.code<NCStream::Command>(48)); break;
    case 13: stream.onSpindleSpeed(dice.number()); break;
    case 14: stream.onToolpathEntityIndex({dice.byte()}); break;
    // The vector holds 0 to 3 copies of one axis, so the ordering may be empty or repeat a name.
    case 15: stream.onMachineAxisOrdering(AxisOrdering(std::vector(dice.below(4), AxisInfo(name, name)))); break;
    default: stream.onMachineAxisValues(AxisValues(std::vector(dice.below(4), AxisValue(1.0)))); break;
  }
}

inline void startAnySection(Dice& dice, NCStream& stream) {
  // Context and tool go first, so that the stream has already heard both when the section opens.
  stream.onContext(anyContext(dice));
  stream.onTool(anyTool(dice));
  stream.onSection();
}

inline void sendAnyEvent(Dice& dice, NCStream& stream) {
  // Sixteen of the 40 values have a case of their own. The other 24 reach the default, where about
  // one in three becomes a shared event and the rest become moves, so moves are the most frequent
  // event.
  switch (dice.below(40)) {
    case 0: stream.onContext(anyContext(dice)); break;
    case 1: stream.onTool(anyTool(dice)); break;
    case 2: stream.onSection(); break;
    case 3: stream.onSectionEnd(); break;
    case 4: stream.onSectionEnd(), startAnySection(dice, stream); break;
    case 5: stream.onDwell(dice.number(), NCStream::FLAG_DWELL_REVOLUTIONS * dice.flag()); break;
    // The comma puts two calls into one case, so the narrow and the wide form of the text are both
    // sent.
    case 6: stream.onComment(anyText(dice)), stream.onComment(L"wide"); break;
    case 7: stream.passThrough(anyText(dice)), stream.passThrough(L"wide"); break;
    case 8: stream.onMachineCommand(dice.byte()), stream.onSkip(); break;
    case 9: stream.onCoolant(1, dice.code<NCStream::CoolantLevel>(3)); break;
    case 10: stream.onRadiusCompensationMode(dice.flag()); break;
    case 11: stream.onRadiusCompensation(dice.code<NCStream::Compensation>(3)); break;
    case 12: stream.onStock({}, dice.position()); break;
    case 13: stream.onLineNumber(dice.code(100)); break;
    case 14:
      stream.onFrame(TaggedFrame("WorkCS", "ModelCS", Frame().transformedBy(dice.transform().toTransform3D())));
      break;
    case 15: stream.onParameter("height", dice.number(), NCStream::KIND_SPATIAL); break;
    default: dice.below(3) == 0 ? sendAnySharedEvent(dice, stream) : sendAnyMove(dice, stream);
  }
}

inline void sendAnyEvent(Dice& dice, ToolpathStream& stream) {
  // Seven of the 24 values have their own case; the other 17 reach the default, where one in four
  // becomes a shared event and the rest become moves.
  switch (dice.below(24)) {
    case 0: stream.onBreak(); break;
    case 1: stream.onDwell(dice.number()); break;
    // The axis need not have unit length: direction() now and then returns three free numbers,
    // which can be all zero or include a NaN.
    case 2: stream.onToolAxis(dice.direction()); break;
    case 3: stream.onContactNormal(dice.direction()); break;
    case 4: stream.onMarking(dice.code<NCStream::MarkingFlags>(3)); break;
    // The first argument may exceed the second: a byte of 150 sends 150 and 100.
    case 5: stream.onProgress(dice.byte(), 100); break;
    case 6: dice.flag() ? stream.onExpandOpen() : stream.onExpandClose(); break;
    default: dice.below(4) == 0 ? sendAnySharedEvent(dice, stream) : sendAnyMove(dice, stream);
  }
}

}  // namespace Tarn::Fuzz
