#include "solve/solve_run.h"

#include <charconv>
#include <chrono>

#include "common/program_options.h"
#include "formats/solver_input_reader.h"
#include "solve/result_output.h"
#include "solve/solve_input.h"

namespace sheet {
namespace {

std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Fixed(double value, int decimals) {
  char text[64];
  return std::string(
      text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
}

}  // namespace

std::string RunSolve(const SolveRunOptions& run, bool verbose) {
  const auto start = std::chrono::steady_clock::now();
  const SolverModel model = BuildSolverModel(ReadSolverInput(), run.axisymmetric);
  SolveOptions options;
  options.tolerance = run.tolerance;
  options.max_iterations = run.max_iterations;
  options.verbose = verbose;
  options.report = [](std::string_view line) { PrintProgramLine("sheetsolve", std::string(line)); };
  const SolveResult result = SolveMagnetostatics(model, options);
  WriteResultFiles(result);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return "solved " + std::to_string(model.nodes.size()) + " nodes and " +
         std::to_string(model.elements.size()) + " elements in " +
         std::to_string(result.newton_steps) +
         (result.newton_steps == 1 ? " Newton step, " : " Newton steps, ") + Fixed(seconds, 2) +
         " s; stored energy " + Shortest(result.stored_energy) +
         (model.axisymmetric ? " J" : " J/m");
}

}  // namespace sheet
