// sheetpost run in a fresh directory: the title of Ana.csv, the counts of
// Model.msh and the four result files in, Model_post.pst out, compared byte
// for byte. The result files are built here byte by byte, little-endian.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/support/program_files.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

// ---- the solver's records -------------------------------------------------

std::string Int32(std::int32_t value) {
  // Casting to unsigned first makes the shifts well defined for negative numbers. Byte b takes
  // bits 8b to 8b+7, so the least significant byte comes first: -3 becomes 0xFFFFFFFD and is
  // written as FD FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  std::string bytes;
  for (int b = 0; b < 4; ++b) bytes += static_cast<char>(bits >> (8 * b) & 0xFF);
  return bytes;
}

std::string Real(double value) {
  // std::bit_cast takes the double's 64 bits unchanged, and they are written low byte first, as in
  // Int32. With IEEE 754 binary64, 1.0 is 0x3FF0000000000000, which gives six 00 bytes, then F0,
  // then 3F.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::string bytes;
  for (int b = 0; b < 8; ++b) bytes += static_cast<char>(bits >> (8 * b) & 0xFF);
  return bytes;
}

// 16 bytes: number, 4 bytes fill, value.
std::string NodeRecord(std::int32_t number, double value = 0.0, char fill = '\0') {
  // 4 + 4 + 8 = 16 bytes. The fill argument lets a test put junk in the gap, which the program
  // must never read.
  return Int32(number) + std::string(4, fill) + Real(value);
}

// 112 bytes: number, 12 unused, x, y, z at 16, 24, 32, 72 unused.
std::string ElementRecord(std::int32_t number, double x = 0.0, double y = 0.0, double z = 0.0,
                          char fill = '\0') {
  // 4 + 12 + 3 * 8 + 72 = 112 bytes, so x starts at offset 16. The vector is the only part of the
  // record the program uses.
  return Int32(number) + std::string(12, fill) + Real(x) + Real(y) + Real(z) +
         std::string(72, fill);
}

// 28 bytes, packed.
std::string CentreRecord(std::int32_t number, double a, double b, double c) {
  // 4 + 3 * 8 = 28 bytes, with no gap between the number and the coordinates.
  return Int32(number) + Real(a) + Real(b) + Real(c);
}

// 12 bytes, packed.
std::string VolumeRecord(std::int32_t number, double volume) {
  // 4 + 8 = 12 bytes. Like the centre records, volume records have no end marker of their own.
  return Int32(number) + Real(volume);
}

// ---- the expected post file -----------------------------------------------

std::string Number5(long long number) {
  // The number is right-aligned in five columns and never cut: 1 gives "    1", -1 gives "   -1",
  // and 2147483647 keeps all ten digits.
  std::string text = std::to_string(number);
  return std::string(text.size() < 5 ? 5 - text.size() : 0, ' ') + text;
}

// The default title is the first line of SetUp's Ana.csv with its carriage return dropped.
std::string Head(const std::string& title = "Model A,,,\n") { return "TITL\n" + title + "GVAL\n"; }
std::string NodeText(long long number, const std::string& value) {
  // The value line opens with a blank. A positive value brings its own leading blank, so "
  // 1.00000E-003" is written with two blanks in front.
  return Number5(number) + "\n " + value + "\n";
}
std::string ElementText(long long number, const std::string& values) {
  return Number5(number) + "\n " + values + "\n";
}
// The node section ends with a -1 line and a zero line, and then the EVAL header opens the element
// section.
const std::string kNodeEnd = "   -1\n           0\nEVAL\n";
// The element section ends with a -1 line and nine zero fields.
const std::string kElementEnd = "   -1\n  0,  0,  0,  0,  0,  0,  0,  0,  0\n";

// The element of the sample: vector (0.6, 0.8, 0.0), centre (0.01, 0.02, 0.0),
// volume 5e-5.
std::string SampleElement(std::int32_t number) { return ElementRecord(number, 0.6, 0.8, 0.0); }
std::string SampleCentre(std::int32_t number) { return CentreRecord(number, 0.01, 0.02, 0.0); }
std::string SampleVolume(std::int32_t number) { return VolumeRecord(number, 5e-5); }
// The nine fields are the vector x, y and z, its magnitude sqrt(0.36 + 0.64) = 1, the three centre
// coordinates, the volume, and a final zero. Each field has a blank or a minus sign in front. The
// separator is ", " except before the ninth field, where it is ",".
const std::string kSampleValues =
    " 6.00000E-001,  8.00000E-001,  0.00000E+000,  1.00000E+000,  1.00000E-002,  2.00000E-002,  "
    "0.00000E+000,  5.00000E-005, 0.00000E+000";

// Elements 1..count of the sample, their centres and volumes, and the post
// records they give.
struct SampleElements {
  // results, centres and volumes hold record bytes; post holds the text those records are expected
  // to produce.
  std::string results, centres, volumes, post;
};
// With count 0 the loop never runs and every field stays empty.
SampleElements SampleElementsUpTo(int count) {
  SampleElements e;
  for (int k = 1; k <= count; ++k) {
    e.results += SampleElement(k);
    e.centres += SampleCentre(k);
    e.volumes += SampleVolume(k);
    // Element numbers run 1..count, so every number stays within the bound for an element count of
    // count.
    e.post += ElementText(k, kSampleValues);
  }
  return e;
}

// These short aliases keep the long file-name constants out of the test tables.
const char* const kNodeFile = kNodeResultFileName;
const char* const kElementFile = kElementResultFileName;
const char* const kCentreFile = kElementCentreFileName;
const char* const kVolumeFile = kElementVolumeFileName;

// Each test gets a fresh directory that already holds the complete one-element, two-node sample.
class Post : public ::testing::Test {
 protected:
  // The sample: title "Model A,,,", one element, two nodes.
  void SetUp() override {
    // Only the first line, the title, shows up in the post file: the title cases rewrite Ana.csv
    // and nothing else changes in the output.
    dir.Write("Ana.csv", "Model A,,,\r\n2DIM\r\n1\r\n1,,1,2,\r\n0\r\n");
    // The counts line holds the element count and then the node count, as
    // ReadsManyRecordsAcrossBlocks shows. Here that is 1 element and 2 nodes.
    Counts("1,2");
    // The node file ends with a record numbered 0, which is the end marker. Its value is never
    // used.
    dir.Write(kNodeFile, NodeRecord(1, 1.0e-3) + NodeRecord(2, -2.5e-4) + NodeRecord(0));
    // The element file also ends with a number-0 record. The centre and volume files below hold
    // one record per element result and no marker.
    dir.Write(kElementFile, SampleElement(1) + ElementRecord(0));
    dir.Write(kCentreFile, SampleCentre(1));
    dir.Write(kVolumeFile, SampleVolume(1));
  }

  // Model.msh with the given counts line; the blocks after it are never read.
  void Counts(const std::string& counts_line) {
    dir.Write("Model.msh",
              "MESH\r\nfrom the mesher\r\n\r\n" + counts_line + "\r\n\r\n1,0.0,0.0,0\r\n");
  }

  // By default the element file gets an end marker, while the centre and volume files get none.
  void WriteElements(const SampleElements& e, const std::string& end = ElementRecord(0)) {
    dir.Write(kElementFile, e.results + end);
    dir.Write(kCentreFile, e.centres);
    dir.Write(kVolumeFile, e.volumes);
  }

  RunResult Run(const std::vector<std::string>& arguments = {}) {
    // With no arguments the program runs in quiet mode.
    return RunIn(dir.path(), SHEETPOST_PATH, arguments);
  }

  // Runs and expects the exit status and the whole post file.
  void ExpectRun(int exit_status, const std::string& post) {
    // A quiet run prints nothing, whether it exits 0 or 1.
    const RunResult result = Run();
    EXPECT_EQ(result.exit_status, exit_status);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(result.standard_error, "");
    // The whole post file is compared, so a failing run is also checked for exactly what it wrote
    // before it stopped.
    EXPECT_EQ(dir.Read(kPostFile), Crlf(post));
  }

  // A negative value takes the minus sign in the place where a positive value has its blank.
  const std::string kSampleNodes = NodeText(1, " 1.00000E-003") + NodeText(2, "-2.50000E-004");

  TempDir dir;
};

// The sample written out in full, so the shared helpers can be checked against a literal.
TEST_F(Post, WritesTheSamplePostFile) {
  ExpectRun(0,
            "TITL\n"
            "Model A,,,\n"
            "GVAL\n"
            "    1\n"
            "  1.00000E-003\n"
            "    2\n"
            " -2.50000E-004\n"
            "   -1\n"
            "           0\n"
            "EVAL\n"
            "    1\n"
            "  6.00000E-001,  8.00000E-001,  0.00000E+000,  1.00000E+000,  1.00000E-002,  "
            "2.00000E-002,  0.00000E+000,  5.00000E-005, 0.00000E+000\n"
            "   -1\n"
            "  0,  0,  0,  0,  0,  0,  0,  0,  0\n");
  // The run adds only kPostFile to the directory and leaves all six input files in place.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh", kPostFile, kElementFile,
                                                  kNodeFile, kCentreFile, kVolumeFile}));
}

// Values are written with six significant digits and only the magnitude is computed. 1.140625 lies
// exactly halfway and is written 1.14063, -0.0 keeps its sign, sqrt(9 + 16 + 144) = 13, and the
// smallest subnormal shows as 4.94066E-324 with a three-digit exponent.
TEST_F(Post, WritesEveryRealAsReadAndOnlyComputesTheMagnitude) {
  dir.Write(kNodeFile, NodeRecord(1, 1.140625) + NodeRecord(2, -0.0) + NodeRecord(0));
  dir.Write(kElementFile, ElementRecord(1, 3.0, -4.0, 12.0) + ElementRecord(0));
  dir.Write(kCentreFile, CentreRecord(1, -1.5e-300, 2.5e300, 123456789.0));
  // Nothing in the expected values depends on the volume file's own bytes, because the test
  // compares the exact text written for 4.9e-324.
  dir.Write(kVolumeFile, VolumeRecord(1, 4.9e-324));
  ExpectRun(0, Head() + NodeText(1, " 1.14063E+000") + NodeText(2, "-0.00000E+000") + kNodeEnd +
                   ElementText(1,
                               " 3.00000E+000, -4.00000E+000,  1.20000E+001,  1.30000E+001, "
                               "-1.50000E-300,  2.50000E+300,  1.23457E+008,  4.94066E-324, "
                               "0.00000E+000") +
                   kElementEnd);
}

// Infinity and NaN are written as INF and NAN, with the same blank-or-sign rule as numbers. The
// magnitude of (-inf, 0, 0) is INF.
TEST_F(Post, WritesNonFiniteRealsAsTheCConversionDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The node count of 4 lets all four node results in.
  Counts("1,4");
  dir.Write(kNodeFile, NodeRecord(1, inf) + NodeRecord(2, -inf) + NodeRecord(3, nan) +
                           NodeRecord(4, -nan) + NodeRecord(0));
  dir.Write(kElementFile, ElementRecord(1, -inf, 0.0, 0.0) + ElementRecord(0));
  // The volume file is not rewritten, so SetUp's 5e-5 still supplies the eighth field.
  dir.Write(kCentreFile, CentreRecord(1, nan, 0.0, 0.0));
  ExpectRun(0, Head() + NodeText(1, " INF") + NodeText(2, "-INF") + NodeText(3, " NAN") +
                   NodeText(4, "-NAN") + kNodeEnd +
                   ElementText(1,
                               "-INF,  0.00000E+000,  0.00000E+000,  INF,  NAN,  0.00000E+000,  "
                               "0.00000E+000,  5.00000E-005, 0.00000E+000") +
                   kElementEnd);
}

// ---- the title --------------------------------------------------------------

struct TitleCase {
  const char* name;
  std::string ana;    // the bytes of Ana.csv
  // Between TITL and GVAL: the title text and, when it was read, the line feed.
  std::string title;  // what stands between "TITL\n" and "GVAL"
};

// gtest then prints the case name instead of a dump of the title bytes.
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class PostTitle : public Post, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(PostTitle, StandsAsRead) {
  // Only Ana.csv differs from the sample, so any change in the output comes from the title.
  dir.Write("Ana.csv", GetParam().ana);
  ExpectRun(0, "TITL\n" + GetParam().title + "GVAL\n" + kSampleNodes + kNodeEnd +
                   ElementText(1, kSampleValues) + kElementEnd);
}

// At 98 characters the line end still fits in the read, and the carriage return before it is
// dropped.
const std::string k98(98, 't');
const std::string k99 = std::string(98, 't') + 'u';

// A lone carriage return stays in the text. A line without a line end is written without one, so
// GVAL follows on the same line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostTitle,
    ::testing::Values(TitleCase{"NinetyEightCharacters", k98 + "\r\n2DIM\r\n", k98 + "\n"},
                      // 99 characters fill the line read: the line end stays unread.
                      TitleCase{"NinetyNineCharacters", k99 + "\r\n2DIM\r\n", k99},
                      TitleCase{"LongerLineIsCut", k99 + "vwxyz\r\n", k99},
                      TitleCase{"NoLineEnd", "Model B", "Model B"},
                      TitleCase{"LineFeedAlone", "Model C\n2DIM\n", "Model C\n"},
                      TitleCase{"LoneCarriageReturnIsText", "A\rB\r\n", "A\rB\n"},
                      TitleCase{"EmptyFirstLine", "\r\nModel D\r\n", "\n"},
                      // "%s" stops at a zero byte.
                      TitleCase{"ZeroByteEndsTheText", std::string("Mod\0el E\r\n", 10), "Mod"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- failures before the post file is opened -------------------------------

struct EarlyFailureCase {
  const char* name;
  // A null bytes field means the file is removed instead of rewritten.
  const char* file;  // the file to replace, or to remove when bytes is null
  const char* bytes;
  const char* message;  // what -v says
};

void PrintTo(const EarlyFailureCase& c, std::ostream* out) { *out << c.name; }

class PostEarlyFailure : public Post, public ::testing::WithParamInterface<EarlyFailureCase> {};

// Each case runs twice, quietly and then with -v. Both runs must exit 1 and leave the earlier post
// file exactly as it was, so every one of these failures comes before the post file is opened.
TEST_P(PostEarlyFailure, LeavesAnEarlierPostFileUntouched) {
  const EarlyFailureCase& c = GetParam();
  if (c.bytes == nullptr) {
    std::remove((dir / c.file).c_str());
  } else {
    dir.Write(c.file, c.bytes);
  }
  // This file is written after the case's own file, so it is in place for both runs.
  dir.Write(kPostFile, "an earlier post file\r\n");
  const RunResult quiet = Run();
  EXPECT_EQ(quiet.exit_status, 1);
  EXPECT_EQ(quiet.standard_error, "");
  const RunResult verbose = Run({"-v"});
  EXPECT_EQ(verbose.exit_status, 1);
  // The -v message names the file and, where it has them, the line and column.
  EXPECT_EQ(verbose.standard_error, std::string("sheetpost: ") + c.message + "\n");
  EXPECT_EQ(dir.Read(kPostFile), "an earlier post file\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostEarlyFailure,
    ::testing::Values(
        EarlyFailureCase{"NoAnalysisSheet", "Ana.csv", nullptr,
                         "Ana.csv: cannot open for reading: no such file or directory"},
        EarlyFailureCase{"EmptyAnalysisSheet", "Ana.csv", "",
                         "Ana.csv:1:1: expected the title line, found end of file"},
        EarlyFailureCase{"NoMesh", "Model.msh", nullptr,
                         "Model.msh: cannot open for reading: no such file or directory"},
        EarlyFailureCase{"MeshEndsInItsHeader", "Model.msh", "MESH\r\nfrom the mesher\r\n",
                         "Model.msh:3:1: expected header line 3, found end of file"},
        EarlyFailureCase{"BlankBeforeTheSeparator", "Model.msh", "a\r\nb\r\nc\r\n12 ,30\r\n",
                         "Model.msh:4:4: expected the node count, found \",30\""},
        EarlyFailureCase{"NoNodeCount", "Model.msh", "a\r\nb\r\nc\r\n12,",
                         "Model.msh:4:4: expected the node count, found end of file"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no earlier post file, an empty Ana.csv leaves none behind.
TEST_F(Post, EmptyAnalysisSheetCreatesNoPostFile) {
  dir.Write("Ana.csv", "");
  EXPECT_EQ(Run().exit_status, 1);
  EXPECT_FALSE(dir.Exists(kPostFile));
}

// From the post file's opening on, an earlier post file is replaced by the
// records written before the failure.
TEST_F(Post, FailureAfterTheOpenReplacesAnEarlierPostFile) {
  // Removing the node file lets the run open the post file and then fail, so the earlier content
  // is replaced by the head alone.
  dir.Write(kPostFile, "an earlier post file\r\n");
  std::remove((dir / kNodeFile).c_str());
  ExpectRun(1, Head());
}

TEST_F(Post, MissingElementFileFailsAfterTheNodeSection) {
  // The element section needs all three of these files: whichever one is missing, the node section
  // is complete but no element record is written.
  for (const char* missing : {kElementFile, kCentreFile, kVolumeFile}) {
    // SetUp is called again because each removal stays in the same directory. Calling it restores
    // the file removed in the previous round.
    SetUp();
    std::remove((dir / missing).c_str());
    SCOPED_TRACE(missing);
    ExpectRun(1, Head() + kSampleNodes + kNodeEnd);
    // This is a second run with -v, made after ExpectRun's quiet run.
    EXPECT_EQ(Run({"-v"}).standard_error,
              std::string("sheetpost: ") + missing +
                  ": cannot open for reading: no such file or directory\n");
  }
}

// ---- bounds -----------------------------------------------------------------

TEST_F(Post, NumbersUpToTheCountPlusOneAreAccepted) {
  // Counts 2,3 give 3 nodes with bound 4 and 2 elements with bound 3. Only the upper bound is
  // checked: 4, -3 and INT32_MIN are all accepted as node numbers.
  Counts("2,3");
  dir.Write(kNodeFile, NodeRecord(4, 1.0) + NodeRecord(-3, 2.0) +
                           NodeRecord(std::numeric_limits<std::int32_t>::min(), 3.0) +
                           NodeRecord(0));
  // Centre and volume numbers are checked against the bound, never matched
  // with the element number.
  dir.Write(kElementFile, SampleElement(3) + SampleElement(-7) + ElementRecord(0));
  // Centre -1 and volume -5 pair with their elements by position alone. Each passes because it is
  // at most the bound and is not 0.
  dir.Write(kCentreFile, SampleCentre(3) + SampleCentre(-1));
  dir.Write(kVolumeFile, SampleVolume(-5) + SampleVolume(3));
  ExpectRun(0, Head() + NodeText(4, " 1.00000E+000") + NodeText(-3, " 2.00000E+000") +
                   NodeText(std::numeric_limits<std::int32_t>::min(), " 3.00000E+000") + kNodeEnd +
                   ElementText(3, kSampleValues) + ElementText(-7, kSampleValues) + kElementEnd);
}

// For a count of 2147483647 the bound, count + 1, does not fit an int32. Number 2147483647 is
// still accepted, so working out the bound does not wrap around.
TEST_F(Post, CountOfTheLargestIntegerHasItsBound) {
  Counts("2147483647,2147483647");
  dir.Write(kNodeFile, NodeRecord(2147483647, 1.0) + NodeRecord(0));
  dir.Write(kElementFile, SampleElement(2147483647) + ElementRecord(0));
  dir.Write(kCentreFile, SampleCentre(2147483647));
  dir.Write(kVolumeFile, SampleVolume(2147483647));
  ExpectRun(0, Head() + NodeText(2147483647, " 1.00000E+000") + kNodeEnd +
                   ElementText(2147483647, kSampleValues) + kElementEnd);
}

struct BoundCase {
  const char* name;
  std::string nodes, elements, centres, volumes;
  std::string post;     // the post file after the failure
  std::string message;  // what -v says
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }

class PostBound : public Post, public ::testing::WithParamInterface<BoundCase> {};

// Counts 1,2: NodeBound 3 and ElementBound 2.
TEST_P(PostBound, NumberAboveTheBoundFails) {
  // The four files come from the case. Every count comes from SetUp's Model.msh.
  const BoundCase& c = GetParam();
  dir.Write(kNodeFile, c.nodes);
  dir.Write(kElementFile, c.elements);
  dir.Write(kCentreFile, c.centres);
  dir.Write(kVolumeFile, c.volumes);
  ExpectRun(1, c.post);
  // The -v message always gives the file and the record number within it.
  EXPECT_EQ(Run({"-v"}).standard_error, "sheetpost: " + c.message + "\n");
}

// The sample's two nodes, for cases that fail later in the element section.
const std::string kTwoNodes = NodeRecord(1, 1.0e-3) + NodeRecord(2, -2.5e-4) + NodeRecord(0);
const std::string kTwoNodesText = NodeText(1, " 1.00000E-003") + NodeText(2, "-2.50000E-004");

// The post file keeps everything written before the failing record. A centre or volume number of 0
// fails on its own, because those files have no end marker.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostBound,
    ::testing::Values(
        BoundCase{"NodeNumber", NodeRecord(1, 1.0) + NodeRecord(4, 2.0) + NodeRecord(0), "", "", "",
                  Head() + NodeText(1, " 1.00000E+000"),
                  "at-nresl-struct.tmp: record 2: node number 4 is greater than the bound 3"},
        BoundCase{"ElementNumber", kTwoNodes, SampleElement(3) + ElementRecord(0), SampleCentre(1),
                  SampleVolume(1), Head() + kTwoNodesText + kNodeEnd,
                  "at-eresl-struct.tmp: record 1: element number 3 is greater than the bound 2"},
        BoundCase{"CentreNumber", kTwoNodes, SampleElement(1) + ElementRecord(0), SampleCentre(3),
                  SampleVolume(1), Head() + kTwoNodesText + kNodeEnd,
                  "t-felm-cntr.tmp: record 1: record number 3 is greater than the bound 2"},
        BoundCase{"VolumeNumber", kTwoNodes, SampleElement(1) + ElementRecord(0), SampleCentre(1),
                  SampleVolume(3), Head() + kTwoNodesText + kNodeEnd,
                  "t-felm-vole.tmp: record 1: record number 3 is greater than the bound 2"},
        BoundCase{"CentreNumberZero", kTwoNodes, SampleElement(1) + ElementRecord(0),
                  SampleCentre(0), SampleVolume(1), Head() + kTwoNodesText + kNodeEnd,
                  "t-felm-cntr.tmp: record 1: the record number is 0"},
        BoundCase{"VolumeNumberZero", kTwoNodes,
                  SampleElement(1) + SampleElement(1) + ElementRecord(0),
                  SampleCentre(1) + SampleCentre(1), SampleVolume(1) + SampleVolume(0),
                  Head() + kTwoNodesText + kNodeEnd + ElementText(1, kSampleValues),
                  "t-felm-vole.tmp: record 2: the record number is 0"},
        // More results than the count before the end marker: all that the
        // bound lets in are written, then the run fails.
        BoundCase{
            "MoreNodesThanTheCount",
            NodeRecord(1, 1.0) + NodeRecord(2, 2.0) + NodeRecord(3, 3.0) + NodeRecord(0), "", "",
            "",
            Head() + NodeText(1, " 1.00000E+000") + NodeText(2, " 2.00000E+000") +
                NodeText(3, " 3.00000E+000"),
            "at-nresl-struct.tmp: record 3: expected the end marker after at most 2 node results "
            "(the node count of Model.msh), found node number 3"},
        BoundCase{"MoreElementsThanTheCount", kTwoNodes,
                  SampleElement(1) + SampleElement(2) + ElementRecord(0),
                  SampleCentre(1) + SampleCentre(2), SampleVolume(1) + SampleVolume(2),
                  Head() + kTwoNodesText + kNodeEnd + ElementText(1, kSampleValues) +
                      ElementText(2, kSampleValues),
                  "at-eresl-struct.tmp: record 2: expected the end marker after at most 1 element "
                  "results "
                  "(the element count of Model.msh), found element number 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Post, NamesTheRecordOfAnElementAboveTheBound) {
  // Counts 12,30 give 12 elements with bound 13. Element 15 stands in record 13 and is rejected,
  // while the error names record 13.
  Counts("12,30");
  SampleElements e = SampleElementsUpTo(12);
  // Centre and volume 13 are present, so the element number is the only thing that can fail.
  e.centres += SampleCentre(13);
  e.volumes += SampleVolume(13);
  WriteElements(e, SampleElement(15) + ElementRecord(0));
  const RunResult result = Run({"-v"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.standard_error,
            "sheetpost: at-eresl-struct.tmp: record 13: element number 15 is greater than the "
            "bound 13\n");
  // All twelve elements that came before the failing record are in the post file.
  EXPECT_EQ(dir.Read(kPostFile), Crlf(Head() + kSampleNodes + kNodeEnd + e.post));
}

TEST_F(Post, CountOfMinusOneReadsNoRecordButOpensEveryFile) {
  // A count of -1 reads no record, so empty files pass. Every file is still opened.
  Counts("-1,-1");
  for (const char* file : {kNodeFile, kElementFile, kCentreFile, kVolumeFile}) dir.Write(file, "");
  ExpectRun(0, Head() + kNodeEnd + kElementEnd);

  // The volume file's absence is only noticed at the element section. Removing the node file as
  // well stops the run right after the head.
  std::remove((dir / kVolumeFile).c_str());
  ExpectRun(1, Head() + kNodeEnd);
  std::remove((dir / kNodeFile).c_str());
  ExpectRun(1, Head());
}

TEST_F(Post, CountOfZeroReadsOneRecordThatMustBeTheEndMarker) {
  // A count of 0 still reads one record, and it must be the end marker. The marker's value of 7.0
  // is ignored.
  Counts("0,0");
  dir.Write(kNodeFile, NodeRecord(0, 7.0));
  dir.Write(kElementFile, ElementRecord(0));
  dir.Write(kCentreFile, "");
  dir.Write(kVolumeFile, "");
  ExpectRun(0, Head() + kNodeEnd + kElementEnd);

  // With 0 elements the bound is 1. Element 1 is within the bound and is written, and then the run
  // fails because the record was not the end marker.
  dir.Write(kElementFile, SampleElement(1) + ElementRecord(0));
  dir.Write(kCentreFile, SampleCentre(1));
  dir.Write(kVolumeFile, SampleVolume(1));
  ExpectRun(1, Head() + kNodeEnd + ElementText(1, kSampleValues));

  // The same rule applies to the node section: node 1 is written and the run then fails.
  dir.Write(kNodeFile, NodeRecord(1, 1.0) + NodeRecord(0));
  ExpectRun(1, Head() + NodeText(1, " 1.00000E+000"));
}

// ---- short reads --------------------------------------------------------------

struct ShortCase {
  const char* name;
  const char* file;
  // The file is cut to this many bytes before the run.
  std::size_t length;    // the sample's file cut to this many bytes
  // 0 means the node section finished and no element was written.
  int elements_written;  // -1: the run stops in the node section
  int nodes_written = 2;
  std::string message;
};

void PrintTo(const ShortCase& c, std::ostream* out) { *out << c.name; }

class PostShortRead : public Post, public ::testing::WithParamInterface<ShortCase> {};

// The node file still comes from SetUp and is 48 bytes, which makes NodeEndMarkerCut's 47 one byte
// short of the end marker.
TEST_P(PostShortRead, Fails) {
  const ShortCase& c = GetParam();
  // Two elements, so that a cut can fall into the second record.
  Counts("2,2");
  // The element, centre and volume files get two records each, and the element file also gets its
  // end marker.
  WriteElements(SampleElementsUpTo(2));
  // The chosen file is read back and rewritten cut to c.length bytes.
  dir.Write(c.file, dir.Read(c.file).substr(0, c.length));
  std::string post = Head();
  if (c.nodes_written >= 1) post += NodeText(1, " 1.00000E-003");
  if (c.nodes_written >= 2) post += NodeText(2, "-2.50000E-004");
  // kNodeEnd is added only when the run got past the node section.
  if (c.elements_written >= 0) post += kNodeEnd;
  for (int k = 1; k <= c.elements_written; ++k) post += ElementText(k, kSampleValues);
  ExpectRun(1, post);
  EXPECT_EQ(Run({"-v"}).standard_error,
            "sheetpost: " + std::string(c.file) + ": " + c.message + "\n");
}

// A cut is reported either as "ends before" a record or as a count of bytes into a record. For
// example, 112 + 40 bytes leaves 40 bytes of element record 2, after element 1 has been written.
// An empty centre or volume file is reported against the element result it belongs to.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostShortRead,
    ::testing::Values(ShortCase{"NodeFileEmpty", kNodeFile, 0, -1, 0,
                                "record 1: the file ends before the end marker"},
                      ShortCase{"NodeOneByte", kNodeFile, 1, -1, 0,
                                "record 1: the file ends 1 bytes into the 16-byte record"},
                      ShortCase{"NodeNoEndMarker", kNodeFile, 32, -1, 2,
                                "record 3: the file ends before the end marker"},
                      ShortCase{"NodeEndMarkerCut", kNodeFile, 47, -1, 2,
                                "record 3: the file ends 15 bytes into the 16-byte record"},
                      ShortCase{"ElementFileEmpty", kElementFile, 0, 0, 2,
                                "record 1: the file ends before the end marker"},
                      ShortCase{"ElementOneByte", kElementFile, 1, 0, 2,
                                "record 1: the file ends 1 bytes into the 112-byte record"},
                      ShortCase{"ElementVectorCut", kElementFile, 112 + 40, 1, 2,
                                "record 2: the file ends 40 bytes into the 112-byte record"},
                      ShortCase{"ElementEndMarkerCut", kElementFile, 3 * 112 - 1, 2, 2,
                                "record 3: the file ends 111 bytes into the 112-byte record"},
                      ShortCase{"CentreFileEmpty", kCentreFile, 0, 0, 2,
                                "record 1: the file ends before the record of this element result"},
                      ShortCase{"CentreInNumber", kCentreFile, 28 + 2, 1, 2,
                                "record 2: the file ends 2 bytes into the 28-byte record"},
                      ShortCase{"CentreRightAfterNumber", kCentreFile, 28 + 4, 1, 2,
                                "record 2: the file ends 4 bytes into the 28-byte record"},
                      ShortCase{"CentreLastCoordinateCut", kCentreFile, 28 + 27, 1, 2,
                                "record 2: the file ends 27 bytes into the 28-byte record"},
                      ShortCase{"VolumeFileEmpty", kVolumeFile, 0, 0, 2,
                                "record 1: the file ends before the record of this element result"},
                      ShortCase{"VolumeRightAfterNumber", kVolumeFile, 12 + 4, 1, 2,
                                "record 2: the file ends 4 bytes into the 12-byte record"},
                      ShortCase{"VolumeCut", kVolumeFile, 12 + 11, 1, 2,
                                "record 2: the file ends 11 bytes into the 12-byte record"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bytes that are never interpreted ---------------------------------------

TEST_F(Post, IgnoresUnusedBytesAndEverythingAfterTheEndMarkers) {
  // The fill bytes of each node record are never read, whatever they hold.
  dir.Write(kNodeFile,
            NodeRecord(1, 1.0e-3, '\xFF') + NodeRecord(2, -2.5e-4, '\x5A') +
                // The end marker's fill and value are ignored, and so is all that follows.
                NodeRecord(0, 99.0, '\xFF') + NodeRecord(99, 1.0) + "\x07\x07\x07");
  // The element end marker's values are ignored. Element 12345 after it would exceed bound 2, but
  // it is never read.
  dir.Write(kElementFile, ElementRecord(1, 0.6, 0.8, 0.0, '\xEE') +
                              ElementRecord(0, 1.0, 2.0, 3.0, '\x11') + ElementRecord(12345, 1.0) +
                              "\x01");
  // Surplus centre and volume records are never read.
  dir.Write(kCentreFile, SampleCentre(1) + CentreRecord(0, 1.0, 1.0, 1.0) + "\x01\x02");
  // Volume number 77 is above the bound but is never read, because there is only one element.
  dir.Write(kVolumeFile, SampleVolume(1) + VolumeRecord(77, 1.0) + "\x01");
  ExpectRun(0, Head() + kSampleNodes + kNodeEnd + ElementText(1, kSampleValues) + kElementEnd);
}

// With no element results, the one-byte centre file, which would fail as a short read, and the
// empty volume file are opened but not read.
TEST_F(Post, EmptyElementSectionLeavesCentreAndVolumeUnread) {
  dir.Write(kElementFile, ElementRecord(0));
  dir.Write(kCentreFile, "x");
  dir.Write(kVolumeFile, "");
  ExpectRun(0, Head() + kSampleNodes + kNodeEnd + kElementEnd);
}

// ---- size -------------------------------------------------------------------

// "% 1.5E" of a whole number with at most six digits.
std::string WholeNumberE(long long value) {
  // For example, 1234 gives digits "1234" and mantissa "23400000", which is cut to "
  // 1.23400E+003". 0 gives " 0.00000E+000". The single exponent digit holds only up to six digits.
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string mantissa = digits.substr(1) + "00000";
  return std::string(value < 0 ? "-" : " ") + digits[0] + "." + mantissa.substr(0, 5) + "E+00" +
         std::to_string(digits.size() - 1);
}

// The values line of an element record: a blank, eight values each followed
// by ", " or (the eighth) ",", and the ninth.
std::string ValuesText(const std::vector<std::string>& values) {
  std::string text;
  for (std::size_t v = 0; v < values.size(); ++v) {
    text += values[v];
    // For three values a, b and c this gives "a, b,c". Together with each value's leading blank,
    // that reproduces the spacing of kSampleValues.
    if (v + 1 < values.size()) text += v + 2 < values.size() ? ", " : ",";
  }
  return text;
}

// Enough element records that one straddles two of the blocks in which the
// files are read, each record with values of its own.
TEST_F(Post, ReadsManyRecordsAcrossBlocks) {
  // 10000 records of 112 bytes make 1,120,000 bytes in the element file.
  constexpr int kElements = 10000;
  constexpr int kNodes = 1000;
  Counts(std::to_string(kElements) + "," + std::to_string(kNodes));
  std::string nodes, results, centres, volumes, post = Head();
  for (int i = 1; i <= kNodes; ++i) {
    // Node i has value i, so each value line is WholeNumberE(i).
    nodes += NodeRecord(i, i);
    post += NodeText(i, WholeNumberE(i));
  }
  post += kNodeEnd;
  for (int k = 1; k <= kElements; ++k) {
    // The vector is (0, -k, 0), with magnitude k. The centre is (k, 2k, -3) and the volume is 3k.
    // At most 30000 needs five digits, within WholeNumberE's range.
    results += ElementRecord(k, 0.0, -k, 0.0);
    centres += CentreRecord(k, k, 2.0 * k, -3.0);
    volumes += VolumeRecord(k, 3.0 * k);
    post += ElementText(k, ValuesText({WholeNumberE(0), WholeNumberE(-k), WholeNumberE(0),
                                       WholeNumberE(k), WholeNumberE(k), WholeNumberE(2 * k),
                                       WholeNumberE(-3), WholeNumberE(3 * k), WholeNumberE(0)}));
  }
  post += kElementEnd;
  dir.Write(kNodeFile, nodes + NodeRecord(0));
  dir.Write(kElementFile, results + ElementRecord(0));
  dir.Write(kCentreFile, centres);
  dir.Write(kVolumeFile, volumes);
  ExpectRun(0, post);
}

// ---- -v -----------------------------------------------------------------------

TEST_F(Post, VerboseSaysWhatWasWritten) {
  // The summary counts the results written: "node results" is plural for 2 and "element result" is
  // singular for 1.
  const RunResult result = Run({"-v"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error,
            "sheetpost: wrote Model_post.pst with 2 node results and 1 element result\n");
}

// ---- the make_results tool ----------------------------------------------------

const std::string kMakeResults = std::string(TOOLS_DIR) + "/make_results";

// The test describes the records as text and checks the bytes make_results writes. The description
// uses comments, blank lines, tabs, a + sign and CRLF line ends. fill sets the unused bytes of the
// element records that follow, cut truncates a record, and bytes appends raw bytes in either hex
// case.
TEST_F(Post, MakeResultsWritesTheRecordsOfItsDescription) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  dir.Write("results.txt",
            "# the sample, with junk in the unused bytes\n"
            "node 1 1.0e-3\n"
            "\tnode  +2   -2.5e-4\r\n"
            "node 3 inf\n"
            "node 4 -nan\n"
            "node 0\n"
            "\n"
            "fill FF\n"
            "element 1 0.6 0.8 0.0\n"
            "element 0\n"
            "fill 00\n"
            "element -2 1 2 3 cut 20\n"
            "centre 1 0.01 0.02 0.0\n"
            "volume 1 5e-5\n"
            "bytes volume 01 a0 FF\n"
            "volume 2 -inf cut 4\n");
  const RunResult result = RunIn(dir.path(), kMakeResults, {"-C", dir / "out", "results.txt"});
  // The first run names an out directory that does not yet exist and must exit 1.
  ASSERT_EQ(result.exit_status, 1) << "-C needs an existing directory";
  ::mkdir((dir / "out").c_str(), 0777);
  ASSERT_EQ(RunIn(dir.path(), kMakeResults, {"-C", dir / "out", "results.txt"}).exit_status, 0);
  // inf and -nan are turned into the same bits that NodeRecord produces.
  EXPECT_EQ(ReadFile(dir / "out/" + kNodeFile), NodeRecord(1, 1.0e-3) + NodeRecord(2, -2.5e-4) +
                                                    NodeRecord(3, inf) + NodeRecord(4, -nan) +
                                                    NodeRecord(0));
  // The element end marker also gets the FF fill. The -2 record comes after fill 00 and is cut to
  // its first 20 bytes.
  EXPECT_EQ(ReadFile(dir / "out/" + kElementFile),
            ElementRecord(1, 0.6, 0.8, 0.0, '\xFF') + ElementRecord(0, 0.0, 0.0, 0.0, '\xFF') +
                ElementRecord(-2, 1.0, 2.0, 3.0).substr(0, 20));
  EXPECT_EQ(ReadFile(dir / "out/" + kCentreFile), SampleCentre(1));
  // The volume 2 line is cut to 4 bytes, so only its number Int32(2) follows the raw bytes.
  EXPECT_EQ(ReadFile(dir / "out/" + kVolumeFile), SampleVolume(1) + "\x01\xA0\xFF" + Int32(2));
}

TEST_F(Post, MakeResultsRejectsALineItDoesNotKnow) {
  struct Case {
    const char* line;
    const char* message;
  };
  for (const Case& c :
       {Case{"nodes 1 1.0", "unknown record \"nodes\""},
        Case{"bytes nodes 00", "unknown file \"nodes\" (node, element, centre or volume)"},
        Case{"element 1 0.6 0.8", "element takes 1 or 4 fields"},
        Case{"volume 1 x", "not a real: \"x\""},
        Case{"node 2147483648", "not a 32-bit integer: \"2147483648\""},
        Case{"fill F", "not a byte of two hex digits: \"F\""},
        Case{"volume 1 1.0 cut 13", "cut 13 is longer than the 12-byte record"}}) {
    // A fresh directory per case keeps the List check to that case's output.
    TempDir fresh;
    fresh.Write("results.txt", std::string("node 0\n") + c.line + "\n");
    const RunResult result = RunIn(fresh.path(), kMakeResults, {"results.txt"});
    EXPECT_EQ(result.exit_status, 1) << c.line;
    EXPECT_EQ(result.standard_error,
              std::string("make_results: results.txt:2: ") + c.message + "\n");
    // The valid first line wrote nothing either, so nothing is written once any line of the
    // description fails.
    EXPECT_EQ(fresh.List(), std::vector<std::string>{"results.txt"}) << "nothing written";
  }
}

}  // namespace
}  // namespace sheet::testing
