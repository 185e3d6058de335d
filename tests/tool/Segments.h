/*
 * Lets tests inspect the segments that a tooling component writes. The free getFacets runs the
 * component into a recording stream and joins the geometry of its segments, in the order received,
 * into one list. The matchers then compare the extent of such a list, or a frame, within a
 * tolerance.
 */
#pragma once

#include <tarn/nc/tool/component/ToolingComponent.h>
#include <tarn/nc/utestutils/TestToolSegmentStream.h>

#include <stdexcept>

#include "support/Facets.h"

namespace Tarn::Testing {

using Tag = ToolRenderSegmentType;

struct SegmentRecorder : TestToolSegmentStream {
  Facets getFacets() const {
    Facets all;
    for (const ToolRenderSegment& segment : segments) {
      all.insert(all.end(), segment.geometry().begin(), segment.geometry().end());
    }
    return all;
  }

  std::vector<Tag> getTags() const {
    std::vector<Tag> tags;
    for (const ToolRenderSegment& segment : segments) {
      tags.push_back(segment.segmentType());
    }
    return tags;
  }
};

// Fails on the first segment, so the exception passes through the component's writeSegments in the
// middle of its work.
struct ThrowingSegmentStream : ToolSegmentStream {
  void receiveSegment(const ToolRenderSegment&) override { throw std::length_error("full"); }
};

inline Facets getFacets(const ToolingComponent& component) {
  SegmentRecorder out;
  component.writeSegments(out);
  return out.getFacets();
}

MATCHER_P2(SpansBox, lower, upper, "") {
  const BoundingBox3D box = getBox(arg);
  *result_listener << "spans " << box.getLower() << " to " << box.getUpper();
  return distance(box.getLower(), lower) < 1e-4 && distance(box.getUpper(), upper) < 1e-4;
}

inline auto Spans(const Vector3D& lower, const Vector3D& upper) { return SpansBox(lower, upper); }

MATCHER_P(IsFrame, expected, "") {
  *result_listener << "at " << arg.origin() << " with x " << arg.xAxis() << " and z " << arg.zAxis();
  // The three distances are added, so 1e-9 bounds the origin and both axes together. The y axis is
  // not compared.
  return distance(arg.origin(), expected.origin()) + distance(arg.xAxis(), expected.xAxis()) +
             distance(arg.zAxis(), expected.zAxis()) <
         1e-9;
}

inline auto IsFrame(const Point3D& origin, const Vector3D& x, const Vector3D& z) {
  return IsFrame(Frame::make(origin, x, z).value());
}

}  // namespace Tarn::Testing
