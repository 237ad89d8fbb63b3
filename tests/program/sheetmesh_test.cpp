// sheetmesh at its edge: small Gmsh meshes written here in the four
// encodings (MSH 4.1 and 2.2, ASCII and binary), converted in a fresh
// directory and Model.msh compared byte for byte; every refusal with its exit
// status and message, from faults that Gmsh itself cannot make (a wrong
// version, a swapped byte order, truncated sections, counts that do not
// match, bad node references); the usage errors; the replacement of
// Model.msh only by a complete one; and sheetprep reading what sheetmesh
// made of every real Gmsh fixture (tests/fixtures/gmsh) to the end.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"
#include "tests/support/usage_cases.h"
#include "tests/support/usage_lines.h"

namespace sheet::testing {
namespace {

// ---- the sample mesh in four encodings ------------------------------------
//
// A unit square as one quadrilateral (surface 1, physical group 1 "iron") and
// a triangle to its right (surface 2, group 2 "air"); a line on the bottom
// edge and an unused node 6, both dropped.

const std::string kNames = "$PhysicalNames\n2\n2 1 \"iron\"\n2 2 \"air\"\n$EndPhysicalNames\n";

const std::string kAscii41 = "$MeshFormat\n4.1 0 8\n$EndMeshFormat\n" + kNames +
                             "$Entities\n"
                             "1 1 2 0\n"
                             "7 9 9 0 0\n"
                             "1 0 0 0 1 0 0 0 2 7 -7\n"
                             "1 0 0 0 1 1 0 1 1 1 1\n"
                             "2 1 0 0 2 1 0 1 2 0\n"
                             "$EndEntities\n"
                             "$Nodes\n"
                             "3 6 1 6\n"
                             "0 7 0 1\n"
                             "6\n"
                             "9 9 0\n"
                             "2 1 0 4\n"
                             "1\n2\n3\n4\n"
                             "0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
                             "2 2 0 1\n"
                             "5\n"
                             "2 0.5 0\n"
                             "$EndNodes\n"
                             "$Elements\n"
                             "3 3 1 3\n"
                             "1 1 1 1\n"
                             "1 1 2\n"
                             "2 1 3 1\n"
                             "2 1 2 3 4\n"
                             "2 2 2 1\n"
                             "3 2 5 3\n"
                             "$EndElements\n";

const std::string kAscii22 = "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n" + kNames +
                             "$Nodes\n"
                             "6\n"
                             "1 0 0 0\n"
                             "2 1 0 0\n"
                             "3 1 1 0\n"
                             "4 0 1 0\n"
                             "5 2 0.5 0\n"
                             "6 9 9 0\n"
                             "$EndNodes\n"
                             "$Elements\n"
                             "3\n"
                             "1 1 2 0 1 1 2\n"
                             "2 3 2 1 1 1 2 3 4\n"
                             "3 2 2 2 2 2 5 3\n"
                             "$EndElements\n";

// Four bytes, least significant first. The cast to unsigned keeps a negative value's
// two's-complement bits, so Int(-7) gives F9 FF FF FF. Shifting, rather than copying memory, makes
// the bytes little-endian on any host.
std::string Int(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::string bytes;
  for (int b = 0; b < 4; ++b) bytes += static_cast<char>(bits >> (8 * b) & 0xFF);
  return bytes;
}

// An eight-byte size or tag, least significant byte first.
std::string Size(std::uint64_t value) {
  std::string bytes;
  for (int b = 0; b < 8; ++b) bytes += static_cast<char>(value >> (8 * b) & 0xFF);
  return bytes;
}

// Each double as its eight IEEE bytes, least significant first, written through Size.
std::string Reals(std::initializer_list<double> values) {
  std::string bytes;
  for (const double value : values) bytes += Size(std::bit_cast<std::uint64_t>(value));
  return bytes;
}

// Gmsh's binary header: file type 1 and data size 8, then the int 1 in binary, from which a reader
// tells the byte order. With "$MeshFormat\n" taking 12 bytes and "4.1 1 8\n" taking 8, that int
// starts at byte 20, where the byte-order refusals point.
std::string BinaryHead(const std::string& version) {
  return "$MeshFormat\n" + version + " 1 8\n" + Int(1) + "\n$EndMeshFormat\n" + kNames;
}

// The parts of the binary 4.1 sample, so that a case can change one.
struct Binary41 {
  std::string head = BinaryHead("4.1");
  // The binary $Entities with the values of the ASCII sample. Four sizes count the points, curves,
  // surfaces and volumes. Then each entity has its tag as an int, its coordinates or bounding box
  // as reals, and its physical tags and bounding entities, each list preceded by a size giving its
  // count.
  std::string entities = "$Entities\n" + Size(1) + Size(1) + Size(2) + Size(0) +  //
                         Int(7) + Reals({9, 9, 0}) + Size(0) +                    //
                         Int(1) + Reals({0, 0, 0, 1, 0, 0}) + Size(0) + Size(2) + Int(7) + Int(-7) +
                         Int(1) + Reals({0, 0, 0, 1, 1, 0}) + Size(1) + Int(1) + Size(1) + Int(1) +
                         Int(2) + Reals({1, 0, 0, 2, 1, 0}) + Size(1) + Int(2) + Size(0) +
                         "\n$EndEntities\n";
  // The block count 3, the node count 6, the least tag 1 and the greatest tag 6.
  std::string nodes_head = "$Nodes\n" + Size(3) + Size(6) + Size(1) + Size(6);
  // Each block has its entity dimension, entity tag and parametric flag as ints, its node count as
  // a size, the node tags as sizes, and then three reals per node.
  std::string nodes = Int(0) + Int(7) + Int(0) + Size(1) + Size(6) + Reals({9, 9, 0}) +  //
                      Int(2) + Int(1) + Int(0) + Size(4) + Size(1) + Size(2) + Size(3) + Size(4) +
                      Reals({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}) +  //
                      Int(2) + Int(2) + Int(0) + Size(1) + Size(5) + Reals({2, 0.5, 0}) +
                      "\n$EndNodes\n";
  // Three blocks, three elements, tags 1 to 3.
  std::string elements_head = "$Elements\n" + Size(3) + Size(3) + Size(1) + Size(3);
  // A block header of ints (dimension, entity, element type) and the element count as a size, then
  // each element's tag and node tags as sizes. Here it is the line, type 1, on curve 1.
  std::string line = Int(1) + Int(1) + Int(1) + Size(1) + Size(1) + Size(1) + Size(2);
  std::string quadrilateral =
      Int(2) + Int(1) + Int(3) + Size(1) + Size(2) + Size(1) + Size(2) + Size(3) + Size(4);
  // The triangle block takes three ints, 12 bytes, before its count. Its element record, a tag and
  // three nodes, is 32 bytes: the offset the element refusals subtract from the end.
  std::string triangle = Int(2) + Int(2) + Int(2) + Size(1) + Size(3) + Size(2) + Size(5) + Size(3);
  // Binary sections end with a line end before their closing keyword, so the keyword still starts
  // a line.
  std::string tail = "\n$EndElements\n";

  // Cases change one member and call Bytes again, so each refusal alters only the part it tests.
  std::string Bytes() const {
    return head + entities + nodes_head + nodes + elements_head + line + quadrilateral + triangle +
           tail;
  }
};

// A 2.2 binary node record: an int tag and three reals, 28 bytes.
std::string Node22(std::int32_t tag, double x, double y, double z = 0) {
  return Int(tag) + Reals({x, y, z});
}

// The parts of the binary 2.2 sample.
struct Binary22 {
  std::string head = BinaryHead("2.2");
  // The node count stays text on its own line; only the records after it are binary.
  std::string nodes = "$Nodes\n6\n" + Node22(1, 0, 0) + Node22(2, 1, 0) + Node22(3, 1, 1) +
                      Node22(4, 0, 1) + Node22(5, 2, 0.5) + Node22(6, 9, 9) + "\n$EndNodes\n";
  std::string elements_head = "$Elements\n3\n";
  // Each element under a header of its own: type, 1 element, 2 tags.
  std::string line = Int(1) + Int(1) + Int(2) + Int(1) + Int(0) + Int(1) + Int(1) + Int(2);
  std::string quadrilateral =
      Int(3) + Int(1) + Int(2) + Int(2) + Int(1) + Int(1) + Int(1) + Int(2) + Int(3) + Int(4);
  // Element 3 is in physical group 2 on surface 2, with nodes 2, 5 and 3. After its 12-byte header
  // the record is six ints, 24 bytes: the offset the 2.2 element refusals subtract from the end.
  std::string triangle =
      Int(2) + Int(1) + Int(2) + Int(3) + Int(2) + Int(2) + Int(2) + Int(5) + Int(3);
  std::string tail = "\n$EndElements\n";

  std::string Bytes() const {
    return head + nodes + elements_head + line + quadrilateral + triangle + tail;
  }
};

// Both are built once, from the default members.
const std::string kBinary41 = Binary41().Bytes();
const std::string kBinary22 = Binary22().Bytes();

// The Model.msh expected of mesh.msh, with CR LF line ends. A header names the input, a line gives
// the `format`, then come the `scale_line` and the counts (2 and 5 by default, elements first).
// The nodes follow as "tag,x,y,z", then the elements, each list closed by an "End of" line.
std::string ModelMsh(const std::string& format, const std::string& nodes,
                     const std::string& elements, const std::string& counts = "2,5",
                     const std::string& scale_line = "coordinates as in the Gmsh mesh") {
  return Crlf("Gmsh mesh mesh.msh\nconverted by sheetmesh from " + format + "\n" + scale_line +
              "\n" + counts + "\nNodes\n" + nodes + "End of nodes\nElements\n" + elements +
              "End of elements\n");
}

// Node 6 belongs to no element and is dropped; the others, the five lowest tags, become 1 to 5.
const std::string kSampleNodes = "1,0,0,0\n2,1,0,0\n3,1,1,0\n4,0,1,0\n5,2,0.5,0\n";
// The quadrilateral (204, region 1, nodes 1 2 3 4) and the triangle (203, region 2, nodes 2 5 3);
// the line element does not appear.
const std::string kSampleElements = "1,204,1,1,2,3,4,0\n2,203,2,2,5,3,0\n";

// `text` with its first `from` replaced; a `from` that is not there fails the
// test, so that a case cannot silently test the unchanged file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "\"" << from << "\" is not in the file";
    return text;
  }
  return text.replace(at, from.size(), to);
}

// Model.msh from its counts line on.
std::string AfterHeader(const std::string& model) {
  // Skips the three header lines (the input name, the format and the scale), so cases from
  // different encodings or file names compare the rest alone.
  std::size_t at = 0;
  for (int line = 0; line < 3; ++line) at = model.find("\r\n", at) + 2;
  return model.substr(at);
}

// The byte offset of `part` in `bytes`; a missing part fails the test and yields npos.
std::size_t OffsetOf(const std::string& bytes, const std::string& part) {
  const std::size_t at = bytes.find(part);
  if (at == std::string::npos) ADD_FAILURE() << "the part is not in the file";
  return at;
}

// Runs sheetmesh with the test directory as its working directory.
RunResult Mesh(const TempDir& dir, const std::vector<std::string>& arguments) {
  return RunIn(dir.path(), SHEETMESH_PATH, arguments);
}

// ---- conversions ----------------------------------------------------------

struct Encoding {
  const char* label;
  // Points at one of the sample globals, which outlive the table.
  const std::string* bytes;
  // The text that the second line of Model.msh carries after "converted by sheetmesh from".
  const char* format;
};

const Encoding kEncodings[] = {
    {"4.1 ASCII", &kAscii41, "MSH 4.1 ASCII"},
    {"4.1 binary", &kBinary41, "MSH 4.1 binary"},
    {"2.2 ASCII", &kAscii22, "MSH 2.2 ASCII"},
    {"2.2 binary", &kBinary22, "MSH 2.2 binary"},
};

TEST(SheetMesh, ConvertsTheSampleInEveryEncoding) {
  for (const Encoding& encoding : kEncodings) {
    SCOPED_TRACE(encoding.label);
    TempDir dir;
    dir.Write("mesh.msh", *encoding.bytes);
    // No -v: a success writes nothing to either stream.
    const RunResult run = Mesh(dir, {"mesh.msh"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.standard_output, "");
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(dir.Read("Model.msh"), ModelMsh(encoding.format, kSampleNodes, kSampleElements));
    // Only Model.msh is added; nothing else is written beside it.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"Model.msh", "mesh.msh"}));
  }
}

// The readers take a header line with a 99-character line read: a long file
// name is cut, and a line end in a file name must not end the line.
void ExpectHeaderLine(const std::string& file, const std::string& first_line) {
  TempDir dir;
  dir.Write(file, kAscii41);
  const RunResult run = Mesh(dir, {file});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const std::string model = dir.Read("Model.msh");
  EXPECT_EQ(model.substr(0, model.find("\r\n")), first_line);
  EXPECT_EQ(AfterHeader(model),
            AfterHeader(ModelMsh("MSH 4.1 ASCII", kSampleNodes, kSampleElements)));
}

TEST(SheetMesh, KeepsTheHeaderLinesShortAndWhole) {
  // Both expected lines stay within 80 bytes. In the first, "Gmsh mesh " takes 10 and the name 70.
  // In the second, 69 m's and the two bytes of é would make 81, so the é is left out whole rather
  // than split between its bytes.
  ExpectHeaderLine(std::string(120, 'm') + ".msh", "Gmsh mesh " + std::string(70, 'm'));
  ExpectHeaderLine(std::string(69, 'm') + "\xC3\xA9.msh", "Gmsh mesh " + std::string(69, 'm'));
}

TEST(SheetMesh, KeepsALineEndInAFileNameOutOfTheHeader) {
  // The LF and the CR in the name each show as '?', keeping the header on one line.
  ExpectHeaderLine("two\nlines\r.msh", "Gmsh mesh two?lines?.msh");
}

TEST(SheetMesh, VerboseListsTheRegions) {
  TempDir dir;
  dir.Write("mesh.msh", kAscii41);
  const RunResult run = Mesh(dir, {"-v", "mesh.msh"});
  EXPECT_EQ(run.exit_status, 0);
  // The quadrilateral's area is 1 and the triangle's 0.5. The line element and the unused node 6
  // are what is dropped.
  EXPECT_EQ(run.standard_error,
            "sheetmesh: wrote Model.msh from mesh.msh (MSH 4.1 ASCII): 2 elements, 5 nodes\n"
            "  region  triangles  quadrilaterals  area                     name\n"
            "       1          0               1  1                        \"iron\"\n"
            "       2          1               0  0.5                      \"air\"\n"
            "  dropped: 1 point or line; 1 node of no triangle or quadrilateral\n");
}

TEST(SheetMesh, ScalesTheCoordinates) {
  TempDir dir;
  dir.Write("mesh.msh", kAscii22);
  // Each coordinate is multiplied by 1000 and the third header line says so; the element lines
  // stay the same.
  const RunResult run = Mesh(dir, {"--scale", "1000", "mesh.msh"});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(
      dir.Read("Model.msh"),
      ModelMsh("MSH 2.2 ASCII", "1,0,0,0\n2,1000,0,0\n3,1000,1000,0\n4,0,1000,0\n5,2000,500,0\n",
               kSampleElements, "2,5", "coordinates scaled by 1000"));
}

TEST(SheetMesh, WritesEveryCoordinateToReadBackExactly) {
  TempDir dir;
  // 0.1 + 0.2 is 0.30000000000000004; a third and 1e-300 need 16 and more
  // digits; -0 keeps its sign.
  dir.Write("mesh.msh", Replace(Replace(kAscii22, "5 2 0.5 0", "5 2 0.30000000000000004 0"),
                                "4 0 1 0", "4 -0 0.33333333333333331 0"));
  ASSERT_EQ(Mesh(dir, {"mesh.msh"}).exit_status, 0);
  // Each value is written so that it reads back as the same double: 0.33333333333333331 and
  // 0.3333333333333333 are one value, while 0.30000000000000004 needs all its digits.
  EXPECT_EQ(dir.Read("Model.msh"), ModelMsh("MSH 2.2 ASCII",
                                            "1,0,0,0\n2,1,0,0\n3,1,1,0\n4,-0,0.3333333333333333,0\n"
                                            "5,2,0.30000000000000004,0\n",
                                            kSampleElements));
}

TEST(SheetMesh, TurnsClockwiseElementsRoundKeepingTheFirstNode) {
  TempDir dir;
  // The quadrilateral 1 4 3 2 and the triangle 2 3 5 go clockwise.
  dir.Write("mesh.msh",
            Replace(Replace(kAscii41, "2 1 2 3 4\n", "2 1 4 3 2\n"), "3 2 5 3\n", "3 2 3 5\n"));
  const RunResult run = Mesh(dir, {"-v", "mesh.msh"});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.Read("Model.msh"), ModelMsh("MSH 4.1 ASCII", kSampleNodes, kSampleElements));
  EXPECT_NE(
      run.standard_error.find("\n  turned round: 2 clockwise elements, now counter-clockwise\n"),
      std::string::npos)
      << run.standard_error;
}

TEST(SheetMesh, NumbersTheNodesInIncreasingTagOrder) {
  // Tags in no order, with gaps: a few far apart (found by search), and many
  // close together with gaps (found through an index).
  const struct {
    const char* label;
    std::string tags[6];
  } cases[] = {
      {"far apart", {"900000000000", "70", "3000000", "5", "12", "4000000000000"}},
      {"dense with gaps", {"13", "7", "9", "5", "6", "12"}},
  };
  // The far-apart tags sort as 5, 12, 70, 3000000, 900000000000 and the dense ones as 5, 6, 7, 9,
  // 13. In both cases these are the old nodes 4, 5, 2, 3, 1, so the quadrilateral (old 1 2 3 4)
  // reads 5 3 4 1 and the triangle (old 2 5 3) reads 3 2 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string mesh = kAscii41;
    // The greatest tag in the $Nodes header becomes 4000000000000, so every case's tags lie in the
    // declared range.
    mesh = Replace(mesh, "3 6 1 6\n", "3 6 1 4000000000000\n");
    // The unused node is dropped from Model.msh but still counts in the tag order.
    mesh = Replace(mesh, "6\n9 9 0\n", c.tags[5] + "\n9 9 0\n");
    mesh = Replace(mesh, "1\n2\n3\n4\n",
                   c.tags[0] + "\n" + c.tags[1] + "\n" + c.tags[2] + "\n" + c.tags[3] + "\n");
    mesh = Replace(mesh, "5\n2 0.5 0\n", c.tags[4] + "\n2 0.5 0\n");
    mesh = Replace(mesh, "2 1 2 3 4\n",
                   "2 " + c.tags[0] + " " + c.tags[1] + " " + c.tags[2] + " " + c.tags[3] + "\n");
    // The triangle 2 5 3 under the new tags.
    mesh = Replace(mesh, "3 2 5 3\n", "3 " + c.tags[1] + " " + c.tags[4] + " " + c.tags[2] + "\n");
    mesh = Replace(mesh, "1 1 2\n", "1 " + c.tags[0] + " " + c.tags[1] + "\n");
    TempDir dir;
    dir.Write("mesh.msh", mesh);
    const RunResult run = Mesh(dir, {"mesh.msh"});
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    // By tag: the old node 4, 5, 2, 3, 1 (the unused one dropped).
    EXPECT_EQ(dir.Read("Model.msh"),
              ModelMsh("MSH 4.1 ASCII", "1,0,1,0\n2,2,0.5,0\n3,1,0,0\n4,1,1,0\n5,0,0,0\n",
                       "1,204,1,5,3,4,1,0\n2,203,2,3,2,4,0\n"));
  }
}

// Each case must give the sample's Model.msh after its three header lines.
TEST(SheetMesh, ReadsWhatGmshMayAlsoWrite) {
  const struct {
    const char* label;
    std::string mesh;
  } cases[] = {
      {"CR LF line ends", Crlf(kAscii22)},
      {"sections it does not read",
       Replace(kAscii41, "$Nodes\n",
               "$Comments\nnot $EndComments\n$EndComment\n$EndComments\n$Periodic\n0\n"
               "$EndPeriodic\n$Nodes\n") +
           "$NodeData\n1\n\"a\"\n$EndNodeData\n"},
      {"parametric nodes",
       Replace(Replace(kAscii41, "2 1 0 4\n", "2 1 1 4\n"), "0 0 0\n1 0 0\n1 1 0\n0 1 0\n",
               "0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n0 1 0 0 1\n")},
      {"z within 1e-9 of the size", Replace(kAscii22, "5 2 0.5 0", "5 2 0.5 -1.9e-9")},
      {"a physical group without a name", Replace(kAscii41, "2 2 \"air\"\n", "1 2 \"edge\"\n")},
  };
  // In the cases, the comment section holds a line "not $EndComments" and a "$EndComment", and
  // neither ends it. The parametric flag 1 adds u and v after each surface node's coordinates. A z
  // of -1.9e-9 stays within 1e-9 of the size 2, that is 2e-9. The name moved to a curve group
  // leaves surface group 2 without a name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.Write("mesh.msh", c.mesh);
    const RunResult run = Mesh(dir, {"mesh.msh"});
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    // The header is left out of the comparison, since it names the input's format.
    EXPECT_EQ(AfterHeader(dir.Read("Model.msh")),
              AfterHeader(ModelMsh("MSH 4.1 ASCII", kSampleNodes, kSampleElements)));
  }
}

TEST(SheetMesh, TakesTheSurfaceTagsWhenThereAreNoPhysicalGroups) {
  TempDir dir;
  // With $PhysicalNames gone and the surfaces' physical tag counts set to 0, only the surface tags
  // 1 and 2 can give regions, and they match the sample's group numbers.
  std::string mesh = Replace(kAscii41, kNames, "");
  mesh = Replace(mesh, "1 0 0 0 1 1 0 1 1 1 1\n", "1 0 0 0 1 1 0 0 1 1\n");
  mesh = Replace(mesh, "2 1 0 0 2 1 0 1 2 0\n", "2 1 0 0 2 1 0 0 0\n");
  dir.Write("mesh.msh", mesh);
  const RunResult run = Mesh(dir, {"-v", "mesh.msh"});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.Read("Model.msh"), ModelMsh("MSH 4.1 ASCII", kSampleNodes, kSampleElements));
  EXPECT_NE(run.standard_error.find("\n  note: no physical surface groups: the region numbers "
                                    "are the surfaces' own tags"),
            std::string::npos)
      << run.standard_error;
}

// Without physical groups Gmsh saves every element, so a surface without
// elements is no sign of one left out.
TEST(SheetMesh, TakesASurfaceWithoutElementsWhenThereAreNoPhysicalGroups) {
  TempDir dir;
  std::string mesh = Replace(kAscii41, kNames, "");
  // A third surface, 3, with no physical group and no elements. Among the refusals, the same
  // surface is refused when other surfaces do have groups.
  mesh = Replace(mesh, "1 1 2 0\n", "1 1 3 0\n");
  mesh = Replace(mesh, "1 0 0 0 1 1 0 1 1 1 1\n", "1 0 0 0 1 1 0 0 1 1\n");
  mesh = Replace(mesh, "2 1 0 0 2 1 0 1 2 0\n", "2 1 0 0 2 1 0 0 0\n3 0 1 0 1 2 0 0 0\n");
  dir.Write("mesh.msh", mesh);
  const RunResult run = Mesh(dir, {"mesh.msh"});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.Read("Model.msh"), ModelMsh("MSH 4.1 ASCII", kSampleNodes, kSampleElements));
}

TEST(SheetMesh, WarnsWhenTheRegionsAreNotOneToTheirCount) {
  TempDir dir;
  // Surface 2's elements go into group 5 instead of 2, and the name moves with them, so the
  // regions are 1 and 5.
  dir.Write("mesh.msh",
            Replace(Replace(kAscii22, "3 2 2 2 2", "3 2 2 5 2"), "2 2 \"air\"", "2 5 \"air\""));
  const RunResult run = Mesh(dir, {"-v", "mesh.msh"});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  // Element 2 keeps region 5: the numbers are not closed up.
  EXPECT_EQ(dir.Read("Model.msh"),
            ModelMsh("MSH 2.2 ASCII", kSampleNodes, "1,204,1,1,2,3,4,0\n2,203,5,2,5,3,0\n"));
  EXPECT_NE(run.standard_error.find(
                "\n  warning: the region numbers are 1, 5, not 1 to 2: element region k takes the "
                "k-th region row of Ana.csv, so Ana.csv needs 5 region rows\n"),
            std::string::npos)
      << run.standard_error;
}

// ---- --sheet: a starting Ana.csv -------------------------------------------
//
// A row of unit squares, square k in surface k and in the physical surface
// group of tag k; `names` holds the $PhysicalNames lines of the groups.

struct GroupedRow {
  int squares;
  std::string names;  // "2 1 \"coil\"\n..."
  int named;          // the lines of `names`
};

// $PhysicalNames with `named` as its count, which must equal the number of lines in `names`.
std::string GroupedNames(const GroupedRow& row) {
  return "$PhysicalNames\n" + std::to_string(row.named) + "\n" + row.names + "$EndPhysicalNames\n";
}

// Node k + 1 at (k, 0), node n + 2 + k at (k, 1), for n squares.
std::string GroupedNodeCoordinates(int k, int n, bool top) {
  // The 2.2 node line, tag first. For n = 5 the bottom nodes are 1 to 6 and the top ones 7 to 12.
  return std::to_string(top ? n + 2 + k : k + 1) + " " + std::to_string(k) +
         (top ? " 1 0" : " 0 0");
}

// The corners of square k, counter-clockwise from its bottom left. For n = 5 and k = 0 they are
// nodes 1, 2, 8 and 7: the first element of the expected Model.msh.
std::string SquareNodes(int k, int n) {
  return std::to_string(k + 1) + " " + std::to_string(k + 2) + " " + std::to_string(n + 3 + k) +
         " " + std::to_string(n + 2 + k);
}

// Each square is an element of type 3 (quadrilateral) with two tags, its physical group and its
// surface, both k + 1.
std::string GroupedMsh22(const GroupedRow& row) {
  const int n = row.squares;
  std::string text = "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n" + GroupedNames(row) + "$Nodes\n" +
                     std::to_string(2 * (n + 1)) + "\n";
  // All bottom nodes, then all top ones, so the node lines come in tag order.
  for (const bool top : {false, true}) {
    for (int k = 0; k <= n; ++k) text += GroupedNodeCoordinates(k, n, top) + "\n";
  }
  text += "$EndNodes\n$Elements\n" + std::to_string(n) + "\n";
  for (int k = 0; k < n; ++k) {
    const std::string tag = std::to_string(k + 1);
    text += tag + " 3 2 " + tag + " " + tag + " " + SquareNodes(k, n) + "\n";
  }
  return text + "$EndElements\n";
}

// The same row in MSH 4.1: one surface entity per square, each in the physical group of its own
// tag and with no bounding curves, all nodes in one block on surface 1, and one element block per
// surface.
std::string GroupedMsh41(const GroupedRow& row) {
  const int n = row.squares;
  const std::string count = std::to_string(n);
  std::string text = "$MeshFormat\n4.1 0 8\n$EndMeshFormat\n" + GroupedNames(row) +
                     "$Entities\n0 0 " + count + " 0\n";
  for (int k = 0; k < n; ++k) {
    const std::string tag = std::to_string(k + 1);
    text +=
        tag + " " + std::to_string(k) + " 0 0 " + std::to_string(k + 1) + " 1 0 1 " + tag + " 0\n";
  }
  const std::string nodes = std::to_string(2 * (n + 1));
  text += "$EndEntities\n$Nodes\n1 " + nodes + " 1 " + nodes + "\n2 1 0 " + nodes + "\n";
  for (int tag = 1; tag <= 2 * (n + 1); ++tag) text += std::to_string(tag) + "\n";
  for (const bool top : {false, true}) {
    for (int k = 0; k <= n; ++k) {
      const std::string line = GroupedNodeCoordinates(k, n, top);
      // Drops the tag from the 2.2 node line, since 4.1 lists a block's tags before its
      // coordinates.
      text += line.substr(line.find(' ') + 1) + "\n";
    }
  }
  text += "$EndNodes\n$Elements\n" + count + " " + count + " 1 " + count + "\n";
  for (int k = 0; k < n; ++k) {
    const std::string tag = std::to_string(k + 1);
    // The block header "2 k 3 1" is a dimension-2 block on surface k holding one element of type
    // 3.
    text += "2 " + tag + " 3 1\n" + tag + " " + SquareNodes(k, n) + "\n";
  }
  return text + "$EndElements\n";
}

// The fifth name belongs to a curve group (dimension 1), so square 5's group has no name and
// becomes "region 5".
const GroupedRow kFiveGroups = {
    5, "2 1 \"coil\"\n2 2 \"magnet\"\n2 3 \"air\"\n2 4 \"iron\"\n1 7 \"edge\"\n", 5};

// coil and magnet become a COIL row and a PMAG row; the other rows keep their names. This sheet
// ends with a one-line block, where the sheets below, which have no COIL row, end in 0.
const std::string kFiveGroupsSheet =
    "Gmsh mesh groups.msh\r\n2DIM\r\n5\r\n"
    "1,COIL,1,1\r\n2,PMAG,2,2,0,1,0\r\n3,air,3,3\r\n4,iron,4,4\r\n5,region 5,5,5\r\n"
    "1\r\n1,1,0\r\n";

// Materials 1 to 5: air, a magnet (material 2, whose first row is PMAG),
// air again, steel and air.
std::string FiveMaterials() {
  // The rows shared by the three air materials, 1, 3 and 5.
  const std::string line = ",2,linear,\r\n1,0,0\r\n2,1000000,1.2566\r\n";
  return "5\r\n1,Air" + line +
         "2,Ferrite,3,magnet,\r\n1,-300000,0\r\n2,-150000,2000\r\n3,0,4000\r\n" + "3,Air" + line +
         "4,Steel,2,nonlinear,\r\n1,0,0\r\n2,1000,1.5\r\n5,Air" + line;
}

TEST(SheetMesh, SheetWritesAStartingAnaCsvThatSheetprepReads) {
  const struct {
    const char* label;
    std::string mesh;
    const char* format;
  } cases[] = {
      {"MSH 2.2", GroupedMsh22(kFiveGroups), "MSH 2.2 ASCII"},
      {"MSH 4.1", GroupedMsh41(kFiveGroups), "MSH 4.1 ASCII"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.Write("groups.msh", c.mesh);
    const RunResult run = Mesh(dir, {"--sheet", "groups.msh"});
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    // Without -v, --sheet says nothing on success.
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(dir.Read("Ana.csv"), kFiveGroupsSheet);
    EXPECT_EQ(AfterHeader(dir.Read("Model.msh")),
              Crlf("5,12\nNodes\n1,0,0,0\n2,1,0,0\n3,2,0,0\n4,3,0,0\n5,4,0,0\n6,5,0,0\n"
                   "7,0,1,0\n8,1,1,0\n9,2,1,0\n10,3,1,0\n11,4,1,0\n12,5,1,0\nEnd of nodes\n"
                   "Elements\n1,204,1,1,2,8,7,0\n2,204,2,2,3,9,8,0\n3,204,3,3,4,10,9,0\n"
                   "4,204,4,4,5,11,10,0\n5,204,5,5,6,12,11,0\nEnd of elements\n"));
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh", "groups.msh"}));

    // Without Prop.csv's rows for them, the materials are what --check
    // names; with them, the model is clean and sheetprep runs through.
    dir.Write("Prop.csv", "1\r\n1,Air,2,linear,\r\n1,0,0\r\n2,1000000,1.2566\r\n");
    const RunResult partial = RunIn(dir.path(), SHEETPREP_PATH, {"--check"});
    EXPECT_EQ(partial.exit_status, 1);
    EXPECT_EQ(partial.standard_error,
              "sheetprep: Ana.csv:5:1: region row 2 names material 2, which has no row in "
              "Prop.csv: its B-H block will be empty\n"
              "sheetprep: Ana.csv:6:1: region row 3 names material 3, which has no row in "
              "Prop.csv: its B-H block will be empty\n"
              "sheetprep: Ana.csv:7:1: region row 4 names material 4, which has no row in "
              "Prop.csv: its B-H block will be empty\n"
              "sheetprep: Ana.csv:8:1: region row 5 names material 5, which has no row in "
              "Prop.csv: its B-H block will be empty\n"
              "sheetprep: Ana.csv:5:1: region row 2 is a magnet (PMAG), but material 2 gets no "
              "magnet value: material 2 has no row in Prop.csv\n"
              "sheetprep: Ana.csv: the model has no source, no \"COIL\" row with a current and no "
              "\"PMAG\" row with a magnet: its field is zero\n");
    // With all five materials --check finds nothing, and the full run then goes through quietly.
    dir.Write("Prop.csv", FiveMaterials());
    const RunResult check = RunIn(dir.path(), SHEETPREP_PATH, {"--check"});
    EXPECT_EQ(check.exit_status, 0);
    EXPECT_EQ(check.standard_error, "");
    const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH);
    EXPECT_EQ(prep.exit_status, 0);
    EXPECT_EQ(prep.standard_error, "");
  }
}

TEST(SheetMesh, SheetMakesEveryGroupNameAField) {
  // A comma, a semicolon, quotes, blanks at the ends, an empty name, a name
  // that is only blanks, a name beyond 64 characters, and no name at all.
  const std::string long_name(80, 'x');
  // Eight squares but only seven names: square 8 has none.
  const GroupedRow row = {8,
                          "2 1 \"air, outer\"\n2 2 \"a;b\"\n2 3 \"say \"iron\"\"\n"
                          "2 4 \"  core  \"\n2 5 \"\"\n2 6 \"   \"\n2 7 \"" +
                              long_name + "\"\n",
                          7};
  TempDir dir;
  dir.Write("groups.msh", GroupedMsh41(row));
  const RunResult run = Mesh(dir, {"-v", "--sheet", "groups.msh"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_TRUE(run.standard_error.ends_with(
      "\n  wrote Ana.csv to fill in: 8 region rows, 0 COIL and 0 PMAG\n"))
      << run.standard_error;
  // Commas and semicolons become blanks, so "air, outer" gives two blanks. The quotes inside a
  // name become blanks too, the last one trimmed off with the blanks at the ends. An empty or
  // blank-only name becomes "region k", and the 80-character name is kept whole.
  EXPECT_EQ(dir.Read("Ana.csv"),
            "Gmsh mesh groups.msh\r\n2DIM\r\n8\r\n"
            "1,air  outer,1,1\r\n2,a b,2,2\r\n3,say  iron,3,3\r\n"
            "4,core,4,4\r\n5,region 5,5,5\r\n6,region 6,6,6\r\n7," +
                long_name + ",7,7\r\n8,region 8,8,8\r\n0\r\n");
  // A Prop.csv of no materials.
  dir.Write("Prop.csv", "0\r\n");
  const RunResult check = RunIn(dir.path(), SHEETPREP_PATH, {"--check"});
  EXPECT_EQ(check.exit_status, 1);
  // Only the materials, which Prop.csv lacks, and the lack of any source.
  const std::string warning = ", which has no row in Prop.csv: its B-H block will be empty\n";
  std::string expected;
  // Region row r stands on line r + 3 of Ana.csv, below the three header lines.
  for (int r = 1; r <= 8; ++r) {
    const std::string k = std::to_string(r);
    expected += "sheetprep: Ana.csv:" + std::to_string(r + 3) + ":1: region row " + k +
                " names material " + k + warning;
  }
  expected +=
      "sheetprep: Ana.csv: the model has no source, no \"COIL\" row with a current and no "
      "\"PMAG\" row with a magnet: its field is zero\n";
  EXPECT_EQ(check.standard_error, expected);
}

// $PhysicalNames is text in every encoding.
TEST(SheetMesh, SheetTakesTheNamesInEveryEncoding) {
  for (const Encoding& encoding : kEncodings) {
    SCOPED_TRACE(encoding.label);
    TempDir dir;
    dir.Write("mesh.msh", *encoding.bytes);
    const RunResult run = Mesh(dir, {"--sheet", "mesh.msh"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(dir.Read("Model.msh"), ModelMsh(encoding.format, kSampleNodes, kSampleElements));
    // The line element gives no row; the two surface groups keep their names.
    EXPECT_EQ(dir.Read("Ana.csv"),
              "Gmsh mesh mesh.msh\r\n2DIM\r\n2\r\n1,iron,1,1\r\n2,air,2,2\r\n0\r\n");
  }
}

TEST(SheetMesh, SheetLeavesAnExistingAnaCsvAsItIs) {
  const std::string mine = "my own sheet\r\n";
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "-v" : "plain");
    TempDir dir;
    dir.Write("groups.msh", GroupedMsh22(kFiveGroups));
    dir.Write("Ana.csv", mine);
    std::vector<std::string> arguments = {"--sheet", "groups.msh"};
    if (verbose) arguments.insert(arguments.begin(), "-v");
    const RunResult run = Mesh(dir, arguments);
    EXPECT_EQ(run.exit_status, 0);
    const std::string said = "sheetmesh: Ana.csv exists: left as it is\n";
    EXPECT_EQ(run.standard_error.substr(0, said.size()), said);
    // Without -v the note is the whole of standard error; with -v the report follows it.
    EXPECT_EQ(run.standard_error.size() == said.size(), !verbose) << run.standard_error;
    EXPECT_EQ(run.standard_error.find("wrote Ana.csv"), std::string::npos);
    EXPECT_EQ(dir.Read("Ana.csv"), mine);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh", "groups.msh"}));
  }
}

TEST(SheetMesh, SheetGoesToTheWorkingDirectoryWithModelMshOrNotAtAll) {
  TempDir dir;
  std::filesystem::create_directory(dir / "model");
  std::filesystem::create_directory(dir / "out");
  dir.Write("model/groups.msh", GroupedMsh41(kFiveGroups));
  // -C makes "model" the working directory and -o is read from there, so "../out/x.msh" lands in
  // dir/out. Ana.csv goes to the working directory, not beside the -o file.
  const RunResult run = Mesh(dir, {"-C", "model", "-o", "../out/x.msh", "--sheet", "groups.msh"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.Read("model/Ana.csv"), kFiveGroupsSheet);
  EXPECT_TRUE(dir.Exists("out/x.msh"));

  // A failure while Model.msh is written (a quadrilateral that is not
  // convex) leaves neither.
  TempDir failing;
  // Node 8, the top of the side shared by squares 1 and 2, moves from (1, 1) to (0.2, 0.2) and
  // bends square 1 inwards.
  failing.Write("groups.msh", Replace(GroupedMsh22(kFiveGroups), "8 1 1 0\n", "8 0.2 0.2 0\n"));
  const RunResult failed = Mesh(failing, {"--sheet", "groups.msh"});
  EXPECT_EQ(failed.exit_status, 1);
  // Neither Ana.csv nor Model.msh is written.
  EXPECT_EQ(failing.List(), std::vector<std::string>{"groups.msh"});
}

// ---- refusals -------------------------------------------------------------

struct Refusal {
  const char* label;
  std::string mesh;
  std::string message;  // after "sheetmesh: mesh.msh"
};

// The first bytes of the file, up to where `part` starts, plus `extra` bytes of it.
std::string TruncatedAt(const std::string& bytes, const std::string& part, std::size_t extra = 0) {
  return bytes.substr(0, OffsetOf(bytes, part) + extra);
}

std::vector<Refusal> TextRefusals() {
  // The advice closing each refusal of a format version that is not read.
  const std::string save_as =
      "save the mesh as MSH 4.1 or 2.2 (gmsh -format msh41 or -format msh22, or "
      "Mesh.MshFileVersion)";
  // The advice closing each refusal of higher-order elements.
  const std::string first_order =
      ": sheetmesh takes 3-node triangles and 4-node quadrilaterals; mesh first order "
      "(Mesh.ElementOrder = 1, or gmsh -order 1)";
  return {
      {"an empty file", "",
       ":1:1: expected $MeshFormat, the first line of a Gmsh mesh file, found end of file"},
      {"not a Gmsh mesh", "C-core\r\nexported\r\n",
       ":1:1: expected $MeshFormat, the first line of a Gmsh mesh file, found \"C-core\""},
      {"MSH 1", "$NOD\n1\n1 0 0 0\n$ENDNOD\n", ":1:1: a mesh in the MSH 1 format: " + save_as},
      {"MSH 4.0", Replace(kAscii41, "4.1 0 8", "4 0 8"),
       ":2:1: MSH version 4 is not read: " + save_as},
      {"MSH 3.0", Replace(kAscii41, "4.1 0 8", "3.0 0 8"),
       ":2:1: MSH version 3.0 is not read: " + save_as},
      {"MSH 2.1", Replace(kAscii22, "2.2 0 8", "2.1 0 8"),
       ":2:1: MSH version 2.1 is not read: " + save_as},
      {"a version that is no number", Replace(kAscii22, "2.2 0 8", "two 0 8"),
       ":2:1: expected the version of the mesh format, found \"two\""},
      {"file type 2", Replace(kAscii41, "4.1 0 8", "4.1 2 8"),
       ":2:5: expected the file type 0 (ASCII) or 1 (binary), found \"2\""},
      {"more on the version line", Replace(kAscii41, "4.1 0 8", "4.1 0 8 0"),
       ":2:9: expected the end of the line after the data size, found \"0\""},
      {"a section before $MeshFormat", "$Nodes\n" + kAscii41,
       ":1:1: expected $MeshFormat, the first line of a Gmsh mesh file, found \"$Nodes\""},
      {"no $Nodes", Replace(kAscii22, "$Nodes", "$Nodez"),
       ":9:1: the file ends inside $Nodez, before its $EndNodez"},
      {"the file ends before $Nodes", TruncatedAt(kAscii22, "$Nodes"),
       ":9:1: the file ends before its $Nodes section"},
      {"the file ends before $Elements", TruncatedAt(kAscii22, "$Elements"),
       ":18:1: the file ends before its $Elements section"},
      {"$Elements before $Nodes",
       Replace(kAscii22, "$Nodes\n", "$Elements\n0\n$EndElements\n$Nodes\n"),
       ":9:1: $Elements before $Nodes: the nodes must come first"},
      {"a second $Nodes", Replace(kAscii22, "$Elements", "$Nodes\n0\n$EndNodes\n$Elements"),
       ":18:1: a second $Nodes section"},
      {"$Nodes after $Elements", kAscii22 + "$Nodes\n0\n$EndNodes\n",
       ":24:1: $Nodes after $Elements: the nodes, entities and physical names must come before "
       "the elements, as Gmsh writes them"},
      {"a partitioned mesh", Replace(kAscii41, "$Nodes\n", "$PartitionedEntities\n2\n0\n$Nodes\n"),
       ":16:1: a partitioned mesh: sheetmesh reads meshes saved without partitions (no -part, "
       "Mesh.NbPartitions = 0)"},
      {"a section that does not end", Replace(kAscii22, "$Nodes\n", "$Comments\n$EndComment\n"),
       ":9:1: the file ends inside $Comments, before its $EndComments"},
      {"a physical name without quotes", Replace(kAscii22, "2 2 \"air\"", "2 2 air"),
       ":7:4: expected the name of physical name 2 in double quotes, found \"air\""},
      {"fewer physical names than declared",
       Replace(kAscii22, "$PhysicalNames\n2\n", "$PhysicalNames\n3\n"),
       ":8:1: expected the dimension of physical name 3, found \"$EndPhysicalNames\""},
      {"the node count of 2.2 beyond the file", Replace(kAscii22, "$Nodes\n6\n", "$Nodes\n60\n"),
       ":10:1: the node count of $Nodes declares 60, more than the rest of the file can hold"},
      {"fewer nodes than declared", Replace(kAscii22, "$Nodes\n6\n", "$Nodes\n7\n"),
       ":17:1: expected the tag of node 7, found \"$EndNodes\""},
      {"more nodes than declared", Replace(kAscii22, "$Nodes\n6\n", "$Nodes\n5\n"),
       ":16:1: expected $EndNodes after the 5 nodes that $Nodes declares, found \"6\""},
      {"a node without z", Replace(kAscii22, "5 2 0.5 0\n", "5 2 0.5\n"),
       ":15:8: expected z of node 5, found a line end"},
      {"a coordinate that is not a number", Replace(kAscii22, "5 2 0.5 0", "5 2 nan 0"),
       ":15:5: expected y of node 5, found \"nan\""},
      {"a coordinate with a comma", Replace(kAscii22, "5 2 0.5 0", "5 2 0,5 0"),
       ":15:5: expected y of node 5, found \"0,5\""},
      // What was found, as every reader shows it: at most 20 characters,
      // quotes, backslashes and bytes beyond ASCII escaped.
      {"a token of 300 characters",
       Replace(kAscii22, "5 2 0.5 0", "5 2 " + std::string(300, 'y') + " 0"),
       ":15:5: expected y of node 5, found \"yyyyyyyyyyyyyyyyyyyy...\""},
      {"a coordinate of 21 characters",
       Replace(kAscii22, "5 2 0.5 0", "5 2 0.50000000000000000001x 0"),
       ":15:5: expected y of node 5, found \"0.500000000000000000...\""},
      {"a physical name with quotes and a backslash inside",
       Replace(kAscii22, "2 2 \"air\"", "2 2 \"a\\\"ir"),
       ":7:4: expected the name of physical name 2 in double quotes, found \"\\\"a\\\\\\\"ir\""},
      {"a physical name of other than ASCII", Replace(kAscii22, "2 2 \"air\"", "2 2 \xC3\xA9"),
       ":7:4: expected the name of physical name 2 in double quotes, found \"\\xc3\\xa9\""},
      {"a node tag of 0", Replace(kAscii22, "6 9 9 0", "0 9 9 0"),
       ":16:7: node tag 0: node tags are 1 or more"},
      {"a node tag twice", Replace(kAscii22, "6 9 9 0", "3 9 9 0"),
       ":9:1: node tag 3 appears twice in $Nodes"},
      {"4.1: the blocks hold fewer nodes than declared",
       Replace(kAscii41, "3 6 1 6\n", "3 7 1 7\n"),
       ":33:1: the node blocks hold 6 nodes, $Nodes declares 7"},
      {"4.1: a block holds more nodes than declared", Replace(kAscii41, "3 6 1 6\n", "3 5 1 6\n"),
       ":30:7: node block 3 holds 1 nodes, more than the 0 left of the 5 that $Nodes declares"},
      {"4.1: a node tag outside the declared range", Replace(kAscii41, "3 6 1 6\n", "3 6 1 5\n"),
       ":19:1: node tag 6 lies outside 1 to 5, the range that $Nodes declares (tags are 1 or "
       "more)"},
      {"4.1: parametric flag 2", Replace(kAscii41, "2 1 0 4\n", "2 1 2 4\n"),
       ":21:5: expected the parametric flag of node block 2 (0 or 1), found 2"},
      {"4.1: a surface twice in $Entities",
       Replace(kAscii41, "2 1 0 0 2 1 0 1 2 0\n", "1 1 0 0 2 1 0 1 2 0\n"),
       ":9:1: surface 1 appears twice in $Entities"},
      {"4.1: an element block of a surface not in $Entities",
       Replace(kAscii41, "2 2 2 1\n", "2 3 2 1\n"),
       ":40:1: element block 3: surface 3 is not in $Entities"},
      {"4.1: fewer elements than declared", Replace(kAscii41, "3 3 1 3\n", "3 4 1 4\n"),
       ":42:1: the element blocks hold 3 elements, $Elements declares 4"},
      {"4.1: an element block holds more than declared",
       Replace(kAscii41, "3 3 1 3\n", "3 2 1 3\n"),
       ":40:7: element block 3 holds 1 elements, more than the 0 left of the 2 that $Elements "
       "declares"},
      {"4.1: fewer element blocks than declared", Replace(kAscii41, "3 3 1 3\n", "4 3 1 3\n"),
       ":42:1: expected the entity dimension of element block 4, found \"$EndElements\""},
      {"4.1: an element tag outside the declared range",
       Replace(kAscii41, "3 2 5 3\n", "4 2 5 3\n"),
       ":41:1: element tag 4 lies outside 1 to 3, the range that $Elements declares"},
      {"4.1: a node too many on an element's line", Replace(kAscii41, "3 2 5 3\n", "3 2 5 3 4\n"),
       ":41:9: expected the end of the line after the last node of an element, found \"4\""},
      {"4.1: a node too few on an element's line", Replace(kAscii41, "3 2 5 3\n", "3 2 5\n"),
       ":41:6: expected node 3 of element 3, found a line end"},
      {"4.1: a block's dimension that is not its type's",
       Replace(kAscii41, "2 2 2 1\n", "1 2 2 1\n"),
       ":40:1: element block 3 of dimension 1 holds elements of type 2 (3-node triangle), of "
       "dimension 2"},
      {"4.1: second-order triangles",
       Replace(kAscii41, "2 2 2 1\n3 2 5 3\n", "2 2 9 1\n3 2 5 3 1 2 4\n"),
       ":40:1: element block 3 holds elements of type 9 (6-node triangle), of order 2" +
           first_order},
      {"4.1: 9-node quadrilaterals", Replace(kAscii41, "2 1 3 1\n", "2 1 10 1\n"),
       ":38:1: element block 2 holds elements of type 10 (9-node quadrilateral), of order 2" +
           first_order},
      {"4.1: tetrahedra", Replace(kAscii41, "2 2 2 1\n", "3 2 4 1\n"),
       ":40:1: element block 3 holds elements of type 4 (4-node tetrahedron), which is "
       "three-dimensional: sheetmesh converts two-dimensional meshes (gmsh -2, with no volume in "
       "a physical group)"},
      {"4.1: an element type Gmsh does not have", Replace(kAscii41, "2 2 2 1\n", "2 2 200 1\n"),
       ":40:1: element block 3 holds elements of type 200, which is not a Gmsh element type"},
      {"4.1: a surface in two physical groups",
       Replace(kAscii41, "2 1 0 0 2 1 0 1 2 0\n", "2 1 0 0 2 1 0 2 2 5 0\n"),
       ":40:1: the elements of surface 2 are in two physical surface groups, 2 (\"air\") and 5: "
       "put each surface in one physical surface group only"},
      {"4.1: a surface in no physical group while others are",
       Replace(kAscii41, "2 1 0 0 2 1 0 1 2 0\n", "2 1 0 0 2 1 0 0 0\n"),
       ":41:1: element 3 of surface 2 is in no physical surface group, while others are: add "
       "surface 2 to a physical surface group (Gmsh saves elements outside physical groups only "
       "with Mesh.SaveAll = 1)"},
      // Gmsh's own default: the elements of a surface in no physical group
      // are not saved, and the mesh has a hole where it was.
      {"4.1: a surface left out of the physical groups, without elements",
       Replace(Replace(kAscii41, "1 1 2 0\n", "1 1 3 0\n"), "2 1 0 0 2 1 0 1 2 0\n",
               "2 1 0 0 2 1 0 1 2 0\n3 0 1 0 1 2 0 0 0\n"),
       ":15:1: surface 3 is in no physical surface group, while others are: Gmsh saved none of "
       "its elements, which leaves a hole in the mesh; add surface 3 to a physical surface group "
       "(a group of its own, or that of a neighbour of the same material)"},
      {"4.1: three surfaces left out of the physical groups",
       Replace(Replace(kAscii41, "1 1 2 0\n", "1 1 5 0\n"), "1 0 0 0 1 1 0 1 1 1 1\n",
               "1 0 0 0 1 1 0 1 1 1 1\n8 0 1 0 1 2 0 0 0\n4 0 1 0 1 2 0 0 0\n"
               "6 0 1 0 1 2 0 0 0\n"),
       ":15:1: surface 4 is in no physical surface group, while others are: Gmsh saved none of "
       "its elements, which leaves a hole in the mesh; add surface 4 to a physical surface group "
       "(a group of its own, or that of a neighbour of the same material); surfaces 6 and 8 are "
       "left out too"},
      {"4.1: a physical group of tag 0",
       Replace(kAscii41, "2 1 0 0 2 1 0 1 2 0\n", "2 1 0 0 2 1 0 1 0 0\n"),
       ":40:1: surface 2 is in physical group 0: region numbers must be 1 or more"},
      {"4.1: an element refers to a node that is not there",
       Replace(kAscii41, "3 2 5 3\n", "3 2 99 3\n"),
       ":41:1: element 3 refers to node 99, which is not in $Nodes"},
      {"4.1: only lines",
       Replace(Replace(kAscii41, "3 3 1 3\n", "1 1 1 1\n"),
               "2 1 3 1\n2 1 2 3 4\n2 2 2 1\n3 2 5 3\n", ""),
       ": no triangles or quadrilaterals: mesh the surfaces in 2D (gmsh -2); with physical groups, "
       "Gmsh saves only the elements of physical groups, so put the surfaces in physical surface "
       "groups"},
      {"2.2: an element written again for a second physical group",
       Replace(Replace(kAscii22, "$Elements\n3\n", "$Elements\n4\n"), "3 2 2 2 2 2 5 3\n",
               "3 2 2 2 2 2 5 3\n4 2 2 7 2 2 5 3\n"),
       ":23:1: element 4 repeats element 3 for another physical group: the elements of surface 2 "
       "are in two physical surface groups, 2 (\"air\") and 7: put each surface in one physical "
       "surface group only"},
      {"2.2: an element written twice",
       Replace(Replace(kAscii22, "$Elements\n3\n", "$Elements\n4\n"), "3 2 2 2 2 2 5 3\n",
               "3 2 2 2 2 2 5 3\n4 2 2 2 2 2 5 3\n"),
       ":23:1: element 4 repeats element 3: the same nodes in the same surface"},
      {"2.2: a negative physical group", Replace(kAscii22, "3 2 2 2 2", "3 2 2 -2 2"),
       ":22:1: element 3 is in physical group -2: region numbers must be 1 or more"},
      {"2.2: an element in no group while others are", Replace(kAscii22, "3 2 2 2 2", "3 2 2 0 2"),
       ":22:1: element 3 of surface 2 is in no physical surface group, while others are: add "
       "surface 2 to a physical surface group (Gmsh saves elements outside physical groups only "
       "with Mesh.SaveAll = 1)"},
      {"2.2: elements in no group while names say there are groups",
       Replace(Replace(kAscii22, "3 2 2 2 2", "3 2 2 0 2"), "2 3 2 1 1", "2 3 2 0 1"),
       ":21:1: element 2 of surface 1 is in no physical surface group, while $PhysicalNames names "
       "physical surface groups: with Mesh.SaveAll = 1, Gmsh writes MSH 2.2 elements without "
       "their groups; put every surface in a physical surface group and save without "
       "Mesh.SaveAll"},
      {"2.2: no groups and no surface tag",
       Replace(Replace(Replace(kAscii22, kNames, ""), "3 2 2 2 2 2 5 3", "3 2 0 2 5 3"),
               "2 3 2 1 1", "2 3 2 0 1"),
       ":17:1: element 3 is in no physical surface group and its surface tag is 0, not a region "
       "number (1 or more, 32-bit)"},
      {"2.2: fewer elements than declared", Replace(kAscii22, "$Elements\n3\n", "$Elements\n4\n"),
       ":23:1: expected an element tag, found \"$EndElements\""},
      {"2.2: more elements than declared", Replace(kAscii22, "$Elements\n3\n", "$Elements\n2\n"),
       ":22:1: expected $EndElements after the 2 elements that $Elements declares, found \"3\""},
      {"2.2: 8-node quadrilaterals", Replace(kAscii22, "2 3 2 1 1 1 2 3 4", "2 16 2 1 1 1 2 3 4"),
       ":21:1: element 2 is of type 16 (8-node quadrilateral), of order 2" + first_order},
      {"2.2: hexahedra", Replace(kAscii22, "2 3 2 1 1 1 2 3 4", "2 5 2 1 1 1 2 3 4"),
       ":21:1: element 2 is of type 5 (8-node hexahedron), which is three-dimensional: sheetmesh "
       "converts two-dimensional meshes (gmsh -2, with no volume in a physical group)"},
      {"2.2: a node off the plane", Replace(kAscii22, "5 2 0.5 0", "5 2 0.5 0.001"),
       ": node 5 lies at z = 0.001, off the plane z = 0 by more than 1e-09 of the model's size "
       "2: sheetmesh converts meshes drawn in the x-y plane"},
      {"2.2: a triangle without area", Replace(kAscii22, "5 2 0.5 0", "5 1 0.5 0"),
       ":22:1: element 3 (region 2 (\"air\")) has no area: its nodes lie on one line"},
      {"2.2: a triangle of two nodes", Replace(kAscii22, "3 2 2 2 2 2 5 3", "3 2 2 2 2 2 5 2"),
       ":22:1: element 3 (region 2 (\"air\")) has no area: its nodes lie on one line"},
      {"2.2: a quadrilateral that is not convex", Replace(kAscii22, "3 1 1 0", "3 0.3 0.3 0"),
       ":21:1: element 2 (region 1 (\"iron\")) is a quadrilateral that is not convex: the solver "
       "needs convex quadrilaterals; mesh that region with triangles, or with better "
       "quadrilaterals"},
      {"2.2: a crossed quadrilateral", Replace(kAscii22, "2 3 2 1 1 1 2 3 4", "2 3 2 1 1 1 3 2 4"),
       ":21:1: element 2 (region 1 (\"iron\")) has no area: its nodes lie on one line"},
      {"2.2: a quadrilateral with a straight corner", Replace(kAscii22, "4 0 1 0", "4 0.5 0.5 0"),
       ":21:1: element 2 (region 1 (\"iron\")) is a quadrilateral that is not convex: the solver "
       "needs convex quadrilaterals; mesh that region with triangles, or with better "
       "quadrilaterals"},
  };
}

// Binary positions are byte offsets from the start of the file, counted from 0; only the refusal
// of the version text line keeps a line and column.
std::vector<Refusal> BinaryRefusals() {
  std::vector<Refusal> cases;
  const auto at = [](std::size_t offset) { return ": byte " + std::to_string(offset) + ": "; };
  cases.push_back({"data size 4", Replace(kBinary41, "4.1 1 8", "4.1 1 4"),
                   ":2:7: data size 4: sheetmesh reads binary meshes with 8-byte sizes and "
                   "reals; save the mesh as ASCII"});
  {
    // 0x01000000 written little-endian is the int 1 as a big-endian writer puts it.
    const std::string swapped = Replace(kBinary41, "8\n" + Int(1), "8\n" + Int(0x01000000));
    cases.push_back({"the other byte order", swapped,
                     at(20) +
                         "the binary mesh was written with the other byte order (big-endian): "
                         "sheetmesh reads little-endian binary meshes; save the mesh as ASCII on "
                         "that machine"});
  }
  cases.push_back({"byte-order word 2", Replace(kBinary22, "8\n" + Int(1), "8\n" + Int(2)),
                   at(20) + "expected the byte-order word 1 of a binary mesh, found 2"});
  {
    Binary41 mesh;
    // The header declares 7 nodes while the blocks hold 6; the mismatch is found at $EndNodes.
    mesh.nodes_head = "$Nodes\n" + Size(3) + Size(7) + Size(1) + Size(7);
    const std::string bytes = mesh.Bytes();
    cases.push_back(
        {"4.1: fewer nodes than declared", bytes,
         at(OffsetOf(bytes, "$EndNodes")) + "the node blocks hold 6 nodes, $Nodes declares 7"});
  }
  {
    // The node count is held against the size of the file before any node is read.
    const std::string bytes = kBinary41;
    // Counted from the node tags of block 2: 32 bytes for its four tags, 48 for two nodes'
    // coordinates and 8 for node 3's x. So y3 is where node 3's y starts, and the file is cut 5
    // bytes into it.
    const std::size_t y3 = OffsetOf(bytes, Size(1) + Size(2) + Size(3) + Size(4)) + 32 + 2 * 24 + 8;
    // The count is checked before any node is read, so the message points at the node count: 7
    // bytes ("$Nodes\n") plus 8 (the block count) past the section's start.
    cases.push_back({"4.1: the file ends inside the nodes", bytes.substr(0, y3 + 5),
                     at(OffsetOf(bytes, "$Nodes") + 7 + 8) +
                         "the node count of $Nodes declares 6, more than the rest of the file can "
                         "hold"});
  }
  {
    Binary41 mesh;
    mesh.nodes_head = "$Nodes\n" + Size(1) + Size(1) + Size(1) + Size(1);
    // A block of one node with x and y but only 3 of z's 8 bytes; the file ends there, with no
    // $EndNodes.
    mesh.nodes =
        Int(2) + Int(1) + Int(0) + Size(1) + Size(1) + Reals({0, 0}) + std::string(3, '\0');
    const std::string bytes = mesh.head + mesh.entities + mesh.nodes_head + mesh.nodes;
    // Points at the start of the cut-off z.
    cases.push_back({"4.1: the file ends inside a node", bytes,
                     at(bytes.size() - 3) + "the file ends inside z of node 1"});
  }
  {
    Binary41 mesh;
    mesh.nodes = Replace(mesh.nodes, Reals({2, 0.5, 0}),
                         Reals({2, std::numeric_limits<double>::quiet_NaN(), 0}));
    const std::string bytes = mesh.Bytes();
    // The tag 5 and the x of 2 take 16 bytes; the message points past them, at y.
    cases.push_back({"4.1: a coordinate that is not a number", bytes,
                     at(OffsetOf(bytes, Size(5) + Reals({2})) + 16) +
                         "expected y of node 5, found a real that is not finite"});
  }
  {
    Binary41 mesh;
    mesh.triangle = Int(2) + Int(2) + Int(2) + Size(1) + Size(3) + Size(2) + Size(99) + Size(3);
    const std::string bytes = mesh.Bytes();
    // 32 bytes before the tail is the start of the triangle's record, its tag.
    cases.push_back({"4.1: an element refers to a node that is not there", bytes,
                     at(bytes.size() - mesh.tail.size() - 32) +
                         "element 3 refers to node 99, which is not in $Nodes"});
  }
  {
    Binary41 mesh;
    const std::string bytes = mesh.Bytes();
    // Cut 4 bytes into the last node; the message still points at the record's start.
    cases.push_back({"4.1: the file ends inside an element",
                     bytes.substr(0, bytes.size() - mesh.tail.size() - 4),
                     at(bytes.size() - mesh.tail.size() - 32) + "the file ends inside an element"});
  }
  {
    Binary41 mesh;
    // 2 elements declared for three blocks of one element each. The third block's count, 12 bytes
    // into its header after three ints, is where the overrun shows.
    mesh.elements_head = "$Elements\n" + Size(3) + Size(2) + Size(1) + Size(3);
    const std::string bytes = mesh.Bytes();
    cases.push_back({"4.1: an element block holds more than declared", bytes,
                     at(OffsetOf(bytes, mesh.triangle) + 12) +
                         "element block 3 holds 1 elements, more than the 0 left of the 2 that "
                         "$Elements declares"});
  }
  {
    Binary41 mesh;
    // Surface 2 gets two physical tags, 2 and 4.
    mesh.entities = Replace(mesh.entities, Int(2) + Reals({1, 0, 0, 2, 1, 0}) + Size(1) + Int(2),
                            Int(2) + Reals({1, 0, 0, 2, 1, 0}) + Size(2) + Int(2) + Int(4));
    const std::string bytes = mesh.Bytes();
    cases.push_back({"4.1: a surface in two physical groups", bytes,
                     at(OffsetOf(bytes, mesh.triangle)) +
                         "the elements of surface 2 are in two physical surface groups, 2 "
                         "(\"air\") and 4: put each surface in one physical surface group only"});
  }
  {
    Binary41 mesh;
    // Surface 3 with its box, no physical tag and no bounding curve. The surface count in the
    // entities header goes from 2 to 3 to match.
    const std::string left_out = Int(3) + Reals({0, 1, 0, 1, 2, 0}) + Size(0) + Size(0);
    mesh.entities = Replace(Replace(mesh.entities, Size(2) + Size(0), Size(3) + Size(0)),
                            "\n$EndEntities", left_out + "\n$EndEntities");
    const std::string bytes = mesh.Bytes();
    cases.push_back({"4.1: a surface left out of the physical groups, without elements", bytes,
                     at(OffsetOf(bytes, left_out)) +
                         "surface 3 is in no physical surface group, while others are: Gmsh "
                         "saved none of its elements, which leaves a hole in the mesh; add "
                         "surface 3 to a physical surface group (a group of its own, or that of "
                         "a neighbour of the same material)"});
  }
  {
    Binary22 mesh;
    mesh.elements_head = "$Elements\n4\n";
    // A second header and record for the same triangle (nodes 2 5 3 on surface 2), with tag 4 and
    // in group 1.
    const std::string repeat =
        Int(2) + Int(1) + Int(2) + Int(4) + Int(1) + Int(2) + Int(2) + Int(5) + Int(3);
    mesh.triangle += repeat;
    const std::string bytes = mesh.Bytes();
    cases.push_back({"2.2: an element written again for a second physical group", bytes,
                     at(bytes.size() - mesh.tail.size() - 24) +
                         "element 4 repeats element 3 for another physical group: the elements "
                         "of surface 2 are in two physical surface groups, 2 (\"air\") and 1 "
                         "(\"iron\"): put each surface in one physical surface group only"});
  }
  {
    Binary22 mesh;
    // Node 2 of the triangle is given as -5.
    mesh.triangle = Int(2) + Int(1) + Int(2) + Int(3) + Int(2) + Int(2) + Int(2) + Int(-5) + Int(3);
    const std::string bytes = mesh.Bytes();
    cases.push_back({"2.2: a negative node tag", bytes,
                     at(bytes.size() - mesh.tail.size() - 24) +
                         "node 2 of element 3 is -5: node tags are 1 or more"});
  }
  {
    Binary22 mesh;
    // A header of 5000 tags, past the limit of 1000, with no record after it.
    mesh.triangle = Int(2) + Int(1) + Int(5000) + Int(3);
    const std::string bytes = mesh.Bytes();
    cases.push_back({"2.2: an element header of 5000 tags", bytes,
                     at(OffsetOf(bytes, mesh.triangle)) +
                         "expected an element header of 0 to 1000 tags per element, found 5000"});
  }
  {
    Binary22 mesh;
    // A header of 2 elements where, after the line and the quadrilateral, only 1 of the 3 declared
    // is left.
    mesh.triangle = Int(2) + Int(2) + Int(2) + Int(3) + Int(2) + Int(2) + Int(2) + Int(5) + Int(3);
    const std::string bytes = mesh.Bytes();
    cases.push_back({"2.2: an element header of more elements than declared", bytes,
                     at(OffsetOf(bytes, mesh.triangle)) +
                         "expected an element header of 1 to 1 elements (of the 3 that "
                         "$Elements declares), found 2"});
  }
  {
    Binary22 mesh;
    // An infinite z; the message points at the start of node 5's record.
    mesh.nodes = Replace(mesh.nodes, Node22(5, 2, 0.5),
                         Node22(5, 2, 0.5, std::numeric_limits<double>::infinity()));
    const std::string bytes = mesh.Bytes();
    cases.push_back(
        {"2.2: an infinite coordinate", bytes,
         at(OffsetOf(bytes, Node22(5, 2, 0.5, std::numeric_limits<double>::infinity()))) +
             "node 5 has a coordinate that is not finite"});
  }
  {
    Binary22 mesh;
    // 2000000000 nodes declared, with one record present.
    mesh.nodes = "$Nodes\n2000000000\n" + Node22(1, 0, 0);
    const std::string bytes = mesh.Bytes();
    cases.push_back({"2.2: a node count far beyond the file", bytes,
                     at(OffsetOf(bytes, "2000000000")) +
                         "the node count of $Nodes declares 2000000000, more than the rest of "
                         "the file can hold"});
  }
  return cases;
}

// Without -v a failure says nothing: the one path every refusal takes out,
// so it is run for the first case of each table; with -v each says its own.
TEST(SheetMesh, RefusesWhatItCannotConvertAndSaysWhy) {
  // Both tables run in one loop, so text and binary refusals get the same checks.
  for (const auto& table : {TextRefusals(), BinaryRefusals()}) {
    for (const Refusal& c : table) {
      SCOPED_TRACE(c.label);
      TempDir dir;
      dir.Write("mesh.msh", c.mesh);
      if (&c == &table.front()) {
        const RunResult quiet = Mesh(dir, {"mesh.msh"});
        EXPECT_EQ(quiet.exit_status, 1);
        EXPECT_EQ(quiet.standard_error, "");
      }
      const RunResult run = Mesh(dir, {"-v", "mesh.msh"});
      EXPECT_EQ(run.exit_status, 1);
      // A refusal writes to standard error only.
      EXPECT_EQ(run.standard_output, "");
      EXPECT_EQ(run.standard_error, "sheetmesh: mesh.msh" + c.message + "\n");
      // The refused run writes nothing beside the mesh.
      EXPECT_EQ(dir.List(), std::vector<std::string>{"mesh.msh"});
    }
  }
}

// ---- the command line -----------------------------------------------------

TEST(SheetMesh, UsageErrorsEndWithStatusTwo) {
  // Each case fails on the command line alone: the mesh is missing or there is a second one;
  // --scale is not finite and positive (1e400 lies beyond a double's range); an option lacks its
  // value; or -o names Ana.csv or Bnd.csv together with --sheet, or a name ending in .bnd whatever
  // its letter case.
  const UsageCase cases[] = {
      {.arguments = {}, .message = "missing the Gmsh mesh file"},
      {.arguments = {"-v"}, .message = "missing the Gmsh mesh file"},
      {.arguments = {"mesh.msh", "other.msh"},
       .message = "one Gmsh mesh only, not both mesh.msh and other.msh"},
      {.arguments = {"--scale", "0", "mesh.msh"},
       .message = "--scale takes a finite positive number, not \"0\""},
      {.arguments = {"--scale", "-2", "mesh.msh"},
       .message = "--scale takes a finite positive number, not \"-2\""},
      {.arguments = {"--scale", "inf", "mesh.msh"},
       .message = "--scale takes a finite positive number, not \"inf\""},
      {.arguments = {"--scale", "1e400", "mesh.msh"},
       .message = "--scale takes a finite positive number, not \"1e400\""},
      {.arguments = {"--scale", "1000mm", "mesh.msh"},
       .message = "--scale takes a finite positive number, not \"1000mm\""},
      {.arguments = {"mesh.msh", "--scale"}, .message = "--scale needs a factor"},
      {.arguments = {"mesh.msh", "-o"}, .message = "-o needs a file name"},
      {.arguments = {"-o", "", "mesh.msh"}, .message = "-o needs a file name"},
      {.arguments = {"-x", "mesh.msh"}, .message = "unknown option -x"},
      {.arguments = {"--sheet", "-o", "Ana.csv", "mesh.msh"},
       .message = "-o Ana.csv with --sheet, which writes Ana.csv"},
      {.arguments = {"mesh.msh", "-C"}, .message = "-C needs a directory"},
      {.arguments = {"--sheet", "-o", "Bnd.csv", "mesh.msh"},
       .message = "-o Bnd.csv with --sheet, which writes Bnd.csv"},
      {.arguments = {"-o", "out/Model.BND", "mesh.msh"},
       .message =
           "-o out/Model.BND: a name ending in .bnd is that of the boundary file beside the mesh"},
  };
  TempDir dir;
  // mesh.msh exists, so the errors come from the arguments rather than from a missing file.
  dir.Write("mesh.msh", kAscii41);
  for (const UsageCase& c : cases)
    ExpectUsageError(dir, "sheetmesh", SHEETMESH_PATH, kMeshUsage, c);
}

TEST(SheetMesh, OptionsTakeTheirValuesAsTheyStand) {
  TempDir dir;
  std::filesystem::create_directory(dir / "model");
  dir.Write("model/-v.msh", kAscii41);
  // The value of -o is a name, never an option; -C works in another directory.
  const RunResult run = Mesh(dir, {"-C", "model", "-o", "-v", "--scale=2", "./-v.msh"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.standard_error,
            "sheetmesh: unknown option --scale=2 (usage: " + kMeshUsage + ")\n");
  // The same with the value apart. -o takes "-v" as the output name, and "./-v.msh" keeps the mesh
  // name from being read as an option.
  const RunResult good = Mesh(dir, {"-C", "model", "-o", "-v", "--scale", "2", "./-v.msh"});
  EXPECT_EQ(good.exit_status, 0) << good.standard_error;
  EXPECT_EQ(good.standard_error, "");
  // The header names "-v.msh" without the "./". The 30 characters are the first line with its CR
  // LF, then "converted by".
  EXPECT_EQ(dir.Read("model/-v").substr(0, 30), Crlf("Gmsh mesh -v.msh\nconverted by"));
  // With -o, no Model.msh is written.
  EXPECT_FALSE(dir.Exists("model/Model.msh"));
}

// ---- Model.msh replaced only when complete --------------------------------

TEST(SheetMesh, AFailureLeavesTheOldModelMshAsItWas) {
  // The old file's bytes, compared exactly after each failure.
  const std::string old = "old Model.msh\r\n\x1A\r\n";
  const std::vector<std::string> failing = {
      Replace(kAscii41, "3 2 5 3\n", "3 2 99 3\n"),  // found in the first pass
      Replace(kAscii22, "5 2 0.5 0", "5 1 0.5 0"),   // found while Model.msh is written
  };
  for (const std::string& mesh : failing) {
    TempDir dir;
    dir.Write("Model.msh", old);
    dir.Write("mesh.msh", mesh);
    const RunResult run = Mesh(dir, {"mesh.msh"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(dir.Read("Model.msh"), old);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"Model.msh", "mesh.msh"}));
  }
  TempDir dir;
  dir.Write("Model.msh", old);
  // mesh.msh does not exist here.
  const RunResult missing = Mesh(dir, {"-v", "mesh.msh"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.standard_error,
            "sheetmesh: mesh.msh: cannot open for reading: no such file or directory\n");
  EXPECT_EQ(dir.Read("Model.msh"), old);
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Model.msh"});
}

TEST(SheetMesh, ASuccessReplacesTheOldModelMsh) {
  TempDir dir;
  dir.Write("Model.msh", "old Model.msh\r\n");
  dir.Write("mesh.msh", kBinary22);
  const RunResult run = Mesh(dir, {"mesh.msh"});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.Read("Model.msh"), ModelMsh("MSH 2.2 binary", kSampleNodes, kSampleElements));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Model.msh", "mesh.msh"}));
}

TEST(SheetMesh, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  std::filesystem::create_directory(dir / "mesh.msh");
  const RunResult directory = Mesh(dir, {"-v", "mesh.msh"});
  EXPECT_EQ(directory.exit_status, 1);
  EXPECT_EQ(directory.standard_error,
            "sheetmesh: mesh.msh: cannot open for reading: is a directory\n");
  // A character device: refused before any mesh is read.
  const RunResult device = Mesh(dir, {"-v", "/dev/zero"});
  EXPECT_EQ(device.exit_status, 1);
  EXPECT_EQ(device.standard_error,
            "sheetmesh: /dev/zero: not a regular file: sheetmesh reads the mesh twice, so it must "
            "be a file\n");
}

// ---- holes -----------------------------------------------------------------

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(GMSH_FIXTURES_DIR) + "/" + name);
}

// Surface 2 of the left_out fixture is in no physical group.
const std::string kLeftOutRefusal =
    "surface 2 is in no physical surface group, while others are: Gmsh saved none of its "
    "elements, which leaves a hole in the mesh; add surface 2 to a physical surface group (a "
    "group of its own, or that of a neighbour of the same material)";

// The ring of left_out.geo without its disk: in MSH 4.1 the disk is still in
// $Entities, and the file is refused at its record.
TEST(SheetMesh, RefusesTheRingWhoseDiskWasLeftOutOfThePhysicalGroups) {
  const std::string old = "old Model.msh\r\n";
  const struct {
    const char* file;
    std::string place;
  } cases[] = {{"left_out-41a.msh", ":28:1: "}, {"left_out-41b.msh", ": byte 1164: "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    dir.Write(c.file, Fixture(c.file));
    dir.Write("Model.msh", old);
    const RunResult run = Mesh(dir, {"-v", c.file});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error,
              "sheetmesh: " + std::string(c.file) + c.place + kLeftOutRefusal + "\n");
    EXPECT_EQ(dir.Read("Model.msh"), old);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"Model.msh", c.file}));
  }
}

// MSH 2.2 has no entities: the ring converts, and -v names a node on the
// edge of its hole, where Model.msh puts it.
TEST(SheetMesh, VerboseReportsTheHoleOfTheRing) {
  // The edge of the hole passes through node 5 at (1, 0); under --scale 1000 only the coordinates
  // in the message change.
  const std::string hole =
      "sheetmesh: warning: the mesh has a hole: its edge passes through node 5 at (1, 0) mm; a "
      "surface without a physical group? (sheetsolve refuses a mesh with a hole)\n";
  // The areas are padded to the table's column. The ASCII and binary fixtures give areas that
  // differ in their last digits, and under --scale 1000 the area is multiplied by 1000 squared.
  const struct {
    const char* file;
    std::vector<std::string> options;
    std::string area;
    std::string hole;
  } cases[] = {
      {"left_out-22a.msh", {}, "9.3997048426329        ", hole},
      {"left_out-22b.msh", {}, "9.399704842632895      ", hole},
      {"left_out-22a.msh",
       {"--scale", "1000"},
       "9399704.842632884      ",
       Replace(hole, "(1, 0) mm", "(1000, 0) mm")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + (c.options.empty() ? "" : " " + c.options[1]));
    TempDir dir;
    dir.Write(c.file, Fixture(c.file));
    std::vector<std::string> arguments = c.options;
    arguments.push_back(c.file);
    // A quiet run first: it succeeds and says nothing, and its Model.msh is kept to compare with
    // the -v run's.
    const RunResult quiet = Mesh(dir, arguments);
    EXPECT_EQ(quiet.exit_status, 0);
    EXPECT_EQ(quiet.standard_error, "");
    const std::string model = dir.Read("Model.msh");
    arguments.insert(arguments.begin(), "-v");
    const RunResult run = Mesh(dir, arguments);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.standard_error,
              "sheetmesh: wrote Model.msh from " + std::string(c.file) + " (MSH 2.2 " +
                  (std::string(c.file).find("22a") != std::string::npos ? "ASCII" : "binary") +
                  "): 140 elements, 92 nodes\n"
                  "  region  triangles  quadrilaterals  area                     name\n"
                  "       1        140               0  " +
                  c.area +
                  "  \"ring\"\n"
                  "  dropped: 0 points and lines; 0 nodes of no triangle or quadrilateral\n" +
                  c.hole);
    // -v changes only the report, not Model.msh.
    EXPECT_EQ(dir.Read("Model.msh"), model);
    // Node 5 is where the edge of the hole is reported, so Model.msh must hold it there, scaled in
    // the third case.
    const std::string node5 = c.options.empty() ? "\r\n5,1,0,0\r\n" : "\r\n5,1000,0,0\r\n";
    EXPECT_NE(model.find(node5), std::string::npos);
  }
}

// The sample's triangle moved away from the square: the triangle, the larger,
// is the mesh; the square a part apart from it, named by its node 1.
TEST(SheetMesh, VerboseReportsAPartApartFromTheRest) {
  TempDir dir;
  // A seventh node at (2, 9), and the triangle moves to nodes 5, 6 and 7: (2, 0.5), (9, 9) and (2,
  // 9). Its side on x = 2 is 8.5 long and node 6 lies 7 from it, so its area is 8.5 × 7 / 2 =
  // 29.75. Node 6 is no longer dropped.
  std::string mesh = Replace(kAscii22, "$Nodes\n6\n", "$Nodes\n7\n");
  mesh = Replace(mesh, "6 9 9 0\n", "6 9 9 0\n7 2 9 0\n");
  mesh = Replace(mesh, "3 2 2 2 2 2 5 3\n", "3 2 2 2 2 5 6 7\n");
  dir.Write("mesh.msh", mesh);
  const RunResult run = Mesh(dir, {"-v", "mesh.msh"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error,
            "sheetmesh: wrote Model.msh from mesh.msh (MSH 2.2 ASCII): 2 elements, 7 nodes\n"
            "  region  triangles  quadrilaterals  area                     name\n"
            "       1          0               1  1                        \"iron\"\n"
            "       2          1               0  29.75                    \"air\"\n"
            "  dropped: 1 point or line; 0 nodes of no triangle or quadrilateral\n"
            "sheetmesh: warning: the mesh has a part apart from the rest: its outline passes "
            "through node 1 at (0, 0) mm; surfaces that do not share their curves? (sheetsolve "
            "refuses a mesh with a loop of boundary edges besides its outline)\n");
}

// A mesh without holes says nothing of them: every fixture that converts.
TEST(SheetMesh, VerboseReportsNoHoleWhereThereIsNone) {
  // Each fixture that converts, in one ASCII and one binary encoding.
  for (const char* fixture :
       {"c_core", "gaps", "no_groups", "recombined", "reversed", "two_regions"}) {
    for (const char* encoding : {"41a", "22b"}) {
      const std::string name = std::string(fixture) + "-" + encoding + ".msh";
      SCOPED_TRACE(name);
      TempDir dir;
      dir.Write(name, Fixture(name));
      const RunResult run = Mesh(dir, {"-v", name});
      EXPECT_EQ(run.exit_status, 0) << run.standard_error;
      EXPECT_EQ(run.standard_error.find("warning: the mesh has"), std::string::npos)
          << run.standard_error;
    }
  }
}

// ---- sheetprep reads what sheetmesh makes of real Gmsh output --------------

// The fixtures that sheetmesh converts (the others it refuses, see
// tests/gmsh/check_fixtures.py), with the highest region number of each.
const struct {
  // The fixture's base name, before the encoding suffix.
  const char* name;
  // The highest region number, so the analysis sheet has a row for each.
  int regions;
} kConvertedFixtures[] = {
    {"c_core", 4},     {"gaps", 2},     {"no_groups", 7},
    {"recombined", 2}, {"reversed", 2}, {"two_regions", 2},
};

// An analysis sheet of `regions` air regions, and the material sheet of air.
std::string AirAnalysisSheet(int regions) {
  // One region row per region number, each naming material 1, and a final 0.
  std::string text = "Gmsh fixture,,,\r\n2DIM,,,\r\n" + std::to_string(regions) + "\r\n";
  for (int r = 1; r <= regions; ++r) text += std::to_string(r) + ",AIR,1,1\r\n";
  return text + "0\r\n";
}
// The one material, air, linear.
const std::string kAirMaterialSheet = "1\r\n1,Air,2,linear,\r\n1,0,0\r\n2,1000000,1.2566\r\n";

// Counts LF characters, so each CR LF line counts once.
int CountLines(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines;
}

TEST(SheetMesh, SheetprepReadsEveryConvertedFixtureToTheEnd) {
  for (const auto& fixture : kConvertedFixtures) {
    for (const char* encoding : {"41a", "41b", "22a", "22b"}) {
      const std::string name = std::string(fixture.name) + "-" + encoding + ".msh";
      SCOPED_TRACE(name);
      TempDir dir;
      dir.Write(name, ReadFile(std::string(GMSH_FIXTURES_DIR) + "/" + name));
      dir.Write("Ana.csv", AirAnalysisSheet(fixture.regions));
      dir.Write("Prop.csv", kAirMaterialSheet);
      const RunResult mesh = Mesh(dir, {name});
      ASSERT_EQ(mesh.exit_status, 0) << mesh.standard_error;
      const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
      EXPECT_EQ(prep.exit_status, 0) << prep.standard_error;
      // Every node and element of Model.msh went through to the solver's files.
      const std::string counts = AfterHeader(dir.Read("Model.msh"));
      // stoi reads the element count up to the comma of the counts line; the node count follows
      // the comma.
      const int elements = std::stoi(counts);
      const int nodes = std::stoi(counts.substr(counts.find(',') + 1));
      // One line per node, plus one more.
      EXPECT_EQ(CountLines(dir.Read("t-node-data.txt")), nodes + 1);
      // At least two lines per element.
      EXPECT_GE(CountLines(dir.Read("t-felm-data.txt")), 2 * elements);
    }
  }
}

}  // namespace
}  // namespace sheet::testing
