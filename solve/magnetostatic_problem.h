// The magnetostatic problem of a model, set up once and shared by the solve,
// its summary and the tests: the mesh checked (solve/mesh_check.h), each
// region's law with its coil's current density (solve/region_laws.h), and
// the conditions that hold and tie nodes (solve/boundary_conditions.h), an
// open boundary's shell giving its region the shell's law. Setting it
// up fails (FatalExit), naming the file and the place, on a model the solver
// cannot take. A machine's band (Machine.csv) becomes an air-gap element
// (solve/air_gap.h), which stands for the band's elements: they carry
// nothing of their own.
#pragma once

#include <memory>

#include "fem/element_map.h"
#include "solve/air_gap.h"
#include "solve/boundary_conditions.h"
#include "solve/machine_setup.h"
#include "solve/mesh_check.h"
#include "solve/node_constraints.h"
#include "solve/region_laws.h"
#include "solve/solver_model.h"

namespace sheet {

class MagnetostaticProblem {
 public:
  // The model must outlive the problem.
  explicit MagnetostaticProblem(const SolverModel& model);

  const SolverModel& model() const { return *model_; }
  bool axisymmetric() const { return model_->axisymmetric; }
  const RegionLaws& laws() const { return laws_; }
  const RegionLaw& law_of(const PlaneElement& element) const {
    return laws_.laws[static_cast<std::size_t>(element.region)];
  }
  const NodeConstraints& constraints() const { return boundary_.constraints; }
  // The boundary's conditions as applied (an open boundary's shell among them).
  const BoundarySetUp& boundary() const { return boundary_; }
  // The element's corners, an axisymmetric model's radii taken as at least 0.
  ElementCorners corners(const PlaneElement& element) const { return CornersOf(*model_, element); }

  const MachineParts& machine() const { return machine_; }
  // The band's air-gap element, or null; turned by the sweep.
  AirGap* air_gap() const { return air_gap_.get(); }
  // The regions' currents taken again from the model, whose windings'
  // sides carry `windings`' currents (a sweep's point).
  void UpdateCurrents(const std::vector<MachineWinding>& windings);

 private:
  void UseShell(const OpenShell& shell);
  void UseMachine();

  const SolverModel* model_;
  RegionLaws laws_;
  BoundarySetUp boundary_;
  MachineParts machine_;
  std::unique_ptr<AirGap> air_gap_;
};

}  // namespace sheet
