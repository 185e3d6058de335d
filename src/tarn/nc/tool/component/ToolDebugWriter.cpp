/*
 * Writes outlines and components as facets, so that their shape and frames can be looked at in a
 * viewer. The public methods check the extension and hand writeFile a callback that produces the
 * facets; writeFile opens the file and asks the derived class for a writer of its format. Outlines
 * become upright walls, and frames become copies of a cross read from a file, both moved into
 * place by a FacetTransform on the way to the writer.
 */
#include <tarn/geometry/ASCIISTLWriter.h>
#include <tarn/geometry/BinarySTLReader.h>
#include <tarn/geometry/ExtensibleBinarySurfaceWriter.h>
#include <tarn/nc/tool/component/ToolDebugWriter.h>
#include <tarn/nc/tool/detail/DevData.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/FileSystem.h>

namespace Tarn {
namespace {

using Path = std::filesystem::path;

// How far the straight pieces may stray from an arc of the outline, in the outline's own unit.
constexpr double PROFILE_TOLERANCE = 0.01;

// The result passes facets on to `out`, which must therefore outlive it.
FacetTransform placeOn(const Frame& frame, FacetStream& out) {
  return {&out, Matrix4x4(activeTransform3D(IdentityTag(), frame))};
}

Path getFramePath(const Path& dumpPath, ToolFrame frame) {
  // stem() drops the last extension alone: "a.b.stl" gives "a.b_frame_TIP.stl" in the same folder.
  Path name = dumpPath.stem();
  name += "_frame_" + ToolFrameUtils::toString(frame);
  name += dumpPath.extension();
  return dumpPath.parent_path() / name;
}

}  // namespace

ToolDebugWriter::~ToolDebugWriter() = default;

void ToolDebugWriter::dumpDebugGeometry(const ToolProfile& profile, const Path& dumpPath) const {
  // The comparison is exact, dot and case included: ".STL" does not match ".stl".
  TARN_EXPECTS(dumpPath.extension() == extension());
  writeFile(dumpPath, [&](FacetStream& out) { dumpProfile(profile, out); });
}

void ToolDebugWriter::dumpDebugGeometry(const ToolProfile3D& profile, const Path& dumpPath) const {
  TARN_EXPECTS(dumpPath.extension() == extension());
  const Plane plane = profile.plane();
  // The same frame flattens the outline to 2D and places the wall again, so the two steps cancel
  // and the wall stands where the outline lies.
  const Frame frame = Frame::makeFromAxisAndHint(Point3D(plane.getPoint()), Vector3D::X, plane.getNormal());
  writeFile(dumpPath, [&](FacetStream& out) {
    FacetTransform placed = placeOn(frame, out);
    dumpProfile(profile.getProfile2D(frame), placed);
  });
}

void ToolDebugWriter::dumpDebugGeometry(const ToolingComponent& component, const Path& dumpPath) const {
  TARN_EXPECTS(dumpPath.extension() == extension());
  const Path axesFile = getDevDataFolder() / "axes.stl";
  writeFile(dumpPath, [&](FacetStream& out) {
    dumpFrame(component.getReferenceFrame().frame(), axesFile, out);
    for (const AttachFrame& attach : component.getAttachFrames()) {
      dumpFrame(attach.frame(), axesFile, out);
    }
    component.writeTriangles(out);
  });
  // Facets carry no names, so a frame can be told from the others by the name of its file.
  for (const auto& named : component.getFrames()) {
    writeFile(getFramePath(dumpPath, named.first), [&](FacetStream& out) { dumpFrame(named.second, axesFile, out); });
  }
}

void ToolDebugWriter::writeFile(const Path& dumpPath, const std::function<void(FacetStream&)>& write) const {
  FileOutputStream file(FileSystem::fromPath(dumpPath));
  // The writer is a temporary that is destroyed at the end of this statement, while the file it
  // points to is still open. Keeping it beyond close() would break that order.
  write(*getWriter(&file));
  file.close();
}

void ToolDebugWriter::dumpProfile(const ToolProfile& profile, FacetStream& out) {
  if (profile.empty()) {
    return;
  }
  const std::vector<Vector2D> points = profile.getTransformedProfile({}, PROFILE_TOLERANCE, 0, false);
  const auto at = [](const Vector2D& point, double z) { return Vertex3D::fromVector({point.x, point.y, z}); };
  std::vector<Facet> facets;
  // The first pass joins the last point to the first, which closes the wall. A piece gives two
  // triangles that share the diagonal from the bottom of `from` to the top of `to`, so an outline
  // of 4 points gives 8 facets.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector2D& from = i == 0 ? points.back() : points[i - 1];
    const Vector2D& to = points[i];
    facets.push_back(Facet::makeFlat({0, 0, 1}, at(from, 0), at(to, 1), at(from, 1)));
    facets.push_back(Facet::makeFlat({0, 0, 1}, at(to, 0), at(from, 0), at(to, 1)));
  }
  out.onOpen();
  out.onFacets(facets.data(), facets.size());
  out.onClose();
}

void ToolDebugWriter::dumpFrame(const Frame& frame, const Path& axesFile, FacetStream& out) {
  FacetTransform placed = placeOn(frame, out);
  BinarySTLReader(&placed).import(FileSystem::fromPath(axesFile));
}

std::unique_ptr<FacetStream> ToolDebugSTLWriter::getWriter(OutputStream* out) const {
  return std::make_unique<ASCIISTLWriter>(out);
}

void ToolDebugSTLWriter::dumpDebugGeometry(const ToolProfile& profile, const Path& dumpPath) {
  // The base has to be named: the static overloads hide its methods, and an unqualified call would
  // come back here without end. The format is still that of this class, because getWriter and
  // extension are virtual.
  ToolDebugSTLWriter().ToolDebugWriter::dumpDebugGeometry(profile, dumpPath);
}

void ToolDebugSTLWriter::dumpDebugGeometry(const ToolProfile3D& profile, const Path& dumpPath) {
  ToolDebugSTLWriter().ToolDebugWriter::dumpDebugGeometry(profile, dumpPath);
}

void ToolDebugSTLWriter::dumpDebugGeometry(const ToolingComponent& component, const Path& dumpPath) {
  ToolDebugSTLWriter().ToolDebugWriter::dumpDebugGeometry(component, dumpPath);
}

std::unique_ptr<FacetStream> ToolDebugXBSRFWriter::getWriter(OutputStream* out) const {
  return std::make_unique<ExtensibleBinarySurfaceWriter>(out);
}

}  // namespace Tarn
