// The magnetostatic problem as Newton's method sees it (solve/newton_solver.h):
// the unknowns' potentials (A_z, or A_phi), the energy functional and its
// gradient and tangent, assembled over the elements (solve/assembly.h).
#pragma once

#include <optional>
#include <vector>

#include "solve/air_gap_coupling.h"
#include "solve/assembly.h"
#include "solve/magnetostatic_problem.h"
#include "solve/newton_solver.h"
#include "solve/system_layout.h"

namespace sheet {

class MagnetostaticOperator final : public NewtonProblem {
 public:
  // Both outlive the operator.
  MagnetostaticOperator(const MagnetostaticProblem& problem, const SystemLayout& layout)
      : problem_(problem), layout_(layout), load_(AssembleLoad(problem, layout)) {
    if (problem.air_gap() != nullptr) gap_.emplace(*problem.air_gap(), layout);
  }

  // The coils' load again, after the problem's currents changed.
  void UpdateLoad() { load_ = AssembleLoad(problem_, layout_); }

  std::size_t unknown_count() const override {
    return static_cast<std::size_t>(layout_.unknown_count());
  }
  std::size_t tangent_value_count() const override { return layout_.value_count(); }
  bool linear() const override { return !problem_.laws().nonlinear; }
  double Evaluate(std::span<const double> x, std::span<double> residual,
                  std::span<double> tangent) override {
    last_ = Assemble(problem_, layout_, x, load_, residual, tangent);
    if (gap_) {
      const double energy = gap_->Add(x, residual, tangent);
      last_.stored_energy += energy;
      last_.functional += energy;
    }
    return last_.functional;
  }

  // The stored energy and the largest |B| of the last evaluation.
  const Evaluation& last() const { return last_; }

 private:
  const MagnetostaticProblem& problem_;
  const SystemLayout& layout_;
  std::vector<double> load_;
  std::optional<AirGapCoupling> gap_;
  Evaluation last_;
};

}  // namespace sheet
