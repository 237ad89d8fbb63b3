/*
 * Converts a Gmsh mesh in two passes over the same file, so the file must be a regular file. Check
 * reads the format, nodes, elements, physical names and periodic links through a first cursor. It
 * records where the elements start, which nodes they use, how many elements it keeps and how
 * regions are chosen. Write must follow Check: it writes the used nodes, then reopens the file at
 * the recorded element start and reads the elements again to write them. Any difference from the
 * first pass is reported as the file having changed. Physical-curve edges and boundary loops are
 * gathered during Write and checked or traced after the last element.
 */
#include "mesh/mesh_conversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/fatal_exit.h"
#include "common/format_number.h"
#include "fem/boundary_loops.h"
#include "fem/element_map.h"
#include "fem/shape_check.h"
#include "formats/model_msh_writer.h"
#include "mesh/gmsh_element.h"
#include "mesh/periodic_pairs.h"
#include "mesh/starting_sheet.h"

namespace sheet {
namespace {

// Region numbers are written as 32-bit signed integers, so a region must lie between 1 and this.
constexpr std::int64_t kMostRegion = std::numeric_limits<std::int32_t>::max();

// The first element without a physical surface group, kept until the first
// pass knows whether any element has one.
struct Ungrouped {
  // Only the first ungrouped element is kept, to name it in the failure; whether that is a failure
  // depends on elements not yet read.
  bool seen = false;
  GmshElement element;
};

}  // namespace

GmshConversion::GmshConversion(GmshSource source, double scale, bool trace_boundary)
    : source_(std::move(source)), scale_(scale), trace_boundary_(trace_boundary) {}

void GmshConversion::Check() {
  // The cursor stays open until Write has finished, so Write can compare the file size and report
  // failures at places from the first pass.
  GmshCursor& cursor = first_.emplace(source_);
  if (cursor.KnownSize() == InputSource::kUnknownSize) {
    FatalExit({source_.name, 0, 0,
               "not a regular file: sheetmesh reads the mesh twice, so it must be a file"});
  }
  // The version decides which reader and which layout (layout41_ or layout22_) are filled. Write
  // later uses the same layout to start its second pass.
  report_.format = ReadMeshFormat(cursor);
  const bool binary = report_.format.binary;
  if (report_.format.version == GmshVersion::msh41) {
    ReadMsh41UpToElements(cursor, binary, nodes_, report_.names, report_.curve_names, periodic_,
                          layout41_);
    Msh41Elements elements(cursor, layout41_, report_.names);
    elements.CollectLines(lines_);
    CheckElements(elements);
    elements.FailLeftOutSurface();
    report_.dropped_elements = elements.dropped();
  } else {
    ReadMsh22UpToElements(cursor, binary, nodes_, report_.names, report_.curve_names, periodic_,
                          layout22_);
    Msh22Elements elements(cursor, layout22_, report_.names);
    elements.CollectLines(lines_);
    CheckElements(elements);
    report_.dropped_elements = elements.dropped();
  }
  // $Periodic may also come before the elements, where the version's reader fills the same
  // periodic_. The section's read flag rejects a second one wherever it appears.
  ReadSectionsAfterElements(
      cursor, {{"$Periodic", [&] { ReadPeriodicSection(cursor, report_.format, periodic_); }}});
  // The node count from the file, against `nodes` below: only the nodes that kept elements use are
  // numbered and written.
  report_.gmsh_nodes = nodes_.size();
  GatherCurves();

  // The mesh's extent returned here scales the tolerance when the periodic pairs are converted.
  const double size = CheckPlane();
  const std::uint32_t used = nodes_.NumberUsed();
  if (used > kMostModelNodes) {
    FatalExit({source_.name, 0, 0,
               "the triangles and quadrilaterals use " + std::to_string(used) +
                   " nodes: Model.msh takes at most " + std::to_string(kMostModelNodes) +
                   " (sheetprep's control file holds 100 x (nodes + 1) in 32 bits)"});
  }
  report_.nodes = used;
  report_.elements = static_cast<std::uint32_t>(kept_);
  report_.has_boundary = !curve_edges_.empty();
  // Without physical curves there are no periodic pairs or boundary curves to prepare.
  if (!report_.has_boundary) return;
  curve_edges_.Prepare(nodes_, used);
  report_.boundary.periodic = ConvertPeriodicPairs(periodic_, nodes_, lines_, scale_, size, cursor);
  // Only the file name is kept, after either kind of separator: "meshes/plate.msh" gives
  // "plate.msh".
  const std::size_t slash = source_.name.find_last_of("/\\");
  report_.boundary.source =
      slash == std::string::npos ? source_.name : source_.name.substr(slash + 1);
}

// For each kept line element, checks its nodes exist and files its edge under each physical curve
// group of its curve. In 4.1 the groups come from the curve entity; in 2.2 from the element's own
// tag. It then gives every curve group a unique name.
void GmshConversion::GatherCurves() {
  const GmshCursor& cursor = *first_;
  const bool version41 = report_.format.version == GmshVersion::msh41;
  for (const GmshLine& line : lines_) {
    for (const std::uint64_t node : line.nodes) {
      if (nodes_.Find(node) == GmshNodeTable::kNotFound) {
        cursor.FailAt(line.place, "element " + std::to_string(line.tag) + " refers to node " +
                                      std::to_string(node) + ", which is not in $Nodes");
      }
    }
    std::vector<std::int64_t> groups;
    if (version41) {
      groups = FindMsh41Curve(layout41_, line.curve)->physicals;
    } else {
      groups = {line.physical};
    }
    std::vector<std::int64_t>& held = report_.curve_groups[line.curve];
    for (std::size_t k = 0; k < groups.size(); ++k) {
      // A group listed twice for one curve holds it once.
      if (std::find(groups.begin(), groups.begin() + k, groups[k]) != groups.begin() + k) continue;
      curve_edges_.Add(line, groups[k]);
      // `held` collects, per curve entity, every group seen on any of its lines, without repeats.
      if (std::find(held.begin(), held.end(), groups[k]) == held.end()) held.push_back(groups[k]);
    }
  }
  // Bnd.csv knows a curve by its name: no two may share one.
  std::map<std::string, std::int64_t> named;
  for (const std::int64_t tag : curve_edges_.Tags()) {
    const auto found = report_.curve_names.find(tag);
    // A group without a name, or whose name SheetFieldText turns empty, gets "curve" and its tag.
    std::string name = found == report_.curve_names.end() ? "" : SheetFieldText(found->second);
    if (name.empty()) name = "curve " + std::to_string(tag);
    const auto [first, added] = named.try_emplace(name, tag);
    if (!added) {
      FatalExit({source_.name, 0, 0,
                 "physical curves " + std::to_string(first->second) + " and " +
                     std::to_string(tag) + " are both named \"" + name +
                     "\": Model.bnd and Bnd.csv know a curve by its name; give each physical "
                     "curve a name of its own"});
    }
    fitted_names_[tag] = name;
  }
}

// First-pass check of the kept elements: every node must be in $Nodes (and is marked used), their
// count must fit the model file, and regions must be decided. Elements carry regions either all
// through physical groups or, when none has one, through their surface tags. A mix of the two
// fails.
template <typename Elements>
void GmshConversion::CheckElements(Elements& elements) {
  GmshCursor& cursor = *first_;
  GmshElement element;
  bool any_grouped = false;
  Ungrouped ungrouped;
  bool bad_surface_seen = false;
  GmshElement bad_surface;
  while (elements.Next(element)) {
    for (int k = 0; k < element.node_count; ++k) {
      const std::uint32_t slot = nodes_.Find(element.nodes[k]);
      if (slot == GmshNodeTable::kNotFound) [[unlikely]] {
        cursor.FailAt(element.place, "element " + std::to_string(element.tag) + " refers to node " +
                                         std::to_string(element.nodes[k]) +
                                         ", which is not in $Nodes");
      }
      nodes_.MarkUsed(slot);
    }
    // kept_ counts across the whole first pass; WriteElements compares its own count with it.
    if (++kept_ > kMostModelElements) [[unlikely]] {
      cursor.FailAt(element.place, "more than " + std::to_string(kMostModelElements) +
                                       " triangles and quadrilaterals: Model.msh takes no more "
                                       "(sheetprep's control file holds 10 x (elements + 1) in "
                                       "32 bits)");
    }
    if (element.physical > 0) {
      if (element.physical > kMostRegion) [[unlikely]] {
        cursor.FailAt(element.place,
                      "element " + std::to_string(element.tag) + " is in physical group " +
                          std::to_string(element.physical) + ": region numbers are 32-bit");
      }
      any_grouped = true;
    } else if (!ungrouped.seen) {
      ungrouped.seen = true;
      ungrouped.element = element;
    }
    // Checked after each element, so the failure comes whichever of the grouped and ungrouped
    // elements is read first. Named physical groups with no grouped element also count as a mix.
    if (ungrouped.seen && (any_grouped || !report_.names.empty())) [[unlikely]] {
      FailUngrouped(ungrouped.element, any_grouped);
    }
    // Only the first bad surface tag is kept; it matters only when no element is grouped, since
    // surface tags then become the regions.
    if (!bad_surface_seen && (element.surface <= 0 || element.surface > kMostRegion)) {
      bad_surface_seen = true;
      bad_surface = element;
    }
  }
  if (kept_ == 0) {
    FatalExit({source_.name, 0, 0,
               "no triangles or quadrilaterals: mesh the surfaces in 2D (gmsh -2); with physical "
               "groups, Gmsh saves only the elements of physical groups, so put the surfaces in "
               "physical surface groups"});
  }
  // From here on every element takes its region from its surface tag if no element had a physical
  // group.
  report_.regions_are_surfaces = !any_grouped;
  if (!any_grouped && bad_surface_seen) {
    cursor.FailAt(bad_surface.place, "element " + std::to_string(bad_surface.tag) +
                                         " is in no physical surface group and its surface tag "
                                         "is " +
                                         std::to_string(bad_surface.surface) +
                                         ", not a region number (1 or more, 32-bit)");
  }
}

// The first message is for elements missing only some groups. The second covers the case with no
// groups on any element even though $PhysicalNames names surface groups.
void GmshConversion::FailUngrouped(const GmshElement& element, bool others_grouped) const {
  const std::string surface = std::to_string(element.surface);
  const std::string lone = "element " + std::to_string(element.tag) + " of surface " + surface +
                           " is in no physical surface group";
  if (others_grouped) {
    first_->FailAt(element.place, lone + ", while others are: add surface " + surface +
                                      " to a physical surface group (Gmsh saves elements outside "
                                      "physical groups only with Mesh.SaveAll = 1)");
  }
  // Gmsh writes MSH 2.2 with Mesh.SaveAll = 1 this way: every element
  // without its group, the groups' names kept.
  first_->FailAt(element.place,
                 lone +
                     ", while $PhysicalNames names physical surface groups: with "
                     "Mesh.SaveAll = 1, Gmsh writes MSH 2.2 elements without their groups; put "
                     "every surface in a physical surface group and save without "
                     "Mesh.SaveAll");
}

// Takes the bounding box of the used nodes in x and y; `size` is the larger side. For example
// extents 10 by 4 give size 10 and a z tolerance of kPlaneTolerance times 10. The tolerance scales
// with the mesh, so unscaled coordinates serve. Check ensures at least one element, so some node
// is used.
double GmshConversion::CheckPlane() const {
  double least[2] = {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
  double greatest[2] = {-least[0], -least[1]};
  for (std::uint32_t slot = 0; slot < nodes_.size(); ++slot) {
    if (!nodes_.used(slot)) continue;
    const GmshNode& node = nodes_.node(slot);
    least[0] = std::min(least[0], node.x);
    greatest[0] = std::max(greatest[0], node.x);
    least[1] = std::min(least[1], node.y);
    greatest[1] = std::max(greatest[1], node.y);
  }
  const double size = std::max(greatest[0] - least[0], greatest[1] - least[1]);
  const double tolerance = kPlaneTolerance * size;
  for (std::uint32_t slot = 0; slot < nodes_.size(); ++slot) {
    if (!nodes_.used(slot)) continue;
    const GmshNode& node = nodes_.node(slot);
    // Written as a negated <= so a NaN z also fails.
    if (!(std::fabs(node.z) <= tolerance)) {
      FatalExit({source_.name, 0, 0,
                 "node " + std::to_string(node.tag) + " lies at z = " + Shortest(node.z) +
                     ", off the plane z = 0 by more than " + Shortest(kPlaneTolerance) +
                     " of the model's size " + Shortest(size) +
                     ": sheetmesh converts meshes drawn in the x-y plane"});
    }
  }
  return size;
}

// The second pass: node numbers and counts come from Check, and elements are read again from the
// position Check recorded.
void GmshConversion::Write(OutputFile& out, const std::string (&header)[3]) {
  WriteModelMshHead(out, header, report_.elements, report_.nodes);
  WriteNodes(out);
  WriteModelMshNodesEnd(out);

  const GmshSource& source = source_;
  const bool version41 = report_.format.version == GmshVersion::msh41;
  GmshCursor second(source, version41 ? layout41_.first_block : layout22_.first_element);
  if (report_.format.binary) second.SetBinary();
  // A size different from the first pass means the file was rewritten between passes.
  if (second.KnownSize() != first_->KnownSize()) FailChanged();
  if (trace_boundary_) boundary_ = BoundaryEdgeSet(report_.nodes);
  if (version41) {
    Msh41Elements elements(second, layout41_, report_.names);
    WriteElements(elements, out);
  } else {
    Msh22Elements elements(second, layout22_, report_.names);
    WriteElements(elements, out);
  }
  WriteModelMshEnd(out);
  second.Close();
  // Edge faults can only be judged once every element's sides are known, so they are checked after
  // the last element.
  if (!curve_edges_.empty()) {
    if (const auto fault = curve_edges_.FirstFault()) FailCurveEdge(*fault);
    report_.boundary.curves = curve_edges_.Curves(fitted_names_);
  }
  first_->Close();
  if (trace_boundary_) TraceBoundaryLoops();
}

// `fault.sides` is the number of written elements that have the edge as a side; 0 is named
// separately. Coordinates are shown scaled, as written.
void GmshConversion::FailCurveEdge(const CurveEdgeFault& fault) const {
  std::string edge;
  for (int k = 0; k < 2; ++k) {
    const GmshNode& node = nodes_.node(nodes_.Find(fault.line->nodes[k]));
    edge += std::string(k == 0 ? "from" : " to") + " node " + std::to_string(node.tag) + " at (" +
            Shortest(node.x * scale_) + ", " + Shortest(node.y * scale_) + ") mm";
  }
  const std::string sides =
      fault.sides == 0 ? "no triangle or quadrilateral" : std::to_string(fault.sides) + " elements";
  first_->FailAt(fault.line->place,
                 "physical curve " + DescribePhysicalGroup(fault.curve, report_.curve_names) +
                     ": its edge " + edge + " is a side of " + sides +
                     ", not on the mesh's boundary: a physical curve must lie on the outline "
                     "of the mesh or the edge of a hole");
}

// The edges are copied out and the set replaced by an empty one to drop its memory before tracing.
// BoundaryNodes yields node numbers in ascending order, which the lower_bound below also needs.
void GmshConversion::TraceBoundaryLoops() {
  boundary_.Flush();
  const std::vector<BoundaryEdge> edges = boundary_.Edges();
  boundary_ = BoundaryEdgeSet();
  const std::vector<std::uint32_t> boundary_nodes = BoundaryNodes(edges);
  // The numbers grow with the slots of the used nodes: one walk through the
  // table finds every node of the boundary.
  std::vector<PlanePoint> points(boundary_nodes.size());
  std::size_t next = 0;
  // A merge of two ascending runs: the slots' numbers and the boundary nodes. Each boundary node
  // is met once, in order.
  for (std::uint32_t slot = 0; slot < nodes_.size() && next < boundary_nodes.size(); ++slot) {
    if (nodes_.number(slot) != boundary_nodes[next]) continue;
    const GmshNode& node = nodes_.node(slot);
    points[next++] = {node.x * scale_, node.y * scale_};
  }

  const auto place = [&](const BoundaryLoop& loop) {
    const auto at = std::lower_bound(boundary_nodes.begin(), boundary_nodes.end(), loop.node);
    const PlanePoint& point = points[static_cast<std::size_t>(at - boundary_nodes.begin())];
    return BoundaryPlace{loop.node, point.x, point.y};
  };
  // The first outline counts as the main part; every further outline is reported as a separate
  // part, and every hole is reported.
  const MeshBoundary boundary = TraceBoundary(edges, boundary_nodes, points);
  for (const BoundaryLoop& hole : boundary.holes) report_.holes.push_back(place(hole));
  for (std::size_t k = 1; k < boundary.outlines.size(); ++k) {
    report_.separate_parts.push_back(place(boundary.outlines[k]));
  }
  report_.boundary_traced = true;
}

// Slots whose number is 0 are not used by any kept element and are not written; numbers otherwise
// follow the slot order.
void GmshConversion::WriteNodes(OutputFile& out) const {
  for (std::uint32_t slot = 0; slot < nodes_.size(); ++slot) {
    const std::uint32_t number = nodes_.number(slot);
    if (number == 0) continue;
    const GmshNode& node = nodes_.node(slot);
    const double x = node.x * scale_;
    const double y = node.y * scale_;
    if (!std::isfinite(x) || !std::isfinite(y)) [[unlikely]] {
      FatalExit({source_.name, 0, 0,
                 "node " + std::to_string(node.tag) + " at (" + Shortest(node.x) + ", " +
                     Shortest(node.y) + ") times the scale " + Shortest(scale_) +
                     " is beyond the range of a double"});
    }
    WriteModelMshNode(out, number, x, y);
  }
}

// Writes each element with its region and model node numbers, turning clockwise ones to
// counter-clockwise. Each element is also added to the curve-edge and boundary sets that are
// active, and its area and kind are added to its region's summary.
template <typename Elements>
void GmshConversion::WriteElements(Elements& elements, OutputFile& out) {
  GmshElement element;
  std::uint32_t count = 0;
  auto region_summary = report_.regions.end();
  while (elements.Next(element)) {
    // More elements than the first pass kept, or a node not found or not marked used, means the
    // file changed.
    if (++count > kept_) FailChanged();
    const std::int64_t region = report_.regions_are_surfaces ? element.surface : element.physical;
    if (region <= 0) FailChanged();  // the first pass saw a region for every element
    std::uint32_t numbers[4];
    ElementCorners corners;
    corners.count = element.node_count;
    for (int k = 0; k < element.node_count; ++k) {
      const std::uint32_t slot = nodes_.Find(element.nodes[k]);
      if (slot == GmshNodeTable::kNotFound || !nodes_.used(slot)) [[unlikely]]
        FailChanged();
      numbers[k] = nodes_.number(slot);
      const GmshNode& node = nodes_.node(slot);
      corners.x[k] = node.x * scale_;
      corners.y[k] = node.y * scale_;
    }
    const ShapeCheck check = CheckShape(corners);
    if (check.fault != ShapeFault::none) [[unlikely]] {
      FailShape(element, region, check.fault);
    }
    // Only the node numbers are reordered; the area in `check` is already taken from the shape.
    if (!check.counter_clockwise) {
      // Turned round keeping its first node: (a, b, c) -> (a, c, b), and
      // (a, b, c, d) -> (a, d, c, b).
      std::swap(numbers[1], numbers[element.node_count - 1]);
      ++report_.turned;
    }
    WriteModelMshElement(out, count, static_cast<std::int32_t>(region), numbers,
                         element.node_count);
    if (!curve_edges_.empty()) curve_edges_.AddElement(numbers, element.node_count);
    if (trace_boundary_) boundary_.AddElement(numbers, element.node_count);
    // Consecutive elements usually share a region, so the map entry is looked up again only when
    // the region changes; map iterators stay valid across inserts.
    if (region_summary == report_.regions.end() || region_summary->first != region) {
      region_summary = report_.regions.try_emplace(region).first;
    }
    RegionSummary& summary = region_summary->second;
    ++(element.node_count == 3 ? summary.triangles : summary.quadrilaterals);
    summary.area += check.area;
  }
  // Fewer elements than the first pass also means the file changed.
  if (count != kept_) FailChanged();
}

void GmshConversion::FailShape(const GmshElement& element, std::int64_t region,
                               ShapeFault fault) const {
  // Regions taken from surface tags have no names, so they are shown as "surface" with the tag.
  const std::string region_name = report_.regions_are_surfaces
                                      ? "surface " + std::to_string(region)
                                      : DescribePhysicalGroup(region, report_.names);
  // The message for the remaining fault, nodes on one line, is the default; the other two faults
  // replace it.
  std::string what = "has no area: its nodes lie on one line";
  if (fault == ShapeFault::not_convex) {
    what =
        "is a quadrilateral that is not convex: the solver needs convex quadrilaterals; mesh "
        "that region with triangles, or with better quadrilaterals";
  } else if (fault == ShapeFault::beyond_range) {
    what = "is too large: its area is beyond the range of a double";
  }
  first_->FailAt(element.place, "element " + std::to_string(element.tag) + " (region " +
                                    region_name + ") " + what);
}

void GmshConversion::FailChanged() const {
  FatalExit({source_.name, 0, 0, "the file changed while sheetmesh read it"});
}

}  // namespace sheet
