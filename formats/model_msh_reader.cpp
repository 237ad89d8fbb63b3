/*
 * Reads Model.msh field by field through the Expect helpers, each of which is given a description
 * of what was due there. A reader of the whole file calls the steps in file order: the header, the
 * counts, the node block start, one ReadMeshNode per node, the element block start, and then for
 * each element its head followed by its tail. The descriptions are passed as callables that build
 * text naming the node's or element's position, and OfNode and OfElement give that text a common
 * wording.
 */
#include "formats/model_msh_reader.h"

#include <string>

#include "common/expect.h"

namespace sheet {
namespace {

std::string OfNode(const char* what, std::int64_t position) {
  return std::string(what) + " of node " + std::to_string(position);
}

std::string OfElement(const char* what, std::int64_t position) {
  return std::string(what) + " of element " + std::to_string(position);
}

}  // namespace

// The three header lines are read whole into `line` and not looked at.
void ReadMeshHeader(TextReader& mesh, LineBuffer& line) {
  ExpectLine(mesh, line, "header line 1");
  ExpectLine(mesh, line, "header line 2");
  ExpectLine(mesh, line, "header line 3");
}

MeshCounts ReadMeshCountsLine(TextReader& mesh) {
  MeshCounts counts;
  // The counts are read as "%d%c%d": any single character may stand between them, and the element
  // count comes first.
  counts.element_count = ExpectInt(mesh, "the element count");
  ExpectChar(mesh, "the separator after the element count");
  counts.node_count = ExpectInt(mesh, "the node count");
  return counts;
}

MeshCounts ReadMeshCounts(TextReader& mesh, LineBuffer& line) {
  ReadMeshHeader(mesh, line);
  return ReadMeshCountsLine(mesh);
}

void ReadMeshNodeBlockStart(TextReader& mesh, LineBuffer& line) {
  // Finishes the counts line that ReadMeshCountsLine left after the node count.
  ExpectLine(mesh, line, "the rest of the counts line");
  ExpectLine(mesh, line, "the line before the node block");
}

void ReadMeshElementBlockStart(TextReader& mesh, LineBuffer& line) {
  ExpectLine(mesh, line, "the first of the two lines before the element block");
  ExpectLine(mesh, line, "the second of the two lines before the element block");
}

MeshNode ReadMeshNode(TextReader& mesh, std::int64_t i) {
  MeshNode node;
  // The node's own number is read and dropped; only the position `i` names it.
  ExpectInt(mesh, [&] { return OfNode("the own number", i); });
  ExpectChar(mesh, [&] { return OfNode("the separator after the own number", i); });
  node.x = ExpectReal(mesh, [&] { return OfNode("the x coordinate", i); });
  ExpectChar(mesh, [&] { return OfNode("the separator after x", i); });
  node.y = ExpectReal(mesh, [&] { return OfNode("the y coordinate", i); });
  // The three single characters after y are read one by one and not checked.
  for (int k = 0; k < 3; ++k) {
    ExpectChar(mesh, [&] { return OfNode("the rest of the line", i); });
  }
  return node;
}

MeshElement ReadMeshElementHead(TextReader& mesh, std::int64_t j) {
  MeshElement element;
  ExpectInt(mesh, [&] { return OfElement("the own number", j); });
  ExpectChar(mesh, [&] { return OfElement("the separator after the own number", j); });
  element.type = ExpectInt(mesh, [&] { return OfElement("the type", j); });
  // The type is checked before anything that follows it, because the number of node fields depends
  // on it; e.g. type 205 ends the run at that field.
  if (element.type != kTriangleType && element.type != kQuadrilateralType) [[unlikely]] {
    FailAt(mesh, "element " + std::to_string(j) + " has type " + std::to_string(element.type) +
                     "; only 203 and 204 are known");
  }
  ExpectChar(mesh, [&] { return OfElement("the separator after the type", j); });
  element.region = ExpectInt(mesh, [&] { return OfElement("the region number", j); });
  // Type 204 has four node numbers; 203, the only other type that passes, has three.
  element.node_count = element.type == kQuadrilateralType ? 4 : 3;
  for (int k = 0; k < element.node_count; ++k) {
    ExpectChar(mesh, [&] { return OfElement("a separator", j); });
    // Node numbers are stored as read, with no range check here.
    element.nodes[k] = ExpectInt(
        mesh, [&] { return "node " + std::to_string(k + 1) + " of element " + std::to_string(j); });
  }
  return element;
}

// The tail reads what follows the node numbers: a separator, the last integer field, then one
// line-end character.
void ReadMeshElementTail(TextReader& mesh, std::int64_t j) {
  ExpectChar(mesh, [&] { return OfElement("the separator before the last field", j); });
  ExpectInt(mesh, [&] { return OfElement("the last field", j); });
  ExpectChar(mesh, [&] { return OfElement("the line end", j); });
}

}  // namespace sheet
