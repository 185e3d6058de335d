#pragma once

#include <tarn/Export.h>

#include <vector>

namespace Tarn {

/// A least-squares fit by the Levenberg-Marquardt method. A derived class supplies the model.
///
/// The working storage is kept from fit to fit: only a fit with more residuals than any before it may allocate.
class TARN_API LMFit {
 public:
  explicit LMFit(unsigned numberOfParameters);
  LMFit(const LMFit&) = default;
  LMFit& operator=(const LMFit&) = default;
  virtual ~LMFit() = default;

  /// Moves `parameters` towards the least sum of the `size` squared residuals. Stops with the first step that is
  /// shorter than `tolerance`, or after `maxIterations` steps; a longer step is taken only if it helps. Returns the
  /// number of steps tried.
  unsigned fit(double* parameters, unsigned size, const void* data, double tolerance, unsigned maxIterations);

  /// With this set, a fit also stops at the first step that would change the residuals by less than the tolerance, in
  /// the root of the mean of their squares. The residuals are then as good as they get, even where the parameters
  /// still drift, as the centre of a nearly flat arc does. Off by default.
  bool getStopWhenResidualsSettle() const { return m_stopWhenResidualsSettle; }
  void setStopWhenResidualsSettle(bool stop) { m_stopWhenResidualsSettle = stop; }

  /// The model: writes the `size` residuals of `data` for these parameters.
  virtual void evaluate(double* residuals, const double* parameters, unsigned size, const void* data) = 0;

 protected:
  /// With r the residuals and J their derivatives by a step: writes JᵀJ, row by row, and Jᵀr, and returns rᵀr.
  /// Takes finite differences of `evaluate`; a model that knows its derivatives is several times faster with its own.
  virtual double linearize(double* matrix, double* gradient, const double* parameters, unsigned size, const void* data);

  /// Adds the step to the parameters. A model whose best fits lie along a bend can make its steps follow that bend; it
  /// then overrides `linearize` to match.
  virtual void applyStep(double* parameters, const double* step, const void* data);

 private:
  /// The model around one choice of parameters.
  struct Estimate {
    explicit Estimate(unsigned count) : parameters(count), matrix(std::size_t{count} * count), gradient(count) {}

    std::vector<double> parameters;
    std::vector<double> matrix;
    std::vector<double> gradient;
    double cost = 0;
  };

  bool findStep(const Estimate& from, double damping);
  bool isSmallStep(const Estimate& from, unsigned size, double tolerance) const;

  Estimate m_first;
  Estimate m_second;
  std::vector<double> m_factors;
  std::vector<double> m_step;
  std::vector<double> m_differences;
  bool m_stopWhenResidualsSettle = false;
};

}  // namespace Tarn
