#pragma once

#include <tarn/nc/tool/Tool3DGeometryBase.h>
#include <tarn/nc/tool/render/ToolSegmentStream.h>
#include <tarn/utils/io/InputStream.h>
#include <tarn/utils/io/OutputStream.h>

namespace Tarn {

/// The host's means of turning its solid models into facets. The library only hands it back to the model.
class TARN_API Tool3DGeometryTriangulationBase {
 public:
  Tool3DGeometryTriangulationBase() = default;
  Tool3DGeometryTriangulationBase(const Tool3DGeometryTriangulationBase&) = default;
  Tool3DGeometryTriangulationBase& operator=(const Tool3DGeometryTriangulationBase&) = default;
  virtual ~Tool3DGeometryTriangulationBase();

  virtual std::shared_ptr<Tool3DGeometryTriangulationBase> clone() const = 0;
};

/// A solid model of a holder or tool block that is kept in a file. The host implements it, and its `clone` must give a
/// Tool3DGeometry again. Transforms and facets are in the model's own coordinates, with lengths in the unit asked for.
class TARN_API Tool3DGeometry : public Tool3DGeometryBase {
 public:
  static const std::wstring tempFileExtension;

  /// Carries the identity frame to where a holder takes its insert, or a tool block its holder.
  virtual Transform3D getAttachTransform(NCUnit::Unit unit) const = 0;
  /// These carry the identity frame to the frame by which the part is mounted.
  virtual Transform3D getHolderReferenceTransform(NCUnit::Unit unit) const = 0;
  virtual Transform3D getToolBlockReferenceTransform(NCUnit::Unit unit) const = 0;

  /// Delivers the whole surface, within `tolerance` and tagged `type`, before it returns. The triangulator is null if
  /// none was set.
  virtual void writeSegments(ToolSegmentStream& stream, double tolerance, Tool3DGeometryTriangulationBase* triangulator,
                             NCUnit::Unit unit, const ToolRenderSegmentType& type) const = 0;
  /// The same for the model's workplanes, under tags of the host's choice.
  virtual void writeWorkplaneSegments(ToolSegmentStream& stream, double tolerance,
                                      Tool3DGeometryTriangulationBase* triangulator, NCUnit::Unit unit) const = 0;

 protected:
  Tool3DGeometry(const std::wstring& id, const std::wstring& path);
  /// In a new temporary file, which the library never removes.
  explicit Tool3DGeometry(const std::wstring& id);

  /// Replaces the model's file by the bytes of `in`, and closes `in` if all went well.
  virtual void read(InputStream& in);
  /// Copies the model's file to `out`, and closes `out` if all went well.
  virtual void write(OutputStream& out) const;
  virtual const std::wstring& path() const { return m_path; }

 private:
  std::wstring m_path;
};

}  // namespace Tarn
