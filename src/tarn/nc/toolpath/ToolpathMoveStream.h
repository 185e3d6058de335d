/*
 * Packs the arguments of each motion event into a ToolpathMove, calls onMove with it and returns
 * its answer to the producer. The private begin functions fill in what the forms of an event
 * share, and the forms with a feed add it afterwards. As the kind and the presence of a feed are
 * kept, ToolpathMove::sendTo can repeat the same event on another stream. No state is held between
 * moves, so a derived class that needs the start of a move must remember the previous end itself.
 */
#pragma once

#include <tarn/nc/toolpath/ToolpathMove.h>

namespace Tarn {

/// Gathers the ten motion events into one, `onMove`, so that a rule for all of them is written once and none is missed.
///
/// `Base` is the stream class to extend. A derived class may still override single motion events, which then do not
/// reach `onMove`. A filter that halves every feed:
///
///     class Slow : public ToolpathMoveStream<ToolpathStreamFilter> {
///       bool onMove(const ToolpathMove& move) override {
///         ToolpathMove slow = move;
///         if (slow.feedrate) {
///           *slow.feedrate /= 2;
///         }
///         return slow.sendTo(next());
///       }
///     };
template <typename Base>
class ToolpathMoveStream : public Base {
 public:
  using Base::Base;
  using Base::onLinearMove;

  // A feed of 0 still counts as given: the optional is set, and sendTo will choose the form with a
  // feed.
  bool onLinearMove(const Vector3D& end, double feedrate, NCStream::Movement movement) override {
    ToolpathMove move = begin(ToolpathMove::LINEAR, end, movement);
    move.feedrate = feedrate;
    return onMove(move);
  }
  // The feed stays empty, so onMove must test it before reading it. ToolpathStream's overload for
  // a Vector2D calls this one, which brings flat moves to onMove as well.
  bool onLinearMove(const Vector3D& end, NCStream::Movement movement) override {
    return onMove(begin(ToolpathMove::LINEAR, end, movement));
  }
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      NCStream::Movement movement) override {
    ToolpathMove move = beginArc(ToolpathMove::CIRCULAR, center, end, normal, movement);
    move.feedrate = feedrate;
    return onMove(move);
  }
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                      NCStream::Movement movement) override {
    return onMove(beginArc(ToolpathMove::CIRCULAR, center, end, normal, movement));
  }
  bool onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                      double feedrate, NCStream::Movement movement) override {
    ToolpathMove move = beginFourVector(end, zAxis, xAxis, contactNormal, movement);
    move.feedrate = feedrate;
    return onMove(move);
  }
  bool onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                      NCStream::Movement movement) override {
    return onMove(beginFourVector(end, zAxis, xAxis, contactNormal, movement));
  }
  // Leaves xAxis and contactNormal at zero. The kind, not these vectors, tells this form from the
  // one with four vectors.
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, double feedrate,
                      NCStream::Movement movement) override {
    ToolpathMove move = begin(ToolpathMove::LINEAR_5D, end, movement);
    move.direction = toolAxis;
    move.feedrate = feedrate;
    return onMove(move);
  }
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, NCStream::Movement movement) override {
    ToolpathMove move = begin(ToolpathMove::LINEAR_5D, end, movement);
    move.direction = toolAxis;
    return onMove(move);
  }
  // The event has no movement, so cutting is filled in. A change that onMove makes to it is lost
  // in sendTo, and a feed that it clears is sent as 0.
  bool onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) override {
    ToolpathMove move = begin(ToolpathMove::LINEAR_EXTRUDE, end, NCStream::MOVEMENT_CUTTING);
    move.feedrate = feedrate;
    move.extrusion = extrusion;
    return onMove(move);
  }
  bool onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                         double extrusion) override {
    ToolpathMove move = beginArc(ToolpathMove::CIRCULAR_EXTRUDE, center, end, normal, NCStream::MOVEMENT_CUTTING);
    move.feedrate = feedrate;
    move.extrusion = extrusion;
    return onMove(move);
  }

 protected:
  // Receives a temporary that lives only during the call, so keep a copy and not a reference. The
  // result becomes the answer of the event, and false asks the producer to stop.
  virtual bool onMove(const ToolpathMove& move) = 0;

 private:
  // Whatever is not set here keeps the defaults of ToolpathMove: zero vectors, no feed and an
  // extrusion of 0.
  static ToolpathMove begin(ToolpathMove::Kind kind, const Vector3D& end, NCStream::Movement movement) {
    ToolpathMove move;
    move.kind = kind;
    move.end = end;
    move.movement = movement;
    return move;
  }
  static ToolpathMove beginArc(ToolpathMove::Kind kind, const Vector3D& center, const Vector3D& end,
                               const Vector3D& normal, NCStream::Movement movement) {
    ToolpathMove move = begin(kind, end, movement);
    move.center = center;
    move.normal = normal;
    return move;
  }
  static ToolpathMove beginFourVector(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                                      const Vector3D& contactNormal, NCStream::Movement movement) {
    ToolpathMove move = begin(ToolpathMove::LINEAR_ZXN, end, movement);
    // The tool's Z axis goes into direction, the same field that holds the tool axis of a
    // LINEAR_5D move, so a rule about the axis can treat both kinds alike.
    move.direction = zAxis;
    move.xAxis = xAxis;
    move.contactNormal = contactNormal;
    return move;
  }
};

}  // namespace Tarn
