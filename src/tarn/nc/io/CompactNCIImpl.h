#pragma once

#include <tarn/nc/stream/NamespaceRoots.h>
#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

#define TARN_COMPACT_NCI_URI TARN_PRIMARY_ROOT "nc/format/compact-nci"

/// The names of the compact NC format.
class CompactNCIImpl {
 public:
  /// A position or direction as a file holds it.
  struct Vector {
    float x;
    float y;
    float z;
  };

  static constexpr Vector getAsVector(const Vector3D& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
  }

  static constexpr const char* getUri() { return TARN_COMPACT_NCI_URI; }

  /// The parameters that carry the texts of a tool. Right after a tool they are read as a part of it.
  static constexpr const char* getToolDescriptionUri() { return TARN_COMPACT_NCI_URI "/parameter/tool-description"; }
  static constexpr const char* getToolCommentUri() { return TARN_COMPACT_NCI_URI "/parameter/tool-comment"; }
  static constexpr const char* getToolVendorUri() { return TARN_COMPACT_NCI_URI "/parameter/tool-vendor"; }
  static constexpr const char* getToolProductIdUri() { return TARN_COMPACT_NCI_URI "/parameter/tool-product-id"; }
  static constexpr const char* getToolHolderDescriptionUri() {
    return TARN_COMPACT_NCI_URI "/parameter/tool-holder-description";
  }
  static constexpr const char* getToolHolderCommentUri() {
    return TARN_COMPACT_NCI_URI "/parameter/tool-holder-comment";
  }
  static constexpr const char* getToolHolderVendorUri() { return TARN_COMPACT_NCI_URI "/parameter/tool-holder-vendor"; }
  static constexpr const char* getToolHolderProductIdUri() {
    return TARN_COMPACT_NCI_URI "/parameter/tool-holder-product-id";
  }
  static constexpr const char* getToolAggregateIdUri() { return TARN_COMPACT_NCI_URI "/parameter/tool-aggregate-id"; }
};

#undef TARN_COMPACT_NCI_URI

}  // namespace Tarn
