/*
 * Reads the solver input files back into one SolverInput, each file through its own TextReader,
 * checking each record against its layout. ReadSolverInput calls the readers in a fixed order: the
 * dimension flag, the control counts, the nodes, then the elements. The element reader bounds node
 * references by the node count already read, so nodes must come first. Then come the B-H table,
 * the property table and the fixed node. The node, element and property readers loop over records
 * numbered from 1 until one whose first value is 0, and the B-H reader until a block header of two
 * zeros. Each file must then end with only white space.
 */
#include "formats/solver_input_reader.h"

#include <string>

#include "common/expect.h"
#include "common/fatal_exit.h"
#include "common/field_scanner.h"
#include "common/file_open.h"
#include "common/text_reader.h"
#include "formats/model_msh.h"

namespace sheet {
namespace {

// Builds phrases for messages, such as "the position of node 12".
std::string Of(const char* what, const char* item, std::int64_t number) {
  return std::string(what) + " of " + item + " " + std::to_string(number);
}

// Only white space may follow a file's closing record.
void ExpectEnd(TextReader& file, const char* after) {
  // White space is skipped first, so trailing blanks and line ends after the closing record are
  // allowed.
  SkipWhiteSpace(file);
  if (file.Peek() != TextReader::kEnd) {
    FailAt(file, std::string("expected the end of the file after ") + after + ", found " +
                     file.DescribeNext());
  }
}

// `count` integers that the layout fixes, each to be `value`; a value other
// than it fails where it stands.
void ExpectInts(TextReader& file, int count, std::int32_t value, const std::string& what) {
  for (int k = 0; k < count; ++k) {
    SkipWhiteSpace(file);
    // Each value is compared only after it has been read, so the failure is reported at the
    // reader's place just past it.
    const std::int32_t found = ExpectInt(file, what);
    if (found != value) {
      FailAt(file, "expected " + std::to_string(value) + " in " + what + ", found " +
                       std::to_string(found));
    }
  }
}

void SkipReals(TextReader& file, int count, const std::string& what) {
  // The values are read and discarded; nothing but their being reals is checked.
  for (int k = 0; k < count; ++k) ExpectReal(file, what);
}

std::int32_t ReadDimensionFlag() {
  TextReader file(OpenInput(kDimensionDataName), kDimensionDataName);
  // Any integer is accepted here; the flag is not checked against 0 or 1.
  const std::int32_t flag = ExpectInt(file, "the dimension flag");
  ExpectEnd(file, "the dimension flag");
  return flag;
}

struct ControlCounts {
  std::int64_t nodes = 0;
  std::int64_t elements = 0;
};

// Records 1 and 2 of the control file: the counts plus one.
ControlCounts ReadControlCounts() {
  TextReader file(OpenInput(kControlDataName), kControlDataName);
  // The three values of record 1 are read without being checked. The file is left after record 2,
  // so the records after it are not read.
  for (int k = 0; k < 3; ++k) ExpectInt(file, "a value of control record 1");
  ControlCounts counts;
  // The subtraction is done in 64 bits, so a written 41 gives 40 nodes.
  counts.nodes = std::int64_t{ExpectInt(file, "the node count plus one in control record 2")} - 1;
  counts.elements =
      std::int64_t{ExpectInt(file, "the element count plus one in control record 2")} - 1;
  return counts;
}

void ReadNodes(SolverInput& input) {
  TextReader file(OpenInput(kNodeDataName), kNodeDataName);
  for (std::int64_t i = 1;; ++i) {
    const std::int32_t position = ExpectInt(file, [&] { return Of("the position", "node", i); });
    // The closing record is a 0, one more integer and three reals.
    if (position == 0) {
      ExpectInt(file, "the second zero of the closing record");
      SkipReals(file, 3, "a value of the closing record");
      ExpectEnd(file, "the closing record");
      return;
    }
    // Positions must run 1, 2, 3, ..., so node k lands at index k - 1 of input.nodes.
    if (position != i) {
      FailAt(file, "node " + std::to_string(i) + " has the position " + std::to_string(position) +
                       ": the node records are numbered 1, 2, 3, ... in order");
    }
    ExpectInt(file, [&] { return Of("the 0 after the position", "node", i); });
    SolverInputNode node;
    node.x = ExpectReal(file, [&] { return Of("the x coordinate", "node", i); });
    node.y = ExpectReal(file, [&] { return Of("the y coordinate", "node", i); });
    // The z coordinate is read and dropped.
    ExpectReal(file, [&] { return Of("the z coordinate", "node", i); });
    input.nodes.push_back(node);
  }
}

void ReadElements(SolverInput& input) {
  TextReader file(OpenInput(kElementDataName), kElementDataName);
  // This is the count ReadNodes left in input, so an empty node list makes every node reference
  // fail.
  const auto node_count = static_cast<std::int64_t>(input.nodes.size());
  for (std::int64_t j = 1;; ++j) {
    const std::int32_t position = ExpectInt(file, [&] { return Of("the position", "element", j); });
    if (position == 0) {
      ExpectInts(file, 2, 0, "the closing record");
      ExpectEnd(file, "the closing record");
      return;
    }
    if (position != j) {
      FailAt(file, "element " + std::to_string(j) + " has the position " +
                       std::to_string(position) +
                       ": the element records are numbered 1, 2, 3, ... in order");
    }
    SolverInputElement element;
    element.type = ExpectInt(file, [&] { return Of("the type", "element", j); });
    // The type fixes the node count: 204 reads four node positions, 203 reads three.
    if (element.type != kTriangleType && element.type != kQuadrilateralType) {
      FailAt(file, "element " + std::to_string(j) + " has type " + std::to_string(element.type) +
                       ": sheetsolve takes 203 (3-node triangles) and 204 (4-node "
                       "quadrilaterals)");
    }
    // The region is not checked here; the property table is read later.
    element.region = ExpectInt(file, [&] { return Of("the region", "element", j); });
    element.node_count = element.type == kQuadrilateralType ? 4 : 3;
    for (int k = 0; k < element.node_count; ++k) {
      element.nodes[k] = ExpectInt(file, [&] {
        return "node " + std::to_string(k + 1) + " of element " + std::to_string(j);
      });
      // References must lie in 1 to node_count: with 40 nodes, both 0 and 41 fail.
      if (element.nodes[k] < 1 || element.nodes[k] > node_count) {
        FailAt(file, "node " + std::to_string(k + 1) + " of element " + std::to_string(j) +
                         " is node " + std::to_string(element.nodes[k]) +
                         ", which is not in t-node-data.txt (nodes 1 to " +
                         std::to_string(node_count) + ")");
      }
    }
    input.elements.push_back(element);
  }
}

void ReadBhTable(SolverInput& input) {
  TextReader file(OpenInput(kBhTableName), kBhTableName);
  for (std::int64_t m = 1;; ++m) {
    SolverInputMaterial material;
    material.number = ExpectInt(file, [&] { return Of("the material number", "block", m); });
    const std::int32_t second = ExpectInt(file, [&] { return Of("the second value", "block", m); });
    const std::int32_t magnet = ExpectInt(file, [&] { return Of("the magnet flag", "block", m); });
    ExpectInt(file, [&] { return Of("the fourth value", "block", m); });
    // Only a header with 0 as both its first and second values ends the file. A block numbered 0
    // with another second value is read as a material.
    if (material.number == 0 && second == 0) {  // the file's last end record
      ExpectEnd(file, "the last end record");
      return;
    }
    // Only the value 1 marks a magnet; any other value reads as not a magnet.
    material.magnet = magnet == 1;
    for (std::int64_t p = 1;; ++p) {
      const auto of_point = [&](const char* what) {
        return std::string(what) + " of point " + std::to_string(p) + " of material " +
               std::to_string(material.number);
      };
      const std::int32_t number = ExpectInt(file, [&] { return of_point("the number"); });
      // A point numbered 0 closes the material. Other point numbers are not checked for order.
      if (number == 0) {
        ExpectInts(file, 3, 0, "the end record of material " + std::to_string(material.number));
        break;
      }
      SolverInputPoint point;
      point.h = ExpectReal(file, [&] { return of_point("H"); });
      point.b = ExpectReal(file, [&] { return of_point("B"); });
      ExpectReal(file, [&] { return of_point("the fourth value"); });
      material.points.push_back(point);
    }
    input.materials.push_back(std::move(material));
  }
}

void ReadPropertyTable(SolverInput& input) {
  TextReader file(OpenInput(kPropertyTableName), kPropertyTableName);
  for (std::int64_t r = 1;; ++r) {
    const std::int32_t position = ExpectInt(file, [&] { return Of("the position", "region", r); });
    // The closing record is a 0 and five more integers, all of which must be zero.
    if (position == 0) {
      ExpectInts(file, 5, 0, "the closing record");
      ExpectEnd(file, "the closing record");
      return;
    }
    if (position != r) {
      FailAt(file, "region " + std::to_string(r) + " has the position " + std::to_string(position) +
                       ": the region groups are numbered 1, 2, 3, ... in order");
    }
    SolverInputRegion region;
    region.material = ExpectInt(file, [&] { return Of("the material", "region", r); });
    // The four values after the material are read and discarded.
    for (int k = 0; k < 4; ++k) ExpectInt(file, [&] { return Of("a zero", "region", r); });
    SkipReals(file, 4, Of("a value of the property record", "region", r));
    region.magnet_axis = ExpectInt(file, [&] { return Of("the magnet axis", "region", r); });
    region.magnet_d1 = ExpectReal(file, [&] { return Of("the magnet's d1", "region", r); });
    region.magnet_d2 = ExpectReal(file, [&] { return Of("the magnet's d2", "region", r); });
    ExpectReal(file, [&] { return Of("the magnet record's fourth value", "region", r); });
    // The remanence is the fifth value of the magnet record, after its axis, d1, d2 and one real.
    region.remanence = ExpectReal(file, [&] { return Of("the remanence", "region", r); });
    ExpectReal(file, [&] { return Of("the magnet record's last value", "region", r); });
    ExpectInt(file, [&] { return Of("the zero record", "region", r); });
    SkipReals(file, 5, Of("a value of the zero record", "region", r));
    ExpectInt(file, [&] { return Of("the coil record", "region", r); });
    SkipReals(file, 3, Of("a value of the coil record", "region", r));
    // The current is the fifth value of the coil record, after its integer and three reals.
    region.current = ExpectReal(file, [&] { return Of("the current", "region", r); });
    ExpectReal(file, [&] { return Of("the coil record's last value", "region", r); });
    input.regions.push_back(region);
  }
}

// Returns the fixed node, or 0 when the second line's first value is 0. The header is 0 0, two
// reals, 0 0 and one real. The second line is the node, two reals, an integer and a real.
std::int64_t ReadFixedNode() {
  TextReader file(OpenInput(kFixedPointName), kFixedPointName);
  ExpectInts(file, 2, 0, "the header record");
  SkipReals(file, 2, "a value of the header record");
  ExpectInts(file, 2, 0, "the header record");
  ExpectReal(file, "a value of the header record");
  const std::int32_t node = ExpectInt(file, "the fixed node or the closing record");
  SkipReals(file, 2, "a value after the fixed node");
  ExpectInt(file, "a value after the fixed node");
  ExpectReal(file, "a value after the fixed node");
  // A nonzero node has a closing record of the same shape after it. With 0, the second line was
  // itself the closing record.
  if (node != 0) {
    ExpectInt(file, "the closing record");
    SkipReals(file, 2, "a value of the closing record");
    ExpectInt(file, "a value of the closing record");
    ExpectReal(file, "a value of the closing record");
  }
  ExpectEnd(file, "the closing record");
  return node;
}

}  // namespace

SolverInput ReadSolverInput() {
  SolverInput input;
  input.dimension_flag = ReadDimensionFlag();
  const ControlCounts counts = ReadControlCounts();
  ReadNodes(input);
  ReadElements(input);
  if (counts.nodes != static_cast<std::int64_t>(input.nodes.size()) ||
      counts.elements != static_cast<std::int64_t>(input.elements.size())) {
    FatalExit({kControlDataName, 2, 1,
               "the control file counts " + std::to_string(counts.nodes) + " nodes and " +
                   std::to_string(counts.elements) + " elements, but t-node-data.txt holds " +
                   std::to_string(input.nodes.size()) + " and t-felm-data.txt " +
                   std::to_string(input.elements.size()) +
                   ": the solver files come from different runs of sheetprep"});
  }
  ReadBhTable(input);
  ReadPropertyTable(input);
  input.fixed_node = ReadFixedNode();
  // 0 is allowed and means no fixed node; a negative node or one past the node count fails.
  if (input.fixed_node < 0 || input.fixed_node > static_cast<std::int64_t>(input.nodes.size())) {
    FatalExit({kFixedPointName, 2, 1,
               "the fixed node " + std::to_string(input.fixed_node) +
                   " is not in t-node-data.txt (nodes 1 to " + std::to_string(input.nodes.size()) +
                   ")"});
  }
  return input;
}

}  // namespace sheet
