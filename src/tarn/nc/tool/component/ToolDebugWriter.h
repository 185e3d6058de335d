#pragma once

#include <tarn/nc/tool/component/ToolingComponent.h>
#include <tarn/nc/tool/profile/ToolProfile3D.h>
#include <tarn/utils/io/OutputStream.h>

namespace Tarn {

/// Writes outlines and components to facet files, for a developer to look at.
///
/// The path has to end in the writer's extension. A file that cannot be written throws IOException.
class TARN_API ToolDebugWriter {
 public:
  ToolDebugWriter() = default;
  ToolDebugWriter(const ToolDebugWriter&) = default;
  ToolDebugWriter& operator=(const ToolDebugWriter&) = default;
  virtual ~ToolDebugWriter();

  /// With its dot.
  virtual std::filesystem::path extension() const = 0;
  virtual std::unique_ptr<FacetStream> getWriter(OutputStream* out) const = 0;

  /// A closed wall of height 1 that stands on the outline. An empty outline gives an empty file.
  void dumpDebugGeometry(const ToolProfile& profile, const std::filesystem::path& dumpPath) const;
  /// The same on the outline's own plane. It must not be empty.
  void dumpDebugGeometry(const ToolProfile3D& profile, const std::filesystem::path& dumpPath) const;
  /// The solid with a cross of axes at its reference and attach frames, and beside it one file such as
  /// "stem_frame_TIP.stl" with a cross for each frame. The cross is "axes.stl" of the development data folder, and is
  /// left out if that is missing.
  void dumpDebugGeometry(const ToolingComponent& component, const std::filesystem::path& dumpPath) const;

 private:
  void writeFile(const std::filesystem::path& dumpPath, const std::function<void(FacetStream&)>& write) const;
  static void dumpProfile(const ToolProfile& profile, FacetStream& out);
  static void dumpFrame(const Frame& frame, const std::filesystem::path& axesFile, FacetStream& out);
};

/// Writes text STL.
class TARN_API ToolDebugSTLWriter : public ToolDebugWriter {
 public:
  std::filesystem::path extension() const override { return ".stl"; }
  std::unique_ptr<FacetStream> getWriter(OutputStream* out) const override;

  static void dumpDebugGeometry(const ToolProfile& profile, const std::filesystem::path& dumpPath);
  static void dumpDebugGeometry(const ToolProfile3D& profile, const std::filesystem::path& dumpPath);
  static void dumpDebugGeometry(const ToolingComponent& component, const std::filesystem::path& dumpPath);
};

/// Writes the format of ExtensibleBinarySurfaceWriter.
class TARN_API ToolDebugXBSRFWriter : public ToolDebugWriter {
 public:
  std::filesystem::path extension() const override { return ".xbsrf"; }
  std::unique_ptr<FacetStream> getWriter(OutputStream* out) const override;
};

}  // namespace Tarn
