/*
 * Multiplies, inverts and prints homogeneous matrices. Inversion goes through Eigen and back,
 * element by element, so the storage order of either side does not matter.
 */
#include <tarn/utils/math/Matrix4x4.h>
#include <tarn/utils/text/Variant.h>

#include <Eigen/LU>

namespace Tarn {

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& m) const {
  Matrix4x4 product;
  for (std::size_t i = 0; i < 4; ++i) {
    const Row& row = m_rows[i];
    for (std::size_t j = 0; j < 4; ++j) {
      // The fourth row takes full part here, unlike when a position is mapped.
      product[i][j] = row[0] * m[0][j] + row[1] * m[1][j] + row[2] * m[2][j] + row[3] * m[3][j];
    }
  }
  return product;
}

std::optional<Matrix4x4> Matrix4x4::getInverseCramer() const {
  Eigen::Matrix4d matrix;
  for (int i = 0; i < 16; ++i) {
    matrix(i / 4, i % 4) = m_rows[i / 4][i % 4];
  }
  // A determinant this small beside the terms that it is summed from is only their rounding error.
  const double termSize = linearRow(0).getModulus() * linearRow(1).getModulus() * linearRow(2).getModulus();
  const Eigen::Matrix4d inverse = matrix.inverse();
  // The limit scales with the rows: a uniform scale of 0.001 has determinant 1e-9 but terms of
  // that size too, so it passes. Negating the comparison also rejects NaN.
  if (!(std::abs(matrix.determinant()) > 1e-14 * termSize) || !inverse.allFinite()) {
    return std::nullopt;
  }
  Matrix4x4 result;
  for (int i = 0; i < 16; ++i) {
    result[i / 4][i % 4] = inverse(i / 4, i % 4);
  }
  return result;
}

std::wstring Matrix4x4::getAsString() const {
  const auto row = [this](std::size_t i) {
    return Variant::getSubstitution(L"[%1, %2, %3, %4]", {m_rows[i][0], m_rows[i][1], m_rows[i][2], m_rows[i][3]});
  };
  // Each row is already text when it goes into the outer pattern.
  return Variant::getSubstitution(L"[%1, %2, %3, %4]", {row(0), row(1), row(2), row(3)});
}

}  // namespace Tarn
