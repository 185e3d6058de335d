/*
 * Copies a model's bytes between its file and a stream, both ways through the virtual `path()`, so
 * an override redirects reading and writing alike.
 */
#include <tarn/nc/tool/Tool3DGeometry.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/FileSystem.h>
#include <tarn/utils/io/IOTransfer.h>

namespace Tarn {

Tool3DGeometryTriangulationBase::~Tool3DGeometryTriangulationBase() = default;

const std::wstring Tool3DGeometry::tempFileExtension = L"vxm";

// A copy of the object takes `m_path` along, so both work on one file unless the host's `clone`
// arranges otherwise.
Tool3DGeometry::Tool3DGeometry(const std::wstring& id, const std::wstring& path)
    : Tool3DGeometryBase(id), m_path(path) {}

Tool3DGeometry::Tool3DGeometry(const std::wstring& id)
    : Tool3DGeometry(id, FileSystem::getTemporaryFile(FileSystem::getTemporaryFolder(), tempFileExtension)) {}

void Tool3DGeometry::read(InputStream& in) {
  FileOutputStream file(path());
  IOTransfer::transfer(in, file);
  file.close();
  in.close();
}

void Tool3DGeometry::write(OutputStream& out) const {
  FileInputStream file(path());
  IOTransfer::transfer(file, out);
  out.close();
}

}  // namespace Tarn
