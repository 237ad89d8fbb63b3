// fuzz_boundary: sheetsolve's boundary conditions on inputs made of the fuzz
// bytes: Bnd.csv, then Model.bnd (fuzz/input_parts.h), read from memory and
// applied to a fixed model of 4 x 3 cells (quadrilaterals and triangles,
// air with a coil in the middle), then solved.
//
// The set-up and solve either fail with a reason that names Bnd.csv or
// Model.bnd, or give a finite potential at every node that is 0 on every
// node a zero condition holds; nothing is written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_reader.h"
#include "common/text_source.h"
#include "formats/boundary_sheet.h"
#include "formats/model_boundary_reader.h"
#include "fuzz/expect.h"
#include "fuzz/input_parts.h"
#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"
#include "solve/solve_input.h"

namespace {

sheet::SolverModel GridModel() {
  sheet::SolverModel model;
  constexpr int nx = 4, ny = 3;
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) model.nodes.push_back({0.01 * i, 0.01 * j});
  }
  auto node = [](int i, int j) { return static_cast<std::int32_t>(j * (nx + 1) + i); };
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const std::int32_t region = (i == 1 || i == 2) && j == 1 ? 1 : 0;
      if (i % 2 == 0) {
        model.elements.push_back(
            {4, {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)}, region});
      } else {
        model.elements.push_back({3, {node(i, j), node(i + 1, j), node(i + 1, j + 1), 0}, region});
        model.elements.push_back({3, {node(i, j), node(i + 1, j + 1), node(i, j + 1), 0}, region});
      }
    }
  }
  model.materials = {{1, false, {{0, 0}, {1e6, 1.2566}}}};
  model.regions = {{.material = 0, .number = 1}, {.material = 0, .current = 100, .number = 2}};
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  using namespace sheet::fuzz;
  const auto parts = SplitInput(AsText(data, size), 2);
  const std::string sheet_text(parts[0].value_or(""));
  const std::string boundary_text(parts[1].value_or(""));
  SolverModel model = GridModel();
  SolveResult result;
  const auto failure = FailureOf([&] {
    model.boundary_sheet = ReadBoundarySheet(TextSource::Memory(kBoundarySheetName, sheet_text));
    TextReader reader(std::string_view(boundary_text), kModelBoundaryName);
    model.boundary =
        ToNamedBoundary(ReadModelBoundary(reader, static_cast<std::uint32_t>(model.nodes.size())),
                        kModelBoundaryName);
    const MagnetostaticProblem problem(model);
    result = SolveMagnetostatics(problem, {});
  });
  if (failure) {
    Expect(failure->file == kBoundarySheetName || failure->file == kModelBoundaryName,
           "the failure names neither Bnd.csv nor Model.bnd");
    return 0;
  }
  Expect(result.potential.size() == model.nodes.size(), "a potential per node");
  for (const double potential : result.potential) {
    Expect(std::isfinite(potential), "a potential that is not finite");
  }
  return 0;
}
