#include <tarn/utils/math/LMFit.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include <Eigen/Cholesky>

namespace Tarn {
namespace {

// Damping starts at next to nothing. Where parameters nearly stand in for each other, as the centre and the radius of a
// flat arc do, a damped step is so short that it would pass for convergence.
constexpr double LEAST_DAMPING = 1e-14;
constexpr double LEAST_DAMPING_AFTER_FAILURE = 1e-9;
constexpr double DAMPING_RISE = 100;
constexpr double DAMPING_FALL = 10;

/// The square root of the machine precision, which balances rounding against curvature.
constexpr double RELATIVE_DIFFERENCE = 0x1p-26;

/// The inverse by cofactors, each entry rounded on its own, times the right-hand side, which it overwrites; the matrix
/// is stored by columns. The order of every operation is fixed: a fit stops at a threshold, so the last bit of a step
/// can change its result.
bool solve3InPlace(const double* m, double* r) {
  const auto at = [m](int row, int column) { return m[row + 3 * column]; };
  const auto cofactor = [&](int i, int j) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    return at(i1, j1) * at(i2, j2) - at(i1, j2) * at(i2, j1);
  };
  const double c00 = cofactor(0, 0), c10 = cofactor(1, 0), c20 = cofactor(2, 0);
  const double inverseDeterminant = 1 / (c00 * at(0, 0) + c10 * at(1, 0) + c20 * at(2, 0));
  // The inverse, row by row: the transposed cofactors over the determinant.
  const double inverse[3][3] = {
      {c00 * inverseDeterminant, c10 * inverseDeterminant, c20 * inverseDeterminant},
      {cofactor(0, 1) * inverseDeterminant, cofactor(1, 1) * inverseDeterminant, cofactor(2, 1) * inverseDeterminant},
      {cofactor(0, 2) * inverseDeterminant, cofactor(1, 2) * inverseDeterminant, cofactor(2, 2) * inverseDeterminant},
  };
  const double x = r[0], y = r[1], z = r[2];
  for (int i = 0; i < 3; ++i) {
    r[i] = inverse[i][0] * x + inverse[i][1] * y + inverse[i][2] * z;
  }
  return std::isfinite(r[0]) && std::isfinite(r[1]) && std::isfinite(r[2]);
}

/// Overwrites the right-hand side with the solution and uses the matrix as workspace. False when there is no solution.
bool solveInPlace(std::vector<double>& matrix, std::vector<double>& rightHandSide) {
  const auto size = static_cast<Eigen::Index>(rightHandSide.size());
  if (size == 3) {
    // The common size, in closed form: factorising would take as long as the rest of a small fit.
    return solve3InPlace(matrix.data(), rightHandSide.data());
  }
  Eigen::Map<Eigen::MatrixXd> storage(matrix.data(), size, size);
  Eigen::Map<Eigen::VectorXd> solution(rightHandSide.data(), size);
  const Eigen::LLT<Eigen::Ref<Eigen::MatrixXd>> factors(storage);
  factors.solveInPlace(solution);
  return factors.info() == Eigen::Success;
}

double dot(const double* a, const double* b, std::size_t size) { return std::inner_product(a, a + size, b, 0.0); }

}  // namespace

LMFit::LMFit(unsigned numberOfParameters)
    : m_first(numberOfParameters),
      m_second(numberOfParameters),
      m_factors(m_first.matrix.size()),
      m_step(numberOfParameters) {}

unsigned LMFit::fit(double* parameters, unsigned size, const void* data, double tolerance, unsigned maxIterations) {
  if (size == 0) {
    return 0;
  }
  const auto complete = [&](Estimate& estimate) {
    estimate.cost = linearize(estimate.matrix.data(), estimate.gradient.data(), estimate.parameters.data(), size, data);
  };
  Estimate* best = &m_first;
  Estimate* trial = &m_second;
  std::copy_n(parameters, m_step.size(), best->parameters.begin());
  complete(*best);

  double damping = LEAST_DAMPING;
  unsigned iterations = 0;
  while (iterations < maxIterations) {
    ++iterations;
    if (findStep(*best, damping)) {
      if (isSmallStep(*best, size, tolerance)) {
        applyStep(best->parameters.data(), m_step.data(), data);
        break;
      }
      trial->parameters = best->parameters;
      applyStep(trial->parameters.data(), m_step.data(), data);
      complete(*trial);
      if (trial->cost < best->cost) {
        std::swap(best, trial);
        damping = std::max(damping / DAMPING_FALL, LEAST_DAMPING);
        continue;
      }
    }
    damping = std::max(damping * DAMPING_RISE, LEAST_DAMPING_AFTER_FAILURE);
  }
  std::ranges::copy(best->parameters, parameters);
  return iterations;
}

bool LMFit::isSmallStep(const Estimate& from, unsigned size, double tolerance) const {
  const std::size_t count = m_step.size();
  const double tolerance2 = tolerance * tolerance;
  if (dot(m_step.data(), m_step.data(), count) < tolerance2) {
    return true;
  }
  if (!m_stopWhenResidualsSettle) {
    return false;
  }
  // The sum of the squared changes of the residuals, in the linear model: the step times JᵀJ times the step.
  double change2 = 0;
  for (std::size_t i = 0; i < count; ++i) {
    change2 += m_step[i] * dot(&from.matrix[i * count], m_step.data(), count);
  }
  return change2 < tolerance2 * size;
}

bool LMFit::findStep(const Estimate& from, double damping) {
  const std::size_t count = m_step.size();
  std::ranges::copy(from.matrix, m_factors.begin());
  for (std::size_t i = 0; i < count; ++i) {
    // A parameter without effect has an empty row, and stays where it is.
    double& diagonal = m_factors[i * count + i];
    diagonal = diagonal == 0 ? 1 : diagonal * (1 + damping);
    m_step[i] = -from.gradient[i];
  }
  return solveInPlace(m_factors, m_step);
}

void LMFit::applyStep(double* parameters, const double* step, const void*) {
  std::transform(parameters, parameters + m_step.size(), step, parameters, std::plus());
}

double LMFit::linearize(double* matrix, double* gradient, const double* parameters, unsigned size, const void* data) {
  const std::size_t count = m_step.size();
  m_differences.resize(count + (count + 1) * size);
  double* const shifted = m_differences.data();
  double* const residuals = shifted + count;
  const auto derivatives = [&](std::size_t parameter) { return residuals + (parameter + 1) * size; };

  evaluate(residuals, parameters, size, data);
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(parameters, count, shifted);
    shifted[i] += RELATIVE_DIFFERENCE * std::max(std::abs(parameters[i]), 1.0);
    const double shift = shifted[i] - parameters[i];
    double* const column = derivatives(i);
    evaluate(column, shifted, size, data);
    std::transform(column, column + size, residuals, column, [&](double a, double b) { return (a - b) / shift; });

    gradient[i] = dot(column, residuals, size);
    for (std::size_t j = 0; j <= i; ++j) {
      matrix[i * count + j] = matrix[j * count + i] = dot(column, derivatives(j), size);
    }
  }
  return dot(residuals, residuals, size);
}

}  // namespace Tarn
