/*
 * Builds one reproducible run of sheetprep, sheetpost, sheetview or sheetmesh from a seed, program
 * and index, all choices drawn from one Random stream in a fixed order. The starting inputs come
 * from the example model, from make_mesh and make_results run in scratch directories, or from the
 * Gmsh fixtures. Numbers in them are then swapped through NumberTokens and ReplaceNumbers, and
 * Damage may alter the files' bytes or lines. Every choice is appended to the case's `made` text,
 * so a differing run can be traced to how it was built. Changing the order or number of draws
 * changes every later case of a seed.
 */
#include "tests/support/case_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <span>
#include <string_view>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // From 0 to n - 1 (0 when n is 0).
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(engine_() % n); }
  // True for `percent` of the 100 equally likely values of Below(100): Percent(30) is true for
  // draws 0 to 29.
  bool Percent(std::size_t percent) { return Below(100) < percent; }
  std::uint64_t Bits() { return engine_(); }
  template <typename T, std::size_t N>
  const T& Pick(const T (&choices)[N]) {
    return choices[Below(N)];
  }

 private:
  std::mt19937_64 engine_;
};

// Numbers that every reader of them takes, written as users and solvers
// write them, but awkward to read or to round: signed zeros, subnormals, the
// ends of the double range, ties in the last place and in the printed
// digits, more digits than a double holds, infinities and NaN.
const char* const kAwkwardNumbers[] = {"-0.0",
                                       "0",
                                       "-0",
                                       "1e-300",
                                       "4.9e-324",
                                       "5e-324",
                                       "2.2250738585072011e-308",
                                       "2.2250738585072014e-308",
                                       "1.7976931348623157e308",
                                       "0.125",
                                       "0.375",
                                       "2.5",
                                       "-2.5",
                                       "0.5",
                                       "1.5",
                                       "0.3",
                                       "0.1",
                                       "1e22",
                                       "1e23",
                                       "9007199254740993",
                                       "1.0000000000000002",
                                       "0.99999999999999989",
                                       "123456789012345678901234567890",
                                       "0.000000000000000000000123",
                                       "0.1000000000000000055511151231257827021181583404541015625",
                                       "1e-7",
                                       "1.5e+10",
                                       "-1E5",
                                       "1234.5678",
                                       "0.0000005",
                                       "99999.999999",
                                       "inf",
                                       "-inf",
                                       "nan"};
// Numbers a reader may refuse or read otherwise.
const char* const kMalformedNumbers[] = {
    ".5", "5.",        "+3",      "0x10",     "1e400", "-1e400", "1e-400", "1.7976931348623159e308",
    "1e", "e5",        "--1",     "1_0",      "1,5",   "١",      "",       " 7",
    "7 ", "00012.500", "1e+0400", "infinity", "NaN(1)"};

// Sign 30% of the time, 1 to 25 random digits, a point at any of the digits + 1 places (so "5." or
// ".5" can come out), and 40% of the time an exponent of 0 to 329 with either case of e and an
// optional sign, e.g. "-12.07E+301". Values past the double range are possible.
std::string RandomDecimal(Random& random) {
  std::string text = random.Percent(30) ? "-" : "";
  const std::size_t digits = 1 + random.Below(25);
  std::string mantissa;
  for (std::size_t k = 0; k < digits; ++k) mantissa += static_cast<char>('0' + random.Below(10));
  if (random.Percent(70)) mantissa.insert(random.Below(digits + 1), ".");
  text += mantissa;
  if (random.Percent(40)) {
    text += random.Percent(50) ? "e" : "E";
    if (random.Percent(50)) text += random.Percent(50) ? "-" : "+";
    text += std::to_string(random.Below(330));
  }
  return text;
}

// A double of random bits, in the shortest form that reads back.
std::string RandomDouble(Random& random) {
  const std::uint64_t bits = random.Bits();
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  // Random bits that make an infinity or NaN are replaced by -0.0, so only finite values come out
  // of this path.
  if (!std::isfinite(value)) value = -0.0;
  char text[32];
  // 17 significant digits read back to the same double; the longest output, such as
  // "-2.2250738585072014e-308", fits easily in 32 bytes.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Each of the three forms comes out a third of the time; none of them is malformed, so this is
// what goes where a number must still be read.
std::string WellFormedNumber(Random& random) {
  switch (random.Below(3)) {
    case 0:
      return random.Pick(kAwkwardNumbers);
    case 1:
      return RandomDouble(random);
    default: {
      // A plain decimal, no exponent: what make_results and the sheets take.
      std::string text = random.Percent(30) ? "-" : "";
      text += std::to_string(random.Below(100000));
      // The fraction is the decimal text of the random integer, so 42 gives ".42", not
      // ".000000042".
      if (random.Percent(70)) text += "." + std::to_string(random.Below(1000000000));
      return text;
    }
  }
}

// One sixth malformed, one sixth random decimals, four sixths from WellFormedNumber.
std::string AnyNumber(Random& random) {
  switch (random.Below(6)) {
    case 0:
      return random.Pick(kMalformedNumbers);
    case 1:
      return RandomDecimal(random);
    default:
      return WellFormedNumber(random);
  }
}

// A half-open range [begin, end) of text positions.
struct Span {
  std::size_t begin;
  std::size_t end;
};

bool NumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// The runs of number characters with a digit in text[from, to).
std::vector<Span> NumberTokens(const std::string& text, std::size_t from, std::size_t to) {
  std::vector<Span> tokens;
  std::size_t i = from;
  while (i < to) {
    if (!NumberCharacter(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool digit = false;
    for (; end < to && NumberCharacter(text[end]); ++end) {
      digit = digit || (text[end] >= '0' && text[end] <= '9');
    }
    if (digit) tokens.push_back({i, end});
    i = end;
  }
  return tokens;
}

// Replaces `count` numbers of text[from, to) (as it stands after each) with
// numbers from `make`.
template <typename Make>
void ReplaceNumbers(std::string& text, std::size_t from, std::size_t to, int count, Random& random,
                    Make make, const std::string& name, std::string& made) {
  // Tokens are found again after each replacement, because a replacement of another length shifts
  // every later position; the same number may be picked twice.
  for (int k = 0; k < count; ++k) {
    const std::vector<Span> tokens = NumberTokens(text, from, std::min(to, text.size()));
    // No number in the range (or an empty range such as {0, 0}) ends the replacements early.
    if (tokens.empty()) return;
    const Span token = tokens[random.Below(tokens.size())];
    const std::string number = make(random);
    made += name + ": " + text.substr(token.begin, token.end - token.begin) + " at " +
            std::to_string(token.begin) + " -> \"" + number + "\"; ";
    text.replace(token.begin, token.end - token.begin, number);
    // A bounded range grows or shrinks by the length difference, e.g. "7" replaced by "-0.0" moves
    // `to` on by 3; unsigned wraparound makes shrinking come out right. npos stays npos and means
    // the end of the text.
    if (to != std::string::npos) to = to + number.size() - (token.end - token.begin);
  }
}

// The node lines of a Model.msh, where the coordinates are.
Span NodeSection(const std::string& mesh) {
  const std::size_t nodes = mesh.find("Nodes");
  const std::size_t end = mesh.find("End of nodes");
  if (nodes == std::string::npos || end == std::string::npos || end < nodes) return {0, 0};
  // The section starts just past the five letters of "Nodes"; {0, 0} when either marker is missing
  // or out of order, which leaves the mesh's numbers untouched.
  return {nodes + 5, end};
}

// Damage done on purpose, as a file cut short by a full disk, edited by hand
// or written by another program would have it.
void Damage(std::string& text, Random& random, const std::string& name, std::string& made) {
  static const char kBytes[] = {',', '\r', '\n', '\x1a', '\0',   ' ', '\t', '"', 'e', '-',
                                '.', '9',  'x',  '\xff', '\xc3', '$', '#',  '0', '1', ';'};
  // Any position from 0 to the text's size, so the end of the file can be hit too.
  const std::size_t at = random.Below(text.size() + 1);
  // line_begin and line_end bound the line holding the byte before `at`; at 0 this is the first
  // line.
  const std::size_t line = text.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t line_begin = line == std::string::npos || at == 0 ? 0 : line + 1;
  const std::size_t line_end = std::min(text.find('\n', at), text.size());
  const std::string where = " at " + std::to_string(at) + "; ";
  switch (random.Below(8)) {
    case 0:
      made += name + ": cut" + where;
      // Cut at `at`, as a file stopped short would be; at 0 the file becomes empty.
      text.resize(at);
      break;
    case 1: {
      const std::size_t length = 1 + random.Below(16);
      made += name + ": " + std::to_string(length) + " bytes deleted" + where;
      // Erasing past the end stops at the end, so fewer than `length` bytes may go.
      text.erase(at, length);
      break;
    }
    case 2: {
      const char byte = random.Pick(kBytes);
      made +=
          name + ": byte " + std::to_string(static_cast<unsigned char>(byte)) + " inserted" + where;
      text.insert(at, 1, byte);
      break;
    }
    case 3: {
      const char byte = random.Pick(kBytes);
      // At the very end there is no byte to replace; the change is still logged though the text
      // stays the same.
      if (at < text.size()) text[at] = byte;
      made +=
          name + ": byte replaced by " + std::to_string(static_cast<unsigned char>(byte)) + where;
      break;
    }
    case 4: {
      // The copy takes the line's newline with it when there is one; substr stops at the end of
      // the text for a last line without one.
      const std::string copy = text.substr(line_begin, line_end + 1 - line_begin);
      made += name + ": line doubled" + where;
      text.insert(line_begin, copy);
      break;
    }
    case 5:
      made += name + ": line dropped" + where;
      text.erase(line_begin, line_end + 1 - line_begin);
      break;
    case 6: {
      made += name + ": line ends LF from" + where;
      std::string tail = text.substr(at);
      std::string bare;
      for (std::size_t i = 0; i < tail.size(); ++i) {
        // Each CR directly before an LF from `at` onward is removed; a lone CR is kept.
        if (!(tail[i] == '\r' && i + 1 < tail.size() && tail[i + 1] == '\n')) bare += tail[i];
      }
      text = text.substr(0, at) + bare;
      break;
    }
    // Only the value 7 of Below(8) lands here, so an inserted number is one case in eight.
    default: {
      const std::string number = AnyNumber(random);
      made += name + ": \"" + number + "\" inserted" + where;
      text.insert(at, number);
      break;
    }
  }
}

void DamageSome(std::map<std::string, std::string>& files, Random& random,
                std::span<const char* const> names, std::string& made) {
  // One to three damages, each on a file chosen anew, so one file may be damaged more than once.
  const std::size_t times = 1 + random.Below(3);
  for (std::size_t k = 0; k < times; ++k) {
    const std::string name = names[random.Below(names.size())];
    // A name not yet in `files` gets an empty entry through map's operator[], which is then
    // damaged.
    Damage(files[name], random, name, made);
  }
}

// A tool of TOOLS_DIR run in a scratch directory; the files it wrote.
std::map<std::string, std::string> RunTool(const std::string& tool,
                                           const std::vector<std::string>& arguments,
                                           const std::map<std::string, std::string>& inputs,
                                           std::string& made) {
  TempDir scratch;
  for (const auto& [name, bytes] : inputs) scratch.Write(name, bytes);
  const RunResult run = RunIn(scratch.path(), std::string(TOOLS_DIR) + "/" + tool, arguments);
  // A failing tool is recorded in `made` and the case is still built from whatever it wrote.
  if (run.exit_status != 0) made += tool + " failed: " + run.standard_error + "; ";
  std::map<std::string, std::string> written;
  for (const std::string& name : scratch.List()) {
    // Only files the tool created are returned, so an input such as make_results' results.txt is
    // left out.
    if (!inputs.contains(name)) written[name] = scratch.Read(name);
  }
  return written;
}

// The counts line of a Model.msh: elements, then nodes.
void MeshCounts(const std::string& mesh, long& elements, long& nodes) {
  // Both counts stay 0 when the line cannot be read, which later gives an empty results
  // description.
  elements = nodes = 0;
  std::size_t line = 0;
  for (int k = 0; k < 3 && line != std::string::npos; ++k) line = mesh.find('\n', line) + 1;
  if (line == 0 || line >= mesh.size()) return;
  // The fourth line is read as two comma-separated integers, elements first.
  std::sscanf(mesh.c_str() + line, "%ld,%ld", &elements, &nodes);
}

// Model.msh: the example's, or a grid of 1 to 2500 nodes from make_mesh;
// some coordinates awkward.
std::string GenerateMesh(Random& random, std::string& made) {
  std::string mesh;
  if (random.Percent(40)) {
    mesh = ModelInput(kMeshFileName);
    made += "the example's Model.msh; ";
  } else {
    const std::string nodes = std::to_string(1 + random.Below(2500));
    made += "make_mesh " + nodes + "; ";
    // A make_mesh that wrote no Model.msh gives an empty mesh through operator[] on the returned
    // map.
    mesh = RunTool("make_mesh", {nodes, kMeshFileName}, {}, made)[kMeshFileName];
  }
  const Span section = NodeSection(mesh);
  // Only well-formed numbers go into the coordinates, 0 to 19 of them; with 0 the mesh is
  // unchanged.
  ReplaceNumbers(mesh, section.begin, section.end, static_cast<int>(random.Below(20)), random,
                 WellFormedNumber, kMeshFileName, made);
  return mesh;
}

// The four result files for a mesh of those counts: the example's
// description (its numbers partly swapped for awkward ones) for the
// example's mesh, else a description of every node and element.
std::map<std::string, std::string> GenerateResults(Random& random, const std::string& mesh,
                                                   std::string& made) {
  // Read once and kept for every later call.
  static const std::string kExampleMesh = ModelInput(kMeshFileName);
  std::string description;
  // The comparison is on the whole text, so a mesh with any coordinate swapped takes the generated
  // branch.
  if (mesh == kExampleMesh && random.Percent(70)) {
    description = ModelInput("results.txt");
    ReplaceNumbers(description, 0, std::string::npos, 1 + static_cast<int>(random.Below(30)),
                   random, WellFormedNumber, "results.txt", made);
  } else {
    long elements = 0;
    long nodes = 0;
    MeshCounts(mesh, elements, nodes);
    // 80% of values are fixed-point numbers from 0 to 1.999999 with six decimals, 20% come from
    // WellFormedNumber.
    const auto value = [&random]() {
      return random.Percent(20) ? WellFormedNumber(random)
                                : std::to_string(static_cast<double>(random.Below(2000000)) / 1e6);
    };
    for (long i = 1; i <= nodes; ++i)
      description += "node " + std::to_string(i) + " " + value() + "\n";
    // A zero-numbered line follows the node lines, as "element 0" follows the element lines.
    description += "node 0\n";
    for (long j = 1; j <= elements; ++j) {
      const std::string number = std::to_string(j);
      description += "element " + number + " " + value() + " " + value() + " " + value() + "\n";
      description += "centre " + number + " " + value() + " " + value() + " 0\n";
      description += "volume " + number + " " + value() + "\n";
    }
    description += "element 0\n";
    made += "results of every node and element; ";
  }
  if (random.Percent(15)) {
    // One of the four characters followed by "f", e.g. "9f"; the line goes before the whole
    // description.
    const std::string fill = std::string(1, "0f9a"[random.Below(4)]) + "f";
    description = "fill " + fill + "\n" + description;
    made += "fill " + fill + "; ";
  }
  return RunTool("make_results", {"results.txt"}, {{"results.txt", description}}, made);
}

std::vector<std::string> Verbosity(Random& random) {
  // Three cases in four pass -v.
  if (random.Percent(75)) return {"-v"};
  return {};
}

GeneratedCase PrepCase(Random& random) {
  GeneratedCase c;
  c.program = SHEETPREP_PATH;
  c.arguments = Verbosity(random);
  // The sheets are the example's; only the mesh is generated.
  c.files[kAnalysisSheetName] = ModelInput(kAnalysisSheetName);
  c.files[kMaterialSheetName] = ModelInput(kMaterialSheetName);
  c.files[kMeshFileName] = GenerateMesh(random, c.made);
  // The sheets each have a 30% chance of one to three numbers swapped, malformed ones included.
  if (random.Percent(30)) {
    ReplaceNumbers(c.files[kAnalysisSheetName], 0, std::string::npos,
                   1 + static_cast<int>(random.Below(3)), random, AnyNumber, kAnalysisSheetName,
                   c.made);
  }
  if (random.Percent(30)) {
    ReplaceNumbers(c.files[kMaterialSheetName], 0, std::string::npos,
                   1 + static_cast<int>(random.Below(3)), random, AnyNumber, kMaterialSheetName,
                   c.made);
  }
  if (random.Percent(50)) {
    // Half the cases get damage among the model's input files.
    DamageSome(c.files, random, kModelFileNames, c.made);
  }
  return c;
}

// The inputs of sheetpost and sheetview: Ana.csv, Model.msh, the results.
GeneratedCase ResultCase(Random& random) {
  GeneratedCase c;
  // The program path is left empty here and set by GenerateCase for sheetpost or sheetview.
  c.arguments = Verbosity(random);
  c.files[kAnalysisSheetName] = ModelInput(kAnalysisSheetName);
  c.files[kMeshFileName] = GenerateMesh(random, c.made);
  // Files from make_results are added by their names, replacing any entry with the same name.
  for (auto& [name, bytes] : GenerateResults(random, c.files[kMeshFileName], c.made)) {
    c.files[name] = bytes;
  }
  if (random.Percent(50)) {
    DamageSome(c.files, random, kPostInputNames, c.made);
  }
  return c;
}

// Forty fixtures: ten kinds, each in four files.
const char* const kGmshFixtures[] = {
    "c_core-22a.msh",       "c_core-22b.msh",       "c_core-41a.msh",       "c_core-41b.msh",
    "extrusion-22a.msh",    "extrusion-22b.msh",    "extrusion-41a.msh",    "extrusion-41b.msh",
    "gaps-22a.msh",         "gaps-22b.msh",         "gaps-41a.msh",         "gaps-41b.msh",
    "no_groups-22a.msh",    "no_groups-22b.msh",    "no_groups-41a.msh",    "no_groups-41b.msh",
    "recombined-22a.msh",   "recombined-22b.msh",   "recombined-41a.msh",   "recombined-41b.msh",
    "reversed-22a.msh",     "reversed-22b.msh",     "reversed-41a.msh",     "reversed-41b.msh",
    "second_order-22a.msh", "second_order-22b.msh", "second_order-41a.msh", "second_order-41b.msh",
    "two_groups-22a.msh",   "two_groups-22b.msh",   "two_groups-41a.msh",   "two_groups-41b.msh",
    "two_regions-22a.msh",  "two_regions-22b.msh",  "two_regions-41a.msh",  "two_regions-41b.msh",
    "ungrouped-22a.msh",    "ungrouped-22b.msh",    "ungrouped-41a.msh",    "ungrouped-41b.msh"};

GeneratedCase MeshCase(Random& random) {
  static const char* const kScales[] = {"1000", "0.001", "2.5", "1e-300", "1e300", "-1",
                                        "0",    "nan",   "abc", "1e400",  "25.4",  "0.0254"};
  GeneratedCase c;
  c.program = SHEETMESH_PATH;
  c.arguments = Verbosity(random);
  const std::string fixture = random.Pick(kGmshFixtures);
  c.made += fixture + "; ";
  c.files["mesh.msh"] = ReadFile(std::string(GMSH_FIXTURES_DIR) + "/" + fixture);
  if (random.Percent(25)) {
    // A scale is passed in a quarter of cases, 70% of the time from the list of odd values and
    // otherwise any number, malformed ones included.
    const std::string scale = random.Percent(70) ? random.Pick(kScales) : AnyNumber(random);
    c.arguments.insert(c.arguments.end(), {"--scale", scale});
  }
  if (random.Percent(15)) c.arguments.insert(c.arguments.end(), {"-o", "out.msh"});
  if (random.Percent(50)) {
    const char* const gmsh_mesh[] = {"mesh.msh"};
    DamageSome(c.files, random, gmsh_mesh, c.made);
  }
  // The input file goes last, after every option.
  c.arguments.push_back("mesh.msh");
  return c;
}

}  // namespace

GeneratedCase GenerateCase(GeneratedProgram program, std::uint64_t seed, int index) {
  // The program goes into the top byte and the index is mixed in by multiplication, so the same
  // triple always seeds the same stream.
  Random random(seed ^ (static_cast<std::uint64_t>(program) << 56) ^
                (static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull));
  switch (program) {
    case GeneratedProgram::sheetprep:
      return PrepCase(random);
    case GeneratedProgram::sheetpost: {
      GeneratedCase c = ResultCase(random);
      c.program = SHEETPOST_PATH;
      return c;
    }
    case GeneratedProgram::sheetview: {
      GeneratedCase c = ResultCase(random);
      c.program = SHEETVIEW_PATH;
      // The same output from both builds: cairo's pictures and GDI+'s differ
      // in their pixels (the picture tests compare them).
      c.arguments.push_back("--no-picture");
      return c;
    }
    // Any value past the named ones also makes a sheetmesh case.
    case GeneratedProgram::sheetmesh:
    default:
      return MeshCase(random);
  }
}

}  // namespace sheet::testing
