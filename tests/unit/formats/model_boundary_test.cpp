// Model.bnd through its writer and back through its reader, and every kind
// of malformed line refused at its place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "common/output_file.h"
#include "formats/model_boundary_reader.h"
#include "formats/model_boundary_writer.h"

namespace sheet {
namespace {

// The node count the reader checks every node number against. The messages below say "(1 to 5)",
// so a node of 6 or 9 is refused.
constexpr std::uint32_t kNodes = 5;

// Reads the text as Model.bnd for a mesh of `nodes` nodes. A malformed file throws RunFailure, and
// its message starts with "Model.bnd:" and the place of the fault.
ModelBoundary Read(const std::string& text, std::uint32_t nodes = kNodes) {
  TextReader reader(std::string_view(text), "Model.bnd");
  return ReadModelBoundary(reader, nodes);
}

// Returns the message of the RunFailure that reading throws. If the text reads without one, it
// returns "no failure", so a case that wrongly passes shows up as a mismatched message.
std::string Failure(const std::string& text) {
  try {
    Read(text);
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "no failure";
}

// Writes the boundary into a string through OutputFile and closes it. The inner block ends `out`
// after Close and before the text is returned.
std::string Written(const ModelBoundary& boundary) {
  std::string text;
  {
    OutputFile out(&text, "Model.bnd");
    WriteModelBoundary(out, boundary);
    out.Close();
  }
  return text;
}

// Three curves (one without edges), two periodic pairs: a quarter turn whose
// cosine is not quite 0, and a translation; reals that need all their digits.
ModelBoundary Sample() {
  // Curve tags go up, 1, 7, 12, as the reader requires. Each tag must be above the one before, as
  // the "2 to ..." and "8 to ..." bounds in the failure cases show. The name of curve 12 is UTF-8
  // and is kept byte for byte.
  ModelBoundary boundary;
  boundary.source = "sector.msh";
  boundary.curves = {{1, "outer rim", {{1, 2}, {2, 3}, {3, 1}}},
                     {7, "gap", {}},
                     {12, "Luft \xC3\xA4ußen", {{4, 5}}}};
  // Each pair is the slave curve, the master curve, the map values a11, a12, a21, a22, t1, t2, and
  // then its node pairs as slave and master. The -0.0 must come back negative: it is written as
  // "-0".
  boundary.periodic = {
      {4, 1, {6.123233995736766e-17, -1, 1, 6.123233995736766e-17, 0, -0.0}, {{1, 1}, {5, 2}}},
      {2, 3, {1, 0, 0, 1, 0.30000000000000004, 1e-300}, {{4, 3}}}};
  return boundary;
}

// Laid out as a title line, "Curves,N", then for each curve a line "tag,edge count,name" followed
// by one "from,to" line per edge. Then comes "Periodic,N", and for each pair a line "node-pair
// count,slave,master,a11,...,t2" followed by its node pairs. Last is "End". For example,
// "2,4,1,..." declares 2 node pairs between slave 4 and master 1.
const std::string kSampleText =
    "Boundary curves of sector.msh\r\nCurves,3\r\n"
    "1,3,outer rim\r\n1,2\r\n2,3\r\n3,1\r\n"
    "7,0,gap\r\n"
    "12,1,Luft \xC3\xA4ußen\r\n4,5\r\n"
    "Periodic,2\r\n"
    "2,4,1,6.123233995736766e-17,-1,1,6.123233995736766e-17,0,-0\r\n1,1\r\n5,2\r\n"
    "1,2,3,1,0,0,1,0.30000000000000004,1e-300\r\n4,3\r\n"
    "End\r\n";

// Map values are checked with signbit as well as EXPECT_EQ. This is because -0.0 == 0.0, so a t2
// read back as +0 would pass the equality check alone.
void ExpectSame(const ModelBoundary& read, const ModelBoundary& written) {
  EXPECT_EQ(read.source, written.source);
  ASSERT_EQ(read.curves.size(), written.curves.size());
  for (std::size_t c = 0; c < read.curves.size(); ++c) {
    EXPECT_EQ(read.curves[c].tag, written.curves[c].tag);
    EXPECT_EQ(read.curves[c].name, written.curves[c].name);
    ASSERT_EQ(read.curves[c].edges.size(), written.curves[c].edges.size());
    for (std::size_t e = 0; e < read.curves[c].edges.size(); ++e) {
      EXPECT_EQ(read.curves[c].edges[e].from, written.curves[c].edges[e].from);
      EXPECT_EQ(read.curves[c].edges[e].to, written.curves[c].edges[e].to);
    }
  }
  ASSERT_EQ(read.periodic.size(), written.periodic.size());
  for (std::size_t p = 0; p < read.periodic.size(); ++p) {
    const PeriodicCurvePair& a = read.periodic[p];
    const PeriodicCurvePair& b = written.periodic[p];
    EXPECT_EQ(a.slave_curve, b.slave_curve);
    EXPECT_EQ(a.master_curve, b.master_curve);
    const double got[6] = {a.map.a11, a.map.a12, a.map.a21, a.map.a22, a.map.t1, a.map.t2};
    const double want[6] = {b.map.a11, b.map.a12, b.map.a21, b.map.a22, b.map.t1, b.map.t2};
    for (int v = 0; v < 6; ++v) {
      EXPECT_EQ(got[v], want[v]) << v;
      EXPECT_EQ(std::signbit(got[v]), std::signbit(want[v])) << v;
    }
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t q = 0; q < a.nodes.size(); ++q) {
      EXPECT_EQ(a.nodes[q].slave, b.nodes[q].slave);
      EXPECT_EQ(a.nodes[q].master, b.nodes[q].master);
    }
  }
}

// The written text must match kSampleText byte for byte, CRLF line ends included. Reading that
// text must then give the sample back value for value.
TEST(ModelBoundary, WritesTheLayoutAndReadsItBackExactly) {
  const std::string text = Written(Sample());
  EXPECT_EQ(text, kSampleText);
  ExpectSame(Read(text), Sample());
}

// Shows that the reader takes LF line ends, an empty mesh name after the title words, counts of 0,
// and an End with no line end after it.
TEST(ModelBoundary, ReadsAFileOfNoCurvesAndLineFeedsOnly) {
  const ModelBoundary read = Read("Boundary curves of \nCurves,0\nPeriodic,0\nEnd");
  EXPECT_EQ(read.source, "");
  EXPECT_TRUE(read.curves.empty());
  EXPECT_TRUE(read.periodic.empty());
}

// The sample in LF lines, with `from` replaced by `to` (from must be there).
std::string Changed(const std::string& from, const std::string& to) {
  std::string text;
  for (const char c : kSampleText) {
    if (c != '\r') text += c;
  }
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "\"" << from << "\" is not in the sample";
    return text;
  }
  return text.replace(at, from.size(), to);
}

TEST(ModelBoundary, RefusesEachMalformedLineAtItsPlace) {
  // 2^63 - 1, the largest curve or slave tag in the messages. 9223372036854775808 is one more and
  // is refused, even though it is a well-formed number.
  const std::string most_tag = "9223372036854775807";
  // The rule for a curve name, as the messages state it. An empty name, a trailing blank, a
  // semicolon and a tab each break it.
  const std::string no_name =
      " (no ';', '\"' or control character, no blank at either end), found ";
  // Counts drive the reading, so a wrong count makes later lines be taken as something else. With
  // "1,4,outer rim", the line "7,0,gap" is read as edge 4. Its 7 is past the 5 nodes, so the
  // refusal is at 7:1.
  const struct {
    const char* label;
    std::string text;
    // Columns are 1-based and point at the start of the offending field. For example, "Curves"
    // with no count fails at 2:7, just after its six letters. A tab is shown as \x09, and long
    // found text is cut and ends in "...".
    std::string message;  // after "Model.bnd:"
  } cases[] = {
      {"an empty file", "",
       "1:1: expected \"Boundary curves of\" and the Gmsh mesh's name, found end of file"},
      {"another title", Changed("Boundary curves of", "Boundary curve of"),
       "1:1: expected \"Boundary curves of\" and the Gmsh mesh's name, found \"Boundary curve "
       "of se...\""},
      {"no Curves keyword", Changed("Curves,3", "Curve,3"),
       "2:1: expected \"Curves\" and the number of curves, found \"Curve\""},
      {"no curve count", Changed("Curves,3", "Curves"),
       "2:7: expected the number of curves, found a line end"},
      {"a curve count that is no number", Changed("Curves,3", "Curves,three"),
       "2:8: expected the number of curves, found \"three\""},
      {"a negative curve count", Changed("Curves,3", "Curves,-3"),
       "2:8: expected the number of curves (0 to 4294967295), found \"-3\""},
      {"a count with a sign", Changed("Curves,3", "Curves,+3"),
       "2:8: expected the number of curves, found \"+3\""},
      {"a count with a blank", Changed("Curves,3", "Curves, 3"),
       "2:8: expected the number of curves, found \" 3\""},
      {"more on the count line", Changed("Curves,3", "Curves,3,"),
       "2:9: expected the end of the line after the number of curves, found \",\""},
      {"a curve tag of 0", Changed("1,3,outer rim", "0,3,outer rim"),
       "3:1: expected the tag of curve 1 (1 to " + most_tag + "), found \"0\""},
      {"a curve tag beyond 64 bits", Changed("1,3,outer rim", "9223372036854775808,3,outer rim"),
       "3:1: expected the tag of curve 1 (1 to " + most_tag + "), found \"9223372036854775808\""},
      {"curve tags out of order", Changed("7,0,gap", "1,0,gap"),
       "7:1: expected the tag of curve 2 (2 to " + most_tag + "), found \"1\""},
      {"no edge count", Changed("7,0,gap", "7"),
       "7:2: expected the edge count of curve 2, found a line end"},
      {"no name", Changed("7,0,gap", "7,0"), "7:4: expected the name of curve 2, found a line end"},
      {"an empty name", Changed("7,0,gap", "7,0,"),
       "7:5: expected the name of curve 2" + no_name + "a line end"},
      {"a name with a blank at its end", Changed("7,0,gap", "7,0,gap "),
       "7:5: expected the name of curve 2" + no_name + "\"gap \""},
      {"a name with a semicolon", Changed("7,0,gap", "7,0,g;ap"),
       "7:5: expected the name of curve 2" + no_name + "\"g;ap\""},
      {"a name with a tab", Changed("7,0,gap", "7,0,g\tap"),
       "7:5: expected the name of curve 2" + no_name + "\"g\\x09ap\""},
      {"a name with a comma", Changed("7,0,gap", "7,0,g,ap"),
       "7:6: expected the end of the line after the name of curve 2, found \",ap\""},
      {"a name twice", Changed("7,0,gap", "7,0,outer rim"),
       "7:5: the name of curve 2, \"outer rim\", is that of curve 1: each curve has a name of "
       "its own"},
      {"fewer edges than declared", Changed("1,3,outer rim", "1,4,outer rim"),
       "7:1: expected the from node of edge 4 of curve 1 (1 to 5), found \"7\""},
      {"an edge without its to node", Changed("2,3\n", "2\n"),
       "5:2: expected the to node of edge 2 of curve 1, found a line end"},
      {"an edge of three nodes", Changed("2,3\n", "2,3,4\n"),
       "5:4: expected the end of the line after the to node of edge 2 of curve 1, found \",4\""},
      {"a node of 0", Changed("2,3\n", "0,3\n"),
       "5:1: expected the from node of edge 2 of curve 1 (1 to 5), found \"0\""},
      {"a node beyond the mesh", Changed("2,3\n", "2,6\n"),
       "5:3: expected the to node of edge 2 of curve 1 (1 to 5), found \"6\""},
      {"a node that is no number", Changed("2,3\n", "2,3.0\n"),
       "5:3: expected the to node of edge 2 of curve 1, found \"3.0\""},
      {"an edge from a node to itself", Changed("2,3\n", "3,3\n"),
       "5:3: expected the to node of edge 2 of curve 1, other than its from node, found \"3\""},
      {"no Periodic keyword", Changed("Periodic,2", "Periodik,2"),
       "10:1: expected \"Periodic\" after the 3 curves, found \"Periodik\""},
      {"more edges than declared", Changed("7,0,gap", "7,0,gap\n1,2"),
       "8:1: expected the tag of curve 3 (8 to " + most_tag + "), found \"1\""},
      {"a pair line without its map", Changed("1,2,3,1,0,0,1,0.30000000000000004,1e-300", "1,2,3"),
       "14:6: expected a11 of periodic pair 2, found a line end"},
      {"a pair line short of t2", Changed(",0.30000000000000004,1e-300", ",0.30000000000000004"),
       "14:34: expected t2 of periodic pair 2, found a line end"},
      {"a pair line with more", Changed("1e-300", "1e-300,0"),
       "14:41: expected the end of the line after t2 of periodic pair 2, found \",0\""},
      {"a map value that is no number", Changed(",0.30000000000000004,", ",0.3x,"),
       "14:15: expected t1 of periodic pair 2 (a finite number), found \"0.3x\""},
      {"an infinite map value", Changed(",0.30000000000000004,", ",inf,"),
       "14:15: expected t1 of periodic pair 2 (a finite number), found \"inf\""},
      {"a map value beyond a double", Changed("1e-300", "1e400"),
       "14:35: expected t2 of periodic pair 2 (a finite number), found \"1e400\""},
      {"an empty map value", Changed(",0.30000000000000004,", ",,"),
       "14:15: expected t1 of periodic pair 2 (a finite number), found \",\""},
      {"a slave curve of 0", Changed("2,4,1,", "2,0,1,"),
       "11:3: expected the slave curve of periodic pair 1 (1 to " + most_tag + "), found \"0\""},
      {"a curve periodic with itself", Changed("2,4,1,", "2,4,4,"),
       "11:5: expected the master curve of periodic pair 1, other than its slave, found \"4\""},
      {"a node pair without its master", Changed("5,2\n", "5\n"),
       "13:2: expected the master node of node pair 2 of periodic pair 1, found a line end"},
      {"a node pair beyond the mesh", Changed("5,2\n", "5,9\n"),
       "13:3: expected the master node of node pair 2 of periodic pair 1 (1 to 5), found \"9\""},
      {"fewer node pairs than declared", Changed("2,4,1,", "3,4,1,"),
       "14:4: expected the end of the line after the master node of node pair 3 of periodic pair "
       "1, found \",3,1,0,0,1,0.3000000...\""},
      {"no End", Changed("End\n", ""),
       "16:1: expected \"End\" after the 2 periodic pairs, found end of file"},
      {"End and more on its line", Changed("End\n", "End,\n"),
       "16:4: expected the end of the line after \"End\", found \",\""},
      {"a line after End", Changed("End\n", "End\n\n"),
       "17:1: expected the end of the file after \"End\", found an empty line"},
      {"a second End", Changed("End\n", "End\nEnd\n"),
       "17:1: expected the end of the file after \"End\", found \"End\""},
      {"a line beyond 64 KiB", Changed("7,0,gap", "7,0," + std::string(70000, 'g')),
       "7:65537: a line of more than 65536 characters"},
  };
  // The same mechanism shows up in "fewer node pairs than declared". Pair 1 then declares 3 node
  // pairs, so the next pair's line "1,2,3,1,..." is read as node pair 3 with slave 1 and master 2.
  // The ",3,..." left over fails at 14:4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Failure(c.text), "Model.bnd:" + c.message);
  }
}

}  // namespace
}  // namespace sheet
