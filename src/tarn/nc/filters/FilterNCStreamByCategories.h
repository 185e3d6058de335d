/*
 * Decides for each event whether it reaches the next stream, by four switches that are fixed at
 * construction. Parameters and moves have two ways through: their own switch, or an open group
 * while groups are chosen. The group handlers keep the one piece of state this needs, so a group's
 * start has to arrive before its content. Events outside the four categories are overridden here
 * one by one to answer true, while a handler that is not overridden keeps the behaviour of the
 * base.
 */
#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>

namespace Tarn {

/// Passes on the chosen categories of events, and always `onOpen`, `onClose` and `onToolpathEntityIndex`. All else is
/// dropped and answered true, tools and sections included.
///
/// A group brings its parameters and moves with it. Groups do not nest: any end of a group ends them all.
class TARN_API FilterNCStreamByCategories : public NCMoveStream<FilterNCStream> {
 public:
  FilterNCStreamByCategories(SafePointer<NCStream> next, bool parameters, bool context, bool groups, bool motion)
      : NCMoveStream(next),
        m_passParameters(parameters),
        m_passContext(context),
        m_passGroups(groups),
        m_passMotion(motion) {}

  using FilterNCStream::onParameter;

  // The overloads share one template, which forwards the value under its own type, so the next
  // stream is called through the matching overload. Overriding some overloads hides the others of
  // the base, hence the using declaration above.
  bool onParameter(const char* name, const Point3D& value) override { return parameter(name, value); }
  bool onParameter(const char* name, double value) override { return parameter(name, value); }
  bool onParameter(const char* name, int value) override { return parameter(name, value); }
  bool onParameter(const char* name, const wchar_t* value) override { return parameter(name, value); }
  bool onParameter(const char* name, const char* value) override { return parameter(name, value); }

  bool onContext(const NCContext& context) override;

  bool onGroup(const char* uri) override;
  bool onTurnGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onTurnGroupEnd() override;

  // In no category.
  bool passThrough(const wchar_t*) override { return true; }
  bool passThrough(const char*) override { return true; }
  bool onComment(const wchar_t*) override { return true; }
  bool onComment(const char*) override { return true; }
  bool onCommand(Command) override { return true; }
  bool onMachineCommand(unsigned) override { return true; }
  bool onCoolant(unsigned, CoolantLevel) override { return true; }
  bool onSpindleSpeed(double) override { return true; }
  bool onRadiusCompensationMode(bool) override { return true; }
  bool onRadiusCompensation(Compensation) override { return true; }
  bool onStock(const Vector3D&, const Vector3D&) override { return true; }
  bool onTool(const NCTool&) override { return true; }
  bool onToolChange() override { return true; }
  bool onSection() override { return true; }
  bool onSectionEnd() override { return true; }
  bool onDwell(double, unsigned) override { return true; }
  bool onSkip() override { return true; }
  bool onLineNumber(unsigned) override { return true; }
  bool onMachineAxisOrdering(const AxisOrdering&) override { return true; }
  bool onMachineAxisValues(const AxisValues&) override { return true; }
  bool onFrame(const TaggedFrame&) override { return true; }

 protected:
  bool onMove(const NCMove& move) override;

 private:
  // An open group lets nothing through by itself: if groups are not chosen, its start and end are
  // dropped, and its content has to pass by its own category.
  bool isInChosenGroup() const { return m_passGroups && m_inGroup; }

  template <typename Value>
  bool parameter(const char* name, const Value& value) {
    // With parameters off and groups on, a parameter sent after `onGroup` goes on, and one sent
    // after `onGroupEnd` is answered true without being sent.
    return !(m_passParameters || isInChosenGroup()) || next().onParameter(name, value);
  }

  bool m_inGroup = false;
  bool m_passParameters;
  bool m_passContext;
  bool m_passGroups;
  bool m_passMotion;
};

}  // namespace Tarn
