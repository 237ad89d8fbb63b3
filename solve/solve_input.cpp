/*
 * Turns the records read from the solver files into the solve's model. Nodes are copied as read.
 * Element node and region numbers are shifted from counting at 1 to counting at 0. Materials keep
 * the first block of each number, and each region points at its material by index. The optional
 * boundary sheet, Model.bnd and the machine sheet are then read into the same model. Model.bnd's
 * curves and periodic pairs become 0-based nodes and lengths in metres. Every fault ends the run
 * through FatalExit with the file it belongs to.
 */
#include "solve/solve_input.h"

#include "solve/machine_setup.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/text_source.h"
#include "formats/boundary_sheet.h"
#include "formats/file_names.h"
#include "formats/model_boundary_reader.h"

namespace sheet {
namespace {

std::string Str(std::int64_t value) { return std::to_string(value); }

// A flag of 0 passes in either mode. A flag of 1 passes only with --axisymmetric, and any other
// value fails.
void CheckDimension(std::int32_t flag, bool axisymmetric) {
  if (flag == 0) return;
  if (flag == 1 && axisymmetric) return;
  if (flag == 1) {
    FatalExit({kDimensionDataName, 1, 1,
               "the model is not two-dimensional (the flag is 1: line 2 of Ana.csv is not "
               "\"2DIM\"); sheetsolve solves such a model only as an axisymmetric one, with "
               "--axisymmetric"});
  }
  // Reached only for flags other than 0 and 1, which the message quotes.
  FatalExit({kDimensionDataName, 1, 1,
             "the dimension flag is " + Str(flag) +
                 ": it is 0 for a two-dimensional model and 1 "
                 "for any other"});
}

}  // namespace

SolverModel BuildSolverModel(const SolverInput& input, bool axisymmetric) {
  CheckDimension(input.dimension_flag, axisymmetric);
  SolverModel model;
  model.axisymmetric = axisymmetric;
  model.nodes.reserve(input.nodes.size());
  for (const SolverInputNode& node : input.nodes) model.nodes.push_back({node.x, node.y});

  const auto region_count = static_cast<std::int64_t>(input.regions.size());
  model.elements.reserve(input.elements.size());
  for (std::size_t j = 0; j < input.elements.size(); ++j) {
    const SolverInputElement& read = input.elements[j];
    // Region numbers run from 1 to the number of region groups. An element outside that range ends
    // the run, named by its position counted from 1.
    if (read.region < 1 || read.region > region_count) {
      FatalExit({kElementDataName, 0, 0,
                 "element " + Str(static_cast<std::int64_t>(j) + 1) + " is in region " +
                     Str(read.region) + ", but t-prop-data.txt has region groups 1 to " +
                     Str(region_count) + " (one per region row of Ana.csv)"});
    }
    PlaneElement element;
    element.node_count = read.node_count;
    // Only the first node_count slots are filled, each file node number lowered by 1.
    for (int k = 0; k < read.node_count; ++k) element.nodes[k] = read.nodes[k] - 1;
    element.region = read.region - 1;
    model.elements.push_back(element);
  }

  std::unordered_map<std::int32_t, std::int32_t> material_index;
  for (const SolverInputMaterial& read : input.materials) {
    // The first block of a material is the one used, as its first row in
    // Prop.csv is.
    if (material_index.try_emplace(read.number, static_cast<std::int32_t>(model.materials.size()))
            .second) {
      SolverMaterial material;
      material.number = read.number;
      material.magnet = read.magnet;
      for (const SolverInputPoint& point : read.points)
        material.points.push_back({point.h, point.b});
      model.materials.push_back(std::move(material));
    }
  }

  for (std::size_t r = 0; r < input.regions.size(); ++r) {
    const SolverInputRegion& read = input.regions[r];
    SolverRegion region;
    const auto found = material_index.find(read.material);
    // A region whose material number has no block gets -1, which PlaceRegions treats as a region
    // without a material.
    region.material = found == material_index.end() ? -1 : found->second;
    region.magnet_d1 = read.magnet_d1;
    region.magnet_d2 = read.magnet_d2;
    region.remanence = read.remanence;
    region.current = read.current;
    // A region's number is its position counted from 1, matching the region groups of the element
    // file.
    region.number = static_cast<std::int32_t>(r + 1);
    model.regions.push_back(region);
  }
  return model;
}

void ReadBoundaryInputs(SolverModel& model) {
  if (!FileExists(kBoundarySheetName)) return;
  model.boundary_sheet = ReadBoundarySheet(TextSource::File(kBoundarySheetName));
  // Model.bnd is needed only when Bnd.csv exists, so its absence fails only on this path.
  if (!FileExists(kModelBoundaryName)) {
    FatalExit({kModelBoundaryName, 0, 0,
               std::string("there is no such file, and ") + kBoundarySheetName +
                   " gives conditions on the mesh's named curves: sheetmesh writes it beside "
                   "Model.msh from the Gmsh mesh's physical curves"});
  }
  model.boundary = ToNamedBoundary(
      ReadModelBoundaryFile(kModelBoundaryName, static_cast<std::uint32_t>(model.nodes.size())),
      kModelBoundaryName);
}

void ReadMachineInputs(SolverModel& model) {
  if (!FileExists(kMachineSheetName)) return;
  model.machine = ReadMachineSheet(TextSource::File(kMachineSheetName));
  // The winding currents replace the regions' currents here. RunSolve calls this before it builds
  // the MagnetostaticProblem.
  ApplyWindingCurrents(model, ResolveMachine(model).windings);
}

NamedBoundary ToNamedBoundary(const ModelBoundary& read, std::string file) {
  NamedBoundary boundary;
  boundary.file = std::move(file);
  for (const BoundaryCurve& curve : read.curves) {
    NamedCurve& named = boundary.curves.emplace_back();
    named.name = curve.name;
    for (const CurveEdge& edge : curve.edges) {
      named.edges.push_back(
          {static_cast<std::int32_t>(edge.from) - 1, static_cast<std::int32_t>(edge.to) - 1});
    }
  }
  // Model.bnd's lengths are Model.msh's millimetres.
  for (const PeriodicCurvePair& pair : read.periodic) {
    PeriodicCurves& curves = boundary.periodic.emplace_back();
    const PeriodicMap& m = pair.map;
    // Only the translation is scaled; the 2 x 2 matrix is a pure ratio and keeps its values. For
    // example, t1 = 12.5 mm becomes 0.0125 m.
    curves.map = {m.a11, m.a12, m.a21, m.a22, m.t1 / 1000, m.t2 / 1000};
    for (const PeriodicNodePair& nodes : pair.nodes) {
      // Each pair is stored slave first, then master, both counted from 0.
      curves.nodes.push_back({static_cast<std::int32_t>(nodes.slave) - 1,
                              static_cast<std::int32_t>(nodes.master) - 1});
    }
  }
  return boundary;
}

}  // namespace sheet
