#include "solve/solve_options.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace sheet {
namespace {

constexpr const char* kAbout =
    "Reads the solver files that sheetprep wrote in the working directory, solves the\n"
    "magnetic field and writes the results at-nresl-struct.tmp, at-eresl-struct.tmp,\n"
    "t-felm-cntr.tmp and t-felm-vole.tmp, which sheetpost and sheetview read. The\n"
    "four are replaced only when all four are complete.\n"
    "Exit status 0 when the results are written, 1 at the first failure, 2 for a\n"
    "usage error.\n";

ArgumentError TakeTolerance(const std::string& text, double& tolerance) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      !(value > 0.0) || value >= 1.0) {
    return "--tolerance takes a number above 0 and below 1, not \"" + text + "\"";
  }
  tolerance = value;
  return std::nullopt;
}

ArgumentError TakeIterations(const std::string& text, int& iterations) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 10000) {
    return "--max-iterations takes a whole number from 1 to 10000, not \"" + text + "\"";
  }
  iterations = value;
  return std::nullopt;
}

}  // namespace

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
          },
      .verbose_help =
          "say on standard error where a failure is, or each Newton step and a "
          "summary",
  };
}

}  // namespace sheet
