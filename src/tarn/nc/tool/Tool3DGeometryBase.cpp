/*
 * Holds the identity of a solid model, checked to be non-empty, and clones a placeholder by
 * building another from its id.
 */
#include <tarn/nc/tool/Tool3DGeometryBase.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {

Tool3DGeometryBase::Tool3DGeometryBase(const std::wstring& id) : m_id(id) { TARN_EXPECTS(!id.empty()); }

Tool3DGeometryBase::~Tool3DGeometryBase() = default;

std::shared_ptr<const Tool3DGeometryBase> ToolPlaceholder3DGeometry::clone() const {
  return std::make_shared<ToolPlaceholder3DGeometry>(id());
}

}  // namespace Tarn
