/*
 * Runs one sheetsolve invocation and returns its report lines. It checks the option combination
 * first, refuses stale solver files unless times are ignored, then builds the model. The model
 * gains sheet places, boundary and machine inputs, and the --force-on groups become region
 * indices. The MagnetostaticProblem is built from the model, and then one of three paths runs.
 * --check reports the conditions and stops; --sweep hands the problem to RunSweep; otherwise a
 * single Newton solve is written out with its summary. The helpers turn summaries into the
 * one-line texts that SolveReport carries.
 */
#include "solve/solve_run.h"

#include <charconv>
#include <chrono>

#include "common/program_options.h"
#include "formats/solver_input_reader.h"
#include "solve/input_warnings.h"
#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"
#include "solve/message_numbers.h"
#include "solve/result_output.h"
#include "solve/sheet_places.h"
#include "solve/solve_input.h"
#include "solve/solve_summary.h"
#include "solve/solver_file_age.h"
#include "solve/summary_table.h"
#include "solve/sweep_run.h"

namespace sheet {
namespace {

// The text ends where to_chars stopped writing. For example, 1.234 with 2 decimals gives "1.23".
std::string Fixed(double value, int decimals) {
  char text[64];
  return std::string(
      text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
}

// The groups of --force-on as region indices; ModelUsageError for a number
// that no region has.
std::vector<std::vector<std::int32_t>> GroupIndices(const SolverModel& model,
                                                    const SolveRunOptions& run) {
  std::vector<std::vector<std::int32_t>> groups;
  for (const std::vector<std::int32_t>& numbers : run.force_on) {
    std::vector<std::int32_t>& group = groups.emplace_back();
    for (const std::int32_t number : numbers) {
      std::int32_t found = -1;
      // A linear search that stops at the first match. It compares RegionNumber, the number the
      // user knows, not the index.
      for (std::size_t r = 0; r < model.regions.size() && found < 0; ++r) {
        if (RegionNumber(model, r) == number) found = static_cast<std::int32_t>(r);
      }
      if (found < 0) {
        // Thrown as a ModelUsageError, which the caller reports as a usage error with exit status
        // 2.
        throw ModelUsageError{
            "--force-on names region " + std::to_string(number) + ", but the model has " +
            (model.regions.empty() ? std::string("no regions")
                                   : "regions 1 to " + std::to_string(model.regions.size()))};
      }
      // The group holds 0-based indices in the order given, with any repeated number kept.
      group.push_back(found);
    }
  }
  return groups;
}

// "energy 1.5 J/m, coenergy 1.5 J/m, total force (x, y) N/m; 2+5: force
// (x, y) N/m, torque t N m/m"; an axisymmetric model's forces along z alone.
std::string TotalsLine(const SolveSummary& summary, bool axisymmetric) {
  const char* energy_unit = axisymmetric ? " J" : " J/m";
  const auto force = [axisymmetric](const RegionSummary& row) {
    // An axisymmetric model prints only the y component, labelled as the force along z.
    if (axisymmetric) return "force z " + Shortest(row.force_y) + " N";
    return "force (" + Shortest(row.force_x) + ", " + Shortest(row.force_y) + ") N/m";
  };
  std::string line = "energy " + Shortest(summary.total.energy) + energy_unit + ", coenergy " +
                     Shortest(summary.total.coenergy) + energy_unit + ", total " +
                     force(summary.total);
  for (const RegionSummary& group : summary.groups) {
    line += "; " + group.label + ": " + force(group);
    // Torque is left out for an axisymmetric model.
    if (!axisymmetric) line += ", torque " + Shortest(group.torque) + " N m/m";
  }
  return line;
}

// "boundary: outer zero (52 nodes), left anti-periodic with right (12 nodes);
// whole,4 sectors of ...".
std::string ConditionsLine(const SolveSummary& summary) {
  std::string line = "boundary:";
  for (std::size_t k = 0; k < summary.conditions.size(); ++k) {
    const AppliedCondition& condition = summary.conditions[k];
    // The first condition is joined with a space and later ones with a comma.
    line += (k == 0 ? " " : ", ") + condition.curve + " " +
            std::string(ConditionWord(condition.condition));
    if (!condition.values.empty()) {
      const bool tie = condition.condition == BoundaryCondition::periodic ||
                       condition.condition == BoundaryCondition::anti_periodic;
      // A periodic or anti-periodic tie names its partner after "with". An open boundary names its
      // shell region. Any other condition's values follow after a space.
      line += (tie                                              ? " with "
               : condition.condition == BoundaryCondition::open ? " shell region "
                                                                : " ") +
              condition.values;
    }
    line += " (" + std::to_string(condition.nodes) + " nodes)";
  }
  if (summary.sectors > 0) line += "; " + SectorLine(summary);
  return line;
}

// "band: region 4, 232 and 233 nodes on circles of 24.4 and 24.6 mm, 116
// harmonics, an anti-periodic sector of 90 deg; the moving part inside".
std::string BandLine(const MagnetostaticProblem& problem) {
  const AirGap* gap = problem.air_gap();
  // Without an air gap the line is empty, so report.band stays empty.
  if (gap == nullptr) return {};
  const std::size_t inner = gap->inner_count();
  // The first inner_count nodes lie on the inner circle and the rest on the outer one. Radii are
  // shown in millimetres, for example 0.0244 m becomes 24.4.
  std::string line = "band: region " +
                     std::to_string(RegionNumber(problem.model(), *problem.machine().band)) + ", " +
                     std::to_string(inner) + " and " + std::to_string(gap->nodes().size() - inner) +
                     " nodes on circles of " + Significant(gap->inner_radius() * 1000, 6) +
                     " and " + Significant(gap->outer_radius() * 1000, 6) + " mm, " +
                     std::to_string(gap->harmonic_count()) + " harmonics, ";
  if (gap->sectors() == 1) {
    line += "the whole ring";
  } else {
    // The sector's angle is 360 divided by the sector count, for example 4 sectors give 90 deg.
    line += std::string(gap->anti_periodic() ? "an anti-periodic" : "a periodic") + " sector of " +
            Significant(360.0 / gap->sectors(), 6) + " deg";
  }
  return line + "; the moving part " + (gap->moving_inside() ? "inside" : "outside");
}

void PrintWarnings(const std::vector<FailureReason>& warnings) {
  for (const FailureReason& warning : warnings) {
    PrintProgramLine("sheetsolve", "warning: " + DescribeFailure(warning));
  }
}

}  // namespace

SolveReport RunSolve(const SolveRunOptions& run, bool verbose) {
  const auto start = std::chrono::steady_clock::now();
  // This is checked before any file is read, so the usage error comes before any other work.
  if (run.fields && run.sweep.empty()) {
    throw ModelUsageError{"--fields writes a sweep's fields: it goes with --sweep FILE"};
  }
  // The file ages are compared even with --ignore-times, because `age.stale` later decides whether
  // sheet places are looked up.
  const SolverFileAge age = CompareSolverFileAge();
  if (!run.ignore_times) RefuseStaleSolverFiles(age);
  SolverModel model = BuildSolverModel(ReadSolverInput(), run.axisymmetric);
  // Places are looked up only when the solver files are not stale, since a line in a newer sheet
  // may no longer hold the value.
  if (!age.stale) PlaceInSheets(model);
  ReadBoundaryInputs(model);
  ReadMachineInputs(model);
  // Resolved before any solve, so a bad region number fails as a usage error before work is done.
  const std::vector<std::vector<std::int32_t>> groups = GroupIndices(model, run);
  SolveOptions options;
  options.tolerance = run.tolerance;
  options.max_iterations = run.max_iterations;
  options.verbose = verbose;
  options.report = [](std::string_view line) { PrintProgramLine("sheetsolve", std::string(line)); };
  MagnetostaticProblem problem(model);
  // Input warnings come before the --check branch, so a check shows them too.
  if (verbose) PrintWarnings(FindInputWarnings(problem));
  if (run.check) {
    SolveReport report;
    report.summary = "checked " + std::to_string(model.nodes.size()) + " nodes and " +
                     std::to_string(model.elements.size()) +
                     " elements: the model and its conditions are ready to solve";
    // A summary holding only the conditions and sectors lets ConditionsLine be reused without a
    // solve.
    SolveSummary conditions;
    conditions.conditions = problem.boundary().applied;
    conditions.sectors = problem.boundary().sectors;
    conditions.sector_angle = problem.boundary().sector_angle;
    if (!conditions.conditions.empty()) report.conditions = ConditionsLine(conditions);
    report.band = BandLine(problem);
    return report;
  }
  if (!run.sweep.empty()) {
    const SweepTable table = ReadSweepTable(TextSource::File(run.sweep.c_str()));
    const SweepReport swept = RunSweep(model, problem, table, groups, options, run.fields);
    // The time counts from the start of RunSolve, so it includes reading the files and building
    // the problem.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SolveReport report;
    report.summary =
        "swept " + std::to_string(swept.points) + (swept.points == 1 ? " point" : " points") +
        " of " + std::to_string(model.nodes.size()) + " nodes in " + Fixed(seconds, 2) +
        " s: " + std::to_string(swept.newton_steps) + " Newton steps, " +
        std::to_string(swept.factorisations) + " factorisations; " + kSweepResultsName + " written";
    report.band = BandLine(problem);
    return report;
  }
  const SolveResult result = SolveMagnetostatics(problem, options);
  if (verbose) PrintWarnings(FindFieldWarnings(problem, result));
  const SolveSummary summary = SummariseSolve(problem, result, groups);
  // With no folder given, the files are written into the working directory.
  WriteResultFiles(model, result, summary);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  SolveReport report;
  report.summary = "solved " + std::to_string(model.nodes.size()) + " nodes and " +
                   std::to_string(model.elements.size()) + " elements in " +
                   std::to_string(result.newton_steps) +
                   (result.newton_steps == 1 ? " Newton step, " : " Newton steps, ") +
                   Fixed(seconds, 2) + " s; stored energy " + Shortest(result.stored_energy) +
                   (model.axisymmetric ? " J" : " J/m");
  report.totals = TotalsLine(summary, model.axisymmetric);
  if (!summary.conditions.empty()) report.conditions = ConditionsLine(summary);
  report.band = BandLine(problem);
  return report;
}

}  // namespace sheet
