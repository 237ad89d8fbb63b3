// A sweep: one model solved at each point of a sweep table
// (formats/sweep_table.h), the moving part turned and the windings' currents
// set per point, on the mesh and the analysis made once
// (solve/magnetostatic_solve.h: MagnetostaticSolver). The results table,
// Model_sweep.csv, has a row per point:
//
//   point,angle (deg),current NAME (A)...,torque by the band (N m/m),
//   torque by virtual work (N m/m),flux linkage NAME (Wb/m)...,energy (J/m),
//   coenergy (J/m),force x GROUP (N/m),force y GROUP (N/m),torque GROUP (N m/m)...
//
// a current and a flux linkage column per winding of Machine.csv, three
// force columns per --force-on group. A sector of a machine gives the whole
// machine's torque, flux linkage, energy and co-energy (times its sectors);
// the groups' forces are the sector's. With --fields each point's result
// files go to Model_sweep/NNNN/, the moving part's element centroids and B
// turned to where it is at that point.
//
// A point that fails ends the sweep naming its row; the results table and
// the fields are then left as they were before the run (both are written
// aside and put in place at the end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/sweep_table.h"
#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"

namespace sheet {

struct SweepReport {
  std::size_t points = 0;
  int factorisations = 0;
  int newton_steps = 0;
};

SweepReport RunSweep(SolverModel& model, MagnetostaticProblem& problem, const SweepTable& table,
                     const std::vector<std::vector<std::int32_t>>& groups,
                     const SolveOptions& options, bool fields);

// Turns the moving part's element results by the problem's air-gap angle
// into the fixed frame (centroids and B); nothing without a band.
void TurnMovingResults(const MagnetostaticProblem& problem, SolveResult& result);

}  // namespace sheet
