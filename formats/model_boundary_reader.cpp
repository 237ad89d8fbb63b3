/*
 * Parses Model.bnd into a ModelBoundary. Every field is checked in the order it is read, and the
 * run ends through FatalExit at the line and column of the first fault. BoundaryLines reads one
 * line at a time into a buffer it owns and splits it on commas into views with 1-based columns;
 * Whole, Real and Keyword convert or compare a field and report faults through it.
 * ReadModelBoundary walks the title, the curves with their edges, the periodic pairs with their
 * node pairs and the End line, then requires the file to end. Field views point into the current
 * line, so each is used before the next line is read.
 */
#include "formats/model_boundary_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/found_text.h"
#include "common/quoted_text.h"
#include "formats/model_boundary_writer.h"

namespace sheet {
namespace {

// The longest line taken: far beyond any the writer makes, and short enough
// that a file of other content cannot make the reader hold much.
constexpr std::size_t kLongestLine = std::size_t{64} << 10;

struct Field {
  std::string_view text;
  long column = 1;
};

// Holds the current line and its number; every Fail reports line_number_, the line read last.
class BoundaryLines {
 public:
  explicit BoundaryLines(TextReader& file) : file_(file) {}

  // The next line as its fields; `what` names the first, for a line that is
  // not there.
  std::vector<Field> Next(const std::string& what) {
    ReadLine(what);
    std::vector<Field> fields;
    // Splits on every comma, so "1,4,outer" gives "1" at column 1, "4" at column 3 and "outer" at
    // column 5. An empty line gives one empty field, and a trailing comma gives an empty last
    // field. The views point into line_ and become invalid at the next read.
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line_.find(',', start);
      const std::size_t end = comma == std::string::npos ? line_.size() : comma;
      fields.push_back(
          {std::string_view(line_).substr(start, end - start), static_cast<long>(start) + 1});
      if (comma == std::string::npos) return fields;
      start = comma + 1;
    }
  }

  // Field k of the line, which must be there.
  const Field& At(const std::vector<Field>& fields, std::size_t k, const std::string& what) const {
    if (k >= fields.size()) {
      // A missing field is reported one column past the line's last character.
      Fail(static_cast<long>(line_.size()) + 1, "expected " + what + ", found a line end");
    }
    return fields[k];
  }

  // The line ends after its first `count` fields.
  void NoMore(const std::vector<Field>& fields, std::size_t count, const std::string& after) const {
    if (fields.size() <= count) return;
    // This is the column of the comma before the first extra field. For "1,2,3" with count 2,
    // field 2 is at column 5, so the comma is at column 4, and the message shows ",3", taken from
    // offset 3.
    const long comma = fields[count].column - 1;
    Fail(comma, "expected the end of the line after " + after + ", found " +
                    Found(static_cast<std::size_t>(comma - 1), true));
  }

  // The whole line, for line 1.
  const std::string& Whole(const std::string& what) {
    ReadLine(what);
    return line_;
  }

  void ExpectEnd() {
    // Only the reader's end passes. Any further line, even an empty one, is read so that its
    // content can be shown, at column 1 of the line after End.
    if (file_.Peek() == TextReader::kEnd) return;
    ReadLine("");
    Fail(1, "expected the end of the file after \"End\", found " +
                (line_.empty() ? std::string("an empty line") : Found(0, false)));
  }

  // What the line holds from `offset`: the field there (or the comma that
  // stands there, with `whole_comma` the rest of the line).
  std::string Found(std::size_t offset, bool whole_comma) const {
    std::string_view rest = std::string_view(line_).substr(offset);
    // An offset at the line's end shows as a line end. Otherwise the text runs up to the next
    // comma or, with whole_comma, to the end of the line. A field left empty because the offset
    // stands on a comma shows as ",".
    if (rest.empty()) return "a line end";
    if (!whole_comma) rest = rest.substr(0, rest.find(','));
    if (rest.empty()) return DescribeFound(",");
    return DescribeFound(rest);
  }
  std::string Found(const Field& field) const {
    return Found(static_cast<std::size_t>(field.column - 1), false);
  }

  [[noreturn]] void Fail(long column, const std::string& message) const {
    FatalExit({file_.name(), line_number_, column, message});
  }
  [[noreturn]] void FailExpected(const Field& field, const std::string& what) const {
    Fail(field.column, "expected " + what + ", found " + Found(field));
  }

 private:
  void ReadLine(const std::string& what) {
    // The count rises before the end check, so a missing line is reported at the number it would
    // have had.
    ++line_number_;
    line_.clear();
    if (file_.Peek() == TextReader::kEnd) {
      Fail(1, "expected " + what + ", found end of file");
    }
    // The '\n' ends the line and is not kept; a last line without one ends at the file's end.
    for (int c = file_.Get(); c != TextReader::kEnd && c != '\n'; c = file_.Get()) {
      // Fails on character 65537, before it is added, so line_ never holds more than kLongestLine
      // characters.
      if (line_.size() == kLongestLine) {
        Fail(static_cast<long>(kLongestLine) + 1,
             "a line of more than " + std::to_string(kLongestLine) + " characters");
      }
      line_ += static_cast<char>(c);
    }
  }

  TextReader& file_;
  std::string line_;
  long line_number_ = 0;
};

// A whole number of decimal digits, an optional '-' before them, within
// least..most.
std::int64_t Whole(const BoundaryLines& lines, const Field& field, const std::string& what,
                   std::int64_t least, std::int64_t most) {
  std::int64_t value = 0;
  const char* first = field.text.data();
  const char* last = first + field.text.size();
  // from_chars accepts an optional '-' followed by digits. An empty field or a leading '+' is
  // refused before the result is looked at.
  const bool digits = !field.text.empty() && field.text.front() != '+';
  const auto [end, error] = std::from_chars(first, last, value);
  if (!digits || error == std::errc::invalid_argument || end != last) {
    lines.FailExpected(field, what);
  }
  // Text that does not parse, or characters after the digits, give the plain message. A value
  // beyond int64 (result_out_of_range) or outside least..most adds the range: a node "0" with
  // node_count 100 expects "(1 to 100)".
  if (error != std::errc() || value < least || value > most) {
    lines.FailExpected(field,
                       what + " (" + std::to_string(least) + " to " + std::to_string(most) + ")");
  }
  return value;
}

double Real(const BoundaryLines& lines, const Field& field, const std::string& what) {
  double value = 0.0;
  const char* first = field.text.data();
  const char* last = first + field.text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole field must parse. from_chars also parses "inf" and "nan", which isfinite then
  // refuses.
  if (field.text.empty() || error != std::errc() || end != last || !std::isfinite(value)) {
    lines.FailExpected(field, what + " (a finite number)");
  }
  return value;
}

void Keyword(const BoundaryLines& lines, const Field& field, std::string_view keyword,
             const std::string& after) {
  if (field.text != keyword) {
    lines.FailExpected(field, Quoted(keyword) + after);
  }
}

// Counts may go up to the 32-bit unsigned maximum; tags may be any 64-bit value from each caller's
// least.
constexpr std::int64_t kMostCount = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kMostTag = std::numeric_limits<std::int64_t>::max();

std::string Of(const char* what, std::int64_t k) { return std::string(what) + std::to_string(k); }

}  // namespace

// node_count bounds every node number, so with node_count 0 every edge and node pair fails.
ModelBoundary ReadModelBoundary(TextReader& file, std::uint32_t node_count) {
  ModelBoundary boundary;
  BoundaryLines lines(file);
  const std::string_view start = kBoundaryTitleStart;
  const std::string& title = lines.Whole("\"Boundary curves of\" and the Gmsh mesh's name");
  if (!title.starts_with(start)) {
    lines.Fail(1, "expected \"Boundary curves of\" and the Gmsh mesh's name, found " +
                      lines.Found(0, true));
  }
  // title refers into the line buffer, so its tail is copied into source before the next read
  // replaces the line.
  boundary.source = title.substr(start.size());

  // Field k of `fields` read as a node number, a count, a tag.
  std::vector<Field> fields;
  // The lambdas use `fields` by reference, so each one applies to whatever line was last assigned
  // to it.
  const auto node = [&](std::size_t k, const std::string& what) {
    return static_cast<std::uint32_t>(Whole(lines, lines.At(fields, k, what), what, 1, node_count));
  };
  const auto count = [&](std::size_t k, const std::string& what) {
    return Whole(lines, lines.At(fields, k, what), what, 0, kMostCount);
  };
  const auto tag = [&](std::size_t k, const std::string& what, std::int64_t least) {
    return Whole(lines, lines.At(fields, k, what), what, least, kMostTag);
  };
  const auto keyword = [&](std::string_view word, const std::string& after) {
    // Field 0 always exists, because Next gives at least one field.
    Keyword(lines, lines.At(fields, 0, ""), word, after);
  };

  fields = lines.Next("\"Curves\" and the number of curves");
  keyword("Curves", " and the number of curves");
  const std::int64_t curve_count = count(1, "the number of curves");
  lines.NoMore(fields, 2, "the number of curves");
  // Maps each name to its curve's number from 1, so that a repeated name can be reported against
  // its first curve.
  std::map<std::string, std::int64_t, std::less<>> named;  // name -> curve
  for (std::int64_t k = 1; k <= curve_count; ++k) {
    const std::string curve = Of("curve ", k);
    fields = lines.Next("the tag of " + curve);
    BoundaryCurve& read = boundary.curves.emplace_back();
    // Tags must rise strictly. Curve k must be at least one above curve k - 1, which sits at index
    // k - 2 because curve k was already appended at k - 1. Tags 3 then 7 pass; 3 then 3 fails.
    const std::int64_t least = k == 1 ? 1 : boundary.curves[k - 2].tag + 1;
    read.tag = tag(0, "the tag of " + curve, least);
    const std::int64_t edges = count(1, "the edge count of " + curve);
    const std::string name_what = "the name of " + curve;
    const Field& name = lines.At(fields, 2, name_what);
    if (!IsBoundaryCurveName(name.text)) {
      lines.FailExpected(
          name, name_what + " (no ';', '\"' or control character, no blank at either end)");
    }
    lines.NoMore(fields, 3, name_what);
    read.name = name.text;
    // try_emplace keeps the first curve with a name; a repeat fails and names that first curve.
    const auto [first, added] = named.try_emplace(read.name, k);
    if (!added) {
      lines.Fail(name.column, "the name of " + curve + ", \"" + read.name +
                                  "\", is that of curve " + std::to_string(first->second) +
                                  ": each curve has a name of its own");
    }
    for (std::int64_t e = 1; e <= edges; ++e) {
      const std::string edge = Of("edge ", e) + " of " + curve;
      fields = lines.Next("the from node of " + edge);
      CurveEdge& side = read.edges.emplace_back();
      side.from = node(0, "the from node of " + edge);
      side.to = node(1, "the to node of " + edge);
      // An edge that runs from a node to itself fails.
      if (side.to == side.from) {
        lines.FailExpected(fields[1], "the to node of " + edge + ", other than its from node");
      }
      lines.NoMore(fields, 2, "the to node of " + edge);
    }
  }

  const std::string after_curves = " after the " + std::to_string(curve_count) + " curves";
  // The Periodic line must come right after the last curve's last edge. The message gives the
  // curve count, so a file with a wrong edge count is reported where the counts disagree.
  fields = lines.Next("\"Periodic\"" + after_curves);
  keyword("Periodic", after_curves);
  const std::int64_t pair_count = count(1, "the number of periodic pairs");
  lines.NoMore(fields, 2, "the number of periodic pairs");
  for (std::int64_t p = 1; p <= pair_count; ++p) {
    const std::string pair = Of("periodic pair ", p);
    fields = lines.Next("the node pair count of " + pair);
    PeriodicCurvePair& read = boundary.periodic.emplace_back();
    const std::int64_t pairs = count(0, "the node pair count of " + pair);
    read.slave_curve = tag(1, "the slave curve of " + pair, 1);
    read.master_curve = tag(2, "the master curve of " + pair, 1);
    // A pair must tie two different curves.
    if (read.master_curve == read.slave_curve) {
      lines.FailExpected(fields[2], "the master curve of " + pair + ", other than its slave");
    }
    PeriodicMap& map = read.map;
    // Fields 3 to 8 hold a11, a12, a21, a22, t1 and t2 in that order, so a pair line has exactly
    // nine fields.
    double* values[6] = {&map.a11, &map.a12, &map.a21, &map.a22, &map.t1, &map.t2};
    const char* names[6] = {"a11", "a12", "a21", "a22", "t1", "t2"};
    for (std::size_t v = 0; v < 6; ++v) {
      const std::string what = std::string(names[v]) + " of " + pair;
      *values[v] = Real(lines, lines.At(fields, 3 + v, what), what);
    }
    lines.NoMore(fields, 9, "t2 of " + pair);
    for (std::int64_t q = 1; q <= pairs; ++q) {
      const std::string nodes = Of("node pair ", q) + " of " + pair;
      fields = lines.Next("the slave node of " + nodes);
      PeriodicNodePair& tie = read.nodes.emplace_back();
      tie.slave = node(0, "the slave node of " + nodes);
      tie.master = node(1, "the master node of " + nodes);
      lines.NoMore(fields, 2, "the master node of " + nodes);
    }
  }
  const std::string after_pairs = " after the " + std::to_string(pair_count) + " periodic pairs";
  fields = lines.Next("\"End\"" + after_pairs);
  keyword("End", after_pairs);
  // End must stand alone on its line, and ExpectEnd then requires that nothing follows it in the
  // file.
  lines.NoMore(fields, 1, "\"End\"");
  lines.ExpectEnd();
  return boundary;
}

ModelBoundary ReadModelBoundaryFile(const std::string& name, std::uint32_t node_count) {
  // The name travels with the reader, so that every fault names the file.
  TextReader file(OpenInput(name.c_str()), name);
  return ReadModelBoundary(file, node_count);
}

}  // namespace sheet
