// sheetmesh on a Gmsh mesh of a million nodes (tools/make_gmsh_mesh, a grid of
// 1000 x 1000 nodes, 997002 triangles and 499500 quadrilaterals) in each encoding: it
// holds less than 64 bytes per Gmsh node at its peak (the nodes and their tag
// map, never the elements), and sheetprep reads the Model.msh it makes to the
// end.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

constexpr long kColumns = 1000;
constexpr long kNodes = kColumns * kColumns;
constexpr long kMostBytesPerNode = 64;

TEST(LargeGmshMesh, ConvertsInLessThan64BytesPerNode) {
  for (const char* encoding : {"41a", "41b", "22a", "22b"}) {
    SCOPED_TRACE(encoding);
    TempDir dir;
    const RunResult made =
        RunIn(dir.path(), std::string(TOOLS_DIR) + "/make_gmsh_mesh",
              {std::to_string(kColumns), std::to_string(kColumns), encoding, "mesh.msh"});
    ASSERT_EQ(made.exit_status, 0) << made.standard_error;
    RunConditions conditions;
    conditions.measure_peak_memory = true;
    const RunResult run = RunIn(dir.path(), SHEETMESH_PATH, {"-v", "mesh.msh"}, conditions);
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_NE(run.standard_error.find(": 1496502 elements, 1000000 nodes\n"), std::string::npos)
        << run.standard_error;
    if (run.peak_memory_kib >= 0) {
      EXPECT_LT(run.peak_memory_kib * 1024, kMostBytesPerNode * kNodes)
          << "peak " << run.peak_memory_kib << " KiB";
    }

    dir.Write("Ana.csv", Crlf("Large Gmsh mesh\n2DIM\n4\n1,AIR,1,1\n2,AIR,1,1\n3,AIR,1,1\n"
                              "4,AIR,1,1\n0\n"));
    dir.Write("Prop.csv", Crlf("1\n1,Air,2,linear,\n1,0,0\n2,1000000,1.2566\n"));
    const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
    EXPECT_EQ(prep.exit_status, 0) << prep.standard_error;
  }
}

}  // namespace
}  // namespace sheet::testing
