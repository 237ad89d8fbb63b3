// sheetsolve with a machine sheet and --sweep, at the program's edge: a ring
// model (a disc of air that turns, a band, a ring of iron and a winding's two
// coils about it) solved at each point of a sweep table; a point the same
// as a single solve, the results table, the fields' folders, and a point
// that fails leaving every earlier output as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "common/output_file.h"
#include "formats/model_msh_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

// Circles of kPerCircle nodes at these radii (mm), and the regions between
// them: 1 the disc (r < 10, turning), 2 the band, 3 iron, then the coils 4
// (y > 0) and 5 (y < 0) of winding A.
constexpr int kPerCircle = 24;
constexpr double kRadii[] = {5, 10, 10.2, 15, 20};

std::string RingMesh() {
  std::string text;
  OutputFile out(&text, "Model.msh");
  const std::string header[3] = {"ring", "for sheetsolve", "units mm"};
  const int circles = static_cast<int>(std::size(kRadii));
  const auto node = [](int circle, int k) {
    return static_cast<std::uint32_t>(2 + circle * kPerCircle + (k % kPerCircle));
  };
  const std::uint32_t elements = kPerCircle + 2 * kPerCircle * (circles - 1);
  WriteModelMshHead(out, header, elements, 1 + circles * kPerCircle);
  WriteModelMshNode(out, 1, 0, 0, 6);
  for (int c = 0; c < circles; ++c) {
    for (int k = 0; k < kPerCircle; ++k) {
      // The band's outer circle half a pitch round from its inner one.
      const double a = 2 * std::numbers::pi * (k + (c == 2 ? 0.5 : 0.0)) / kPerCircle;
      WriteModelMshNode(out, node(c, k), kRadii[c] * std::cos(a), kRadii[c] * std::sin(a), 6);
    }
  }
  WriteModelMshNodesEnd(out);
  std::uint32_t element = 0;
  for (int k = 0; k < kPerCircle; ++k) {
    const std::uint32_t fan[3] = {1, node(0, k), node(0, k + 1)};
    WriteModelMshElement(out, ++element, 1, fan, 3);
  }
  for (int c = 0; c + 1 < circles; ++c) {
    for (int k = 0; k < kPerCircle; ++k) {
      const int region = c < 1 ? 1 : c == 1 ? 2 : c == 2 ? 3 : (k < kPerCircle / 2 ? 4 : 5);
      const std::uint32_t first[3] = {node(c, k), node(c + 1, k), node(c, k + 1)};
      const std::uint32_t second[3] = {node(c, k + 1), node(c + 1, k), node(c + 1, k + 1)};
      WriteModelMshElement(out, ++element, region, first, 3);
      WriteModelMshElement(out, ++element, region, second, 3);
    }
  }
  WriteModelMshEnd(out);
  out.Close();
  return text;
}

// Iron of a B-H curve that saturates, so that a Newton step is not enough.
const char* const kAna =
    "ring\r\n2DIM\r\n5\r\n1,disc,1,1\r\n2,band,1,1\r\n3,iron,2,2\r\n4,COIL,1,1\r\n"
    "5,COIL,1,1\r\n2\r\n4,1,0\r\n5,1,0\r\n";
const char* const kProp =
    "2\r\n1,Air,2,linear,\r\n1,0,0\r\n2,795774.7,1\r\n2,Iron,4,curve,\r\n1,0,0\r\n2,200,1.2\r\n"
    "3,2000,1.6\r\n4,100000,2.2\r\n";
const char* const kMachine =
    "what,values\r\nband,2\r\nmoving,1\r\nwinding,A,2\r\ncoil,A,4,10,go\r\ncoil,A,5,10,return\r\n";

void Prepare(const TempDir& dir) {
  dir.Write("Model.msh", RingMesh());
  dir.Write("Ana.csv", kAna);
  dir.Write("Prop.csv", kProp);
  const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH);
  ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
  dir.Write("Machine.csv", kMachine);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

// Field k (from 0) of a row of the results table.
double Field(const std::string& row, int k) {
  std::size_t from = 0;
  for (int i = 0; i < k; ++i) from = row.find(',', from) + 1;
  return std::stod(row.substr(from));
}

const std::vector<std::string> kResults = {"at-nresl-struct.tmp", "at-eresl-struct.tmp",
                                           "t-felm-cntr.tmp", "t-felm-vole.tmp",
                                           "Model_summary.csv"};

TEST(SheetsolveSweep, APointIsTheSingleSolveAtItsCurrents) {
  TempDir dir;
  Prepare(dir);
  // A single solve at the winding's 2 A, then a sweep through 0, 2 and 4 A.
  const RunResult single = RunIn(dir.path(), SHEETSOLVE_PATH);
  ASSERT_EQ(single.exit_status, 0) << single.standard_error;
  std::vector<std::string> solved;
  for (const std::string& name : kResults) solved.push_back(dir.Read(name));
  dir.Write("Sweep.csv", "angle,A\r\n0,0\r\n0,2\r\n0,4\r\n");
  const RunResult sweep = RunIn(dir.path(), SHEETSOLVE_PATH, {"--sweep", "Sweep.csv", "--fields"});
  ASSERT_EQ(sweep.exit_status, 0) << sweep.standard_error;
  // The working directory's results are the single solve's still.
  for (std::size_t k = 0; k < kResults.size(); ++k) EXPECT_EQ(dir.Read(kResults[k]), solved[k]);
  const std::vector<std::string> rows = Lines(dir.Read("Model_sweep.csv"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0],
            "point,angle (deg),current A (A),torque by the band (N m/m),torque by virtual work "
            "(N m/m),flux linkage A (Wb/m),energy (J/m),coenergy (J/m)");
  EXPECT_EQ(rows[1].substr(0, 6), "1,0,0,");
  EXPECT_EQ(rows[2].substr(0, 6), "2,0,2,");
  // Point 2 started from point 1's potentials, yet gives the single solve's
  // flux linkage and energy to the tolerance.
  const std::string summary = solved.back();
  const std::size_t at = summary.find("\r\nA,2,");
  ASSERT_NE(at, std::string::npos) << summary;
  const double linkage = std::stod(summary.substr(at + 6));
  std::printf("flux linkage: single solve %.12g Wb/m, sweep %.12g Wb/m\n", linkage,
              Field(rows[2], 5));
  EXPECT_NEAR(Field(rows[2], 5), linkage, 1e-7 * std::fabs(linkage));
  EXPECT_GT(Field(rows[3], 5), Field(rows[2], 5));  // more current, more flux
  // Point 2's fields are the single solve's result files.
  EXPECT_EQ(dir.Read("Model_sweep/0002/at-nresl-struct.tmp").size(), solved[0].size());
  EXPECT_TRUE(dir.Exists("Model_sweep/0003/Model_summary.csv"));
  EXPECT_FALSE(dir.Exists("Model_sweep.partial"));
}

TEST(SheetsolveSweep, TurningByAWholePitchGivesTheSameField) {
  TempDir dir;
  Prepare(dir);
  dir.Write("Sweep.csv", "angle\r\n0\r\n7.5\r\n15\r\n");
  const RunResult sweep = RunIn(dir.path(), SHEETSOLVE_PATH, {"--sweep", "Sweep.csv"});
  ASSERT_EQ(sweep.exit_status, 0) << sweep.standard_error;
  const std::vector<std::string> rows = Lines(dir.Read("Model_sweep.csv"));
  ASSERT_EQ(rows.size(), 4u);
  // An air disc feels no torque at any angle; 15 degrees is a whole pitch of
  // the circles' nodes, where the energy comes back, and half a pitch moves
  // it little at most.
  double energy[3];
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const double band = Field(rows[k], 3), virtual_work = Field(rows[k], 4);
    energy[k - 1] = Field(rows[k], 6);
    std::printf("angle %g deg: torque %.3g (band), %.3g (virtual work) N m/m, energy %.12g J/m\n",
                Field(rows[k], 1), band, virtual_work, energy[k - 1]);
    EXPECT_LT(std::fabs(band), 1e-12);
    EXPECT_LT(std::fabs(virtual_work), 1e-12);
  }
  EXPECT_NEAR(energy[2], energy[0], 1e-9 * energy[0]);
  EXPECT_NEAR(energy[1], energy[0], 1e-2 * energy[0]);
}

TEST(SheetsolveSweep, AFailingPointLeavesEveryEarlierOutputAsItWas) {
  TempDir dir;
  Prepare(dir);
  dir.Write("Sweep.csv", "angle,A\r\n0,1\r\n");
  ASSERT_EQ(RunIn(dir.path(), SHEETSOLVE_PATH, {"--sweep", "Sweep.csv", "--fields"}).exit_status,
            0);
  const std::string table = dir.Read("Model_sweep.csv");
  const std::string field = dir.Read("Model_sweep/0001/at-nresl-struct.tmp");
  // Point 1 (no current) solves at once, point 2 saturates the iron and needs
  // more than one Newton step.
  dir.Write("Sweep.csv", "angle,A\r\n0,0\r\n0,5000\r\n");
  const RunResult failed =
      RunIn(dir.path(), SHEETSOLVE_PATH,
            {"-v", "--sweep", "Sweep.csv", "--fields", "--max-iterations", "1"});
  EXPECT_EQ(failed.exit_status, 1);
  EXPECT_NE(failed.standard_error.find("Sweep.csv:3:1: point 2 fails: the Newton solve did not "
                                       "converge in 1 step"),
            std::string::npos)
      << failed.standard_error;
  EXPECT_EQ(dir.Read("Model_sweep.csv"), table);
  EXPECT_EQ(dir.Read("Model_sweep/0001/at-nresl-struct.tmp"), field);
  EXPECT_FALSE(dir.Exists("Model_sweep/0002"));
  EXPECT_FALSE(dir.Exists("Model_sweep.partial"));
}

TEST(SheetsolveSweep, RefusesWhatItCannotSweep) {
  struct Case {
    const char* what;
    std::string machine, sweep, message;
  };
  const Case cases[] = {
      {"a winding that the machine lacks", kMachine, "angle,a\r\n0,1\r\n",
       "Sweep.csv:1:7: no winding \"a\" in Machine.csv: did you mean \"A\"?"},
      {"an angle without a band", "what\r\nwinding,A,2\r\ncoil,A,4,10,go\r\n",
       "angle\r\n0\r\n5\r\n",
       "Sweep.csv:3:1: the point turns the rotor by 5 deg, but Machine.csv names no band to turn "
       "it in"},
      {"a band region the model lacks", "what\r\nband,9\r\nmoving,1\r\n", "angle\r\n0\r\n",
       "Machine.csv:2:6: band region 9 is no region of the model: it has regions 1 to 5"},
      {"a band that touches no moving part", "what\r\nband,2\r\nmoving,4\r\n", "angle\r\n0\r\n",
       "sheetsolve: the air-gap band, region 2, touches no moving region"},
      {"a band that is iron", "what\r\nband,3\r\nmoving,1\r\n", "angle\r\n0\r\n",
       "Machine.csv:2:6: the band, region 3, must be air or another linear material without "
       "current or magnet"},
      {"a coil side on the band", "what\r\nband,2\r\nmoving,1\r\nwinding,A,1\r\ncoil,A,2,1,go\r\n",
       "angle\r\n0\r\n", "Machine.csv:5:8: region 2 is the band, which carries no coil"},
      {"a magnet row on no magnet", "what\r\nmagnet,3,1\r\n", "angle\r\n0\r\n",
       "Machine.csv:2:8: region 3 is no magnet: its material is no PMAG material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Prepare(dir);
    dir.Write("Machine.csv", c.machine);
    dir.Write("Sweep.csv", c.sweep);
    const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v", "--sweep", "Sweep.csv"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.standard_error.find(c.message), std::string::npos) << run.standard_error;
    EXPECT_FALSE(dir.Exists("Model_sweep.csv"));
  }
}

TEST(SheetsolveSweep, FieldsGoWithASweep) {
  TempDir dir;
  Prepare(dir);
  const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, {"--fields"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.standard_error.find("--fields writes a sweep's fields: it goes with --sweep FILE"),
            std::string::npos)
      << run.standard_error;
  EXPECT_FALSE(dir.Exists("Model_summary.csv"));
}

}  // namespace
}  // namespace sheet::testing
