// The whole chain on a closed form, at the programs' edge: a round wire of
// 100 A in a disk of air, meshed by Gmsh (triangles, and quadrilaterals),
// through sheetmesh, sheetprep and sheetsolve. Outside the wire
// B = mu0 I / (2 pi r) and A = mu0 I / (2 pi) ln(R / r); the errors are
// printed and bounded. Against the Windows programs the same chain runs
// under Wine, and its potentials must agree with the Linux build's (which
// factorises with another library) to 1e-9 of the largest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "formats/result_records.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

constexpr double kMu0 = 4e-7 * std::numbers::pi;
constexpr double kCurrent = 100.0;  // A
constexpr double kWire = 5e-3;      // m, as tests/getdp/wire.geo draws it in mm
constexpr double kDisk = 50e-3;

bool HaveGmsh() { return std::system("gmsh --version >/dev/null 2>&1") == 0; }

// Meshes the wire and writes the sheets; the solver files and the results
// follow from the programs.
void MakeWireModel(const TempDir& dir, bool quadrilaterals) {
  const std::string geo = std::string(GETDP_DIR) + "/wire.geo";
  const std::string command = "gmsh -2 -format msh22 -setnumber quads " +
                              std::string(quadrilaterals ? "1" : "0") + " " + geo + " -o " +
                              (dir / "wire.msh") + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  dir.Write("Ana.csv", Crlf("Round wire\n2DIM\n2\n1,COIL,1,1\n2,AIR,1,1\n1\n1,1,100\n"));
  dir.Write("Prop.csv", Crlf("1\n1,Air,2,linear,\n1,0,0\n2,1000000,1.2566370614359172\n"));
  ASSERT_EQ(RunIn(dir.path(), SHEETMESH_PATH, {"wire.msh"}).exit_status, 0);
  const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
  ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
}

std::vector<double> NodePotentials(const std::string& bytes) {
  std::vector<double> values;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0; at + kNodeResultSize <= bytes.size(); at += kNodeResultSize) {
    if (DecodeInt32(data + at) == kEndMarker) break;
    values.push_back(DecodeDouble(data + at + kNodeValueOffset));
  }
  return values;
}

struct NodePosition {
  double x = 0, y = 0;  // m
};

// From t-node-data.txt: "position 0 x y z" per node, then the closing record.
std::vector<NodePosition> NodePositions(const std::string& text) {
  std::vector<NodePosition> nodes;
  const char* at = text.c_str();
  int position = 0, zero = 0, read = 0;
  double x = 0, y = 0, z = 0;
  while (std::sscanf(at, "%d %d %lf %lf %lf%n", &position, &zero, &x, &y, &z, &read) == 5 &&
         position != 0) {
    nodes.push_back({x, y});
    at += read;
  }
  return nodes;
}

struct WireErrors {
  double b_rms = 0;  // area-weighted, relative, over the air
  double b_max = 0;  // largest relative error of an air element
  double a_max = 0;  // largest nodal error outside the wire, relative to A at the wire
};

WireErrors Errors(const TempDir& dir) {
  const std::string results = dir.Read("at-eresl-struct.tmp");
  const std::string centres = dir.Read("t-felm-cntr.tmp");
  const std::string volumes = dir.Read("t-felm-vole.tmp");
  const auto* r = reinterpret_cast<const unsigned char*>(results.data());
  const auto* c = reinterpret_cast<const unsigned char*>(centres.data());
  const auto* v = reinterpret_cast<const unsigned char*>(volumes.data());
  WireErrors errors;
  double weighted = 0, area = 0;
  for (std::size_t e = 0; (e + 1) * kElementCentreSize <= centres.size(); ++e) {
    const double x = DecodeDouble(c + e * kElementCentreSize + 4);
    const double y = DecodeDouble(c + e * kElementCentreSize + 12);
    const double radius = std::hypot(x, y);
    if (radius < kWire * 1.2) continue;  // elements of the wire and those that touch it
    const double bx = DecodeDouble(r + e * kElementResultSize + kElementVectorOffset);
    const double by = DecodeDouble(r + e * kElementResultSize + kElementVectorOffset + 8);
    const double exact = kMu0 * kCurrent / (2 * std::numbers::pi * radius);
    const double error = std::fabs(std::hypot(bx, by) - exact) / exact;
    const double element_area = DecodeDouble(v + e * kElementVolumeSize + 4);
    weighted += error * error * element_area;
    area += element_area;
    errors.b_max = std::max(errors.b_max, error);
  }
  errors.b_rms = std::sqrt(weighted / area);
  const std::vector<double> potentials = NodePotentials(dir.Read("at-nresl-struct.tmp"));
  const std::vector<NodePosition> nodes = NodePositions(dir.Read("t-node-data.txt"));
  const double at_wire = kMu0 * kCurrent / (2 * std::numbers::pi) * std::log(kDisk / kWire);
  for (std::size_t i = 0; i < nodes.size() && i < potentials.size(); ++i) {
    const double radius = std::hypot(nodes[i].x, nodes[i].y);
    if (radius < kWire * (1 - 1e-9)) continue;
    const double exact = kMu0 * kCurrent / (2 * std::numbers::pi) * std::log(kDisk / radius);
    errors.a_max = std::max(errors.a_max, std::fabs(potentials[i] - exact) / at_wire);
  }
  return errors;
}

class WireClosedForm : public ::testing::TestWithParam<bool> {};

TEST_P(WireClosedForm, FieldAndPotentialAsTheClosedForm) {
  if (!HaveGmsh()) GTEST_SKIP() << "gmsh is not installed";
  TempDir dir;
  MakeWireModel(dir, GetParam());
  const RunResult solve = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v"});
  ASSERT_EQ(solve.exit_status, 0) << solve.standard_error;
  const WireErrors errors = Errors(dir);
  std::printf("round wire, %s: |B| relative error rms %.3g, largest %.3g; A largest %.3g\n",
              GetParam() ? "quadrilaterals" : "triangles", errors.b_rms, errors.b_max,
              errors.a_max);
  EXPECT_LT(errors.b_rms,
            0.03);  // first-order elements: 0.020 on triangles, 0.004 on quadrilaterals
  EXPECT_LT(errors.b_max, 0.08);
  EXPECT_LT(errors.a_max, 0.01);

  if (!WindowsProgramsUnderTest()) return;
  // The Windows build against the Linux one, on the same solver files.
  TempDir native;
  for (const char* name :
       {"t-dimension-data.txt", "t-cntl-data.txt", "t-node-data.txt", "t-felm-data.txt",
        "bh-table-data.txt", "t-prop-data.txt", "t-fixc-data.txt"}) {
    native.Write(name, dir.Read(name));
  }
  RunConditions conditions;
  conditions.native = true;
  ASSERT_EQ(RunIn(native.path(), SHEETSOLVE_PATH, {}, conditions).exit_status, 0);
  const std::vector<double> windows = NodePotentials(dir.Read("at-nresl-struct.tmp"));
  const std::vector<double> linux = NodePotentials(native.Read("at-nresl-struct.tmp"));
  ASSERT_EQ(windows.size(), linux.size());
  double largest = 0, difference = 0;
  for (std::size_t i = 0; i < linux.size(); ++i) {
    largest = std::max(largest, std::fabs(linux[i]));
    difference = std::max(difference, std::fabs(windows[i] - linux[i]));
  }
  std::printf("Windows against Linux: largest difference %.3g of the largest potential\n",
              difference / largest);
  EXPECT_LE(difference, 1e-9 * largest);
}

INSTANTIATE_TEST_SUITE_P(Meshes, WireClosedForm, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Quadrilaterals" : "Triangles");
});

}  // namespace
}  // namespace sheet::testing
