/*
 * Builds sheetsolve's option table, one entry per option. Each entry has a name, a value
 * placeholder, help text, a value kind and a handler that stores the parsed text into
 * SolveRunOptions. A handler returns a message for a bad value and nullopt on success, and leaves
 * the option unchanged on failure. The handlers capture `options` by reference, so the description
 * must not outlive the options it fills. Checks that need the model, such as region numbers
 * existing or --fields going with --sweep, are left to RunSolve.
 */
#include "solve/solve_options.h"

#include <string>

#include "common/option_values.h"

namespace sheet {
namespace {

constexpr const char* kAbout =
    "Reads the solver files that sheetprep wrote in the working directory, solves the\n"
    "magnetic field and writes the results at-nresl-struct.tmp, at-eresl-struct.tmp,\n"
    "t-felm-cntr.tmp and t-felm-vole.tmp, which sheetpost and sheetview read, and\n"
    "Model_summary.csv, the energy, flux and force per region. The five are replaced\n"
    "only when all five are complete.\n"
    "Exit status 0 when the results are written, 1 at the first failure, 2 for a\n"
    "usage error.\n";

ArgumentError TakeTolerance(const std::string& text, double& tolerance) {
  double value = 0.0;
  // Both bounds are open. For example, 1e-8 passes, while 0, negative values and 1 fail.
  if (!ParseFiniteReal(text, value) || !(value > 0.0) || value >= 1.0) {
    return "--tolerance takes a number above 0 and below 1, not \"" + text + "\"";
  }
  tolerance = value;
  return std::nullopt;
}

ArgumentError TakeIterations(const std::string& text, int& iterations) {
  std::int32_t value = 0;
  // Both bounds are inclusive: 1 and 10000 pass, 0 and 10001 fail.
  if (!ParseWholeNumber(text, value) || value < 1 || value > 10000) {
    return "--max-iterations takes a whole number from 1 to 10000, not \"" + text + "\"";
  }
  iterations = value;
  return std::nullopt;
}

// "2,5": region numbers from 1, separated by commas.
ArgumentError TakeRegionList(const std::string& text,
                             std::vector<std::vector<std::int32_t>>& groups) {
  std::vector<std::int32_t> group;
  for (const std::string_view part : CommaParts(text)) {
    std::int32_t number = 0;
    // On the first bad part the whole text is quoted, and nothing is added to `groups`, since the
    // group is pushed only after the loop ends.
    if (!ParseWholeNumber(part, number) || number < 1) {
      return "--force-on takes region numbers separated by commas, not \"" + text + "\"";
    }
    group.push_back(number);
  }
  // Each --force-on adds one group, so giving the option again adds another summary row.
  groups.push_back(std::move(group));
  return std::nullopt;
}

}  // namespace

// The defaults quoted in the help text, 1e-8 and 50, are written out by hand. They have to be kept
// equal to SolveRunOptions' initial values.
ProgramDescription SolveProgram(SolveRunOptions& options) {
  return {
      .name = "sheetsolve",
      .about = kAbout,
      .options =
          {
              {"--axisymmetric",
               "",
               "solve the model as axisymmetric about the y axis (x is the radius); without it "
               "a two-dimensional model is solved per metre of depth",
               {},
               SetsFlag(options.axisymmetric)},
              {"--tolerance", "X",
               "Newton's method has converged when the residual, relative to the sources, is "
               "below X (1e-8)",
               "a number",
               [&options](const std::string& text) {
                 return TakeTolerance(text, options.tolerance);
               }},
              {"--max-iterations", "N", "at most N Newton steps (50)", "a number",
               [&options](const std::string& text) {
                 return TakeIterations(text, options.max_iterations);
               }},
              {"--force-on", "LIST",
               "add a row to Model_summary.csv for the regions of LIST taken together (\"2,5\": "
               "regions 2 and 5), with the force and torque on them; may be given again",
               "region numbers",
               [&options](const std::string& text) {
                 return TakeRegionList(text, options.force_on);
               }},
              {"--sweep", "FILE",
               "solve each point of the sweep table FILE (a rotor angle in degrees and the "
               "windings' currents per row) on the one mesh, and write Model_sweep.csv, a row "
               "per point; the result files and Model_summary.csv are left as they are",
               "a file name",
               [&options](const std::string& text) -> ArgumentError {
                 // Only an empty name is refused here. The file itself is first read by RunSolve.
                 if (text.empty()) return "--sweep takes the sweep table's file name";
                 options.sweep = text;
                 return std::nullopt;
               }},
              {"--fields",
               "",
               "with --sweep, also write each point's result files into Model_sweep/NNNN/ "
               "(point NNNN from 0001), for sheetview",
               {},
               SetsFlag(options.fields)},
              {"--check",
               "",
               "read the solver files and the boundary sheet and check the model and its "
               "conditions as a solve would, then stop: nothing is solved or written",
               {},
               SetsFlag(options.check)},
              {"--ignore-times",
               "",
               "solve the solver files even when Ana.csv, Prop.csv or Model.msh beside them is "
               "newer (files prepared elsewhere); without it such files are refused as left "
               "from an earlier sheetprep run",
               {},
               SetsFlag(options.ignore_times)},
          },
      .verbose_help =
          "say on standard error where a failure is, or the warnings of values that are "
          "probably not meant, each Newton step, a "
          "summary and the totals of Model_summary.csv",
  };
}

}  // namespace sheet
