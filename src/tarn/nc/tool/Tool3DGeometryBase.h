#pragma once

#include <tarn/Export.h>

#include <memory>
#include <optional>
#include <string>

namespace Tarn {

/// A handle to the host's solid model of a holder or tool block. Handles with the same id are equal, whatever their
/// class.
class TARN_API Tool3DGeometryBase {
 public:
  virtual ~Tool3DGeometryBase();

  /// An independent handle of the same class with the same id.
  virtual std::shared_ptr<const Tool3DGeometryBase> clone() const = 0;

  std::wstring id() const { return m_id; }
  std::optional<std::wstring> geometryFileName() const { return m_geometryFileName; }

  bool operator==(const Tool3DGeometryBase& other) const { return m_id == other.m_id; }

 protected:
  /// The id must not be empty.
  explicit Tool3DGeometryBase(const std::wstring& id);
  Tool3DGeometryBase(const Tool3DGeometryBase&) = default;
  Tool3DGeometryBase& operator=(const Tool3DGeometryBase&) = default;

 private:
  std::wstring m_id;
  std::optional<std::wstring> m_geometryFileName;
};

/// Stands for a solid model that is not loaded: only its id is known.
class TARN_API ToolPlaceholder3DGeometry : public Tool3DGeometryBase {
 public:
  explicit ToolPlaceholder3DGeometry(const std::wstring& id) : Tool3DGeometryBase(id) {}

  std::shared_ptr<const Tool3DGeometryBase> clone() const override;
};

}  // namespace Tarn
