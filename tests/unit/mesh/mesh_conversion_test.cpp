// The conversion of real Gmsh output (tests/fixtures/gmsh) from memory, with
// the bytes handed over in pieces of every size: tokens, lines and binary
// items then lie across the ends of reads, and the second pass starts inside
// a piece. Model.msh, and the reason of a refusal, must be the same whatever
// the size of the pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "common/output_file.h"
#include "mesh/mesh_conversion.h"
#include "tests/support/test_dir.h"

namespace sheet {
namespace {

// Model.msh, or "failed: REASON".
std::string Convert(const std::string& bytes, std::size_t largest_read) {
  GmshConversion conversion(GmshSource{"mesh.msh", bytes, largest_read}, 1.0);
  std::string model;
  try {
    conversion.Check();
    OutputFile out(&model, "Model.msh");
    const std::string header[3] = {"a", "b", "c"};
    conversion.Write(out, header);
    out.Close();
  } catch (const RunFailure& failure) {
    return std::string("failed: ") + failure.what();
  }
  return model;
}

TEST(MeshConversion, GivesTheSameResultInPiecesOfEverySize) {
  const std::vector<std::size_t> sizes = {1, 2, 3, 5, 8, 13, 64, 1000};
  for (const char* name : {"two_regions", "recombined", "gaps", "second_order", "two_groups"}) {
    for (const char* encoding : {"41a", "41b", "22a", "22b"}) {
      const std::string file = std::string(name) + "-" + encoding + ".msh";
      SCOPED_TRACE(file);
      const std::string bytes = testing::ReadFile(std::string(GMSH_FIXTURES_DIR) + "/" + file);
      const std::string whole = Convert(bytes, InputSource::kUnknownSize);
      ASSERT_FALSE(whole.empty());
      for (const std::size_t size : sizes) {
        EXPECT_EQ(Convert(bytes, size), whole) << "pieces of " << size;
      }
    }
  }
}

// Sections that are skipped, before the nodes and after the elements, with
// their names cut across the ends of reads.
TEST(MeshConversion, SkipsSectionsInPiecesOfEverySize) {
  for (const char* encoding : {"41a", "22b"}) {
    const std::string file = std::string("two_regions-") + encoding + ".msh";
    SCOPED_TRACE(file);
    std::string bytes = testing::ReadFile(std::string(GMSH_FIXTURES_DIR) + "/" + file);
    const std::size_t nodes = bytes.find("$Nodes\n");
    ASSERT_NE(nodes, std::string::npos);
    bytes.insert(nodes, "$Comments\r\nnot the end: $EndComment\n$EndComments\n");
    bytes += "$NodeData\n1\n\"a\"\n$EndNodeData\n";
    const std::string whole = Convert(bytes, InputSource::kUnknownSize);
    ASSERT_EQ(whole.rfind("failed", 0), std::string::npos) << whole;
    for (std::size_t size = 1; size <= 24; ++size) {
      EXPECT_EQ(Convert(bytes, size), whole) << "pieces of " << size;
    }
  }
}

}  // namespace
}  // namespace sheet
