/*
 * Reads a $Periodic section into GmshPeriodic. It handles MSH 4.1, where the count of affine
 * values precedes them, and MSH 2.2, where a line starting "Affine" may precede the pair count.
 * Numbers come through GmshValues; only the 2.2 affine line is taken whole and split by
 * LineTokens, because its first token decides what the line is. Each link's node pairs are always
 * read to move past them, but only links of dimension 1 are stored.
 */
#include "mesh/gmsh_periodic.h"

#include <cmath>
#include <string>
#include <string_view>

#include "mesh/gmsh_values.h"

namespace sheet {
namespace {

// The tokens of one line read whole, each with its place.
class LineTokens {
 public:
  // `start` is the place of the line's first byte; a token's place is that place moved forward by
  // the token's offset within `text`.
  LineTokens(std::string_view text, const GmshPlace& start) : text_(text), start_(start) {}

  // The next token, empty at the end of the line.
  std::string_view Next() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    const std::size_t first = at_;
    while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t') ++at_;
    // The place is set for the empty token too, so a failure at the line's end points just past
    // its last token.
    place_ = start_;
    place_.offset += first;
    return text_.substr(first, at_ - first);
  }
  const GmshPlace& place() const { return place_; }

 private:
  std::string_view text_;
  GmshPlace start_;
  GmshPlace place_;
  std::size_t at_ = 0;
};

std::string Found(std::string_view token) {
  // An empty token from LineTokens::Next means the line ran out, and the message calls that "a
  // line end".
  return token.empty() ? std::string("a line end") : DescribeFound(token);
}

// MSH 2.2: the line after a link's tags holds either "Affine" and the 16
// values, or the number of node pairs.
struct AffineLine {
  bool affine = false;
  std::uint64_t pairs = 0;  // without the values
};

// Takes the rest of the line whole. In the counting form the line must hold one whole number and
// nothing else. In the affine form it must hold "Affine", then exactly 16 finite reals stored into
// `affine` in order, then nothing else. In the affine form `pairs` stays 0, because the count then
// sits on the next line and the caller reads it.
AffineLine ReadAffineLine(GmshCursor& cursor, double (&affine)[16], const std::string& of) {
  const std::string_view line = cursor.RestOfLine();
  LineTokens tokens(line, cursor.ItemPlace());
  const std::string_view first = tokens.Next();
  if (first != "Affine") {
    std::uint64_t count = 0;
    if (!ParseWhole(first, count)) {
      cursor.FailAt(tokens.place(), "expected \"Affine\" or the number of node pairs" + of +
                                        ", found " + Found(first));
    }
    const std::string_view more = tokens.Next();
    if (!more.empty()) {
      cursor.FailAt(tokens.place(),
                    "expected the end of the line after the number of node "
                    "pairs" +
                        of + ", found " + Found(more));
    }
    return {false, count};
  }
  for (double& value : affine) {
    const std::string_view token = tokens.Next();
    if (!ParseWhole(token, value) || !std::isfinite(value)) {
      cursor.FailAt(tokens.place(), "expected an affine value" + of + ", found " + Found(token));
    }
  }
  const std::string_view more = tokens.Next();
  if (!more.empty()) {
    cursor.FailAt(tokens.place(), "expected the end of the line after the affine values" + of +
                                      ", found " + Found(more));
  }
  return {true, 0};
}

}  // namespace

void ReadPeriodicSection(GmshCursor& cursor, const GmshFormat& format, GmshPeriodic& periodic) {
  // The flag lasts for the whole file, so one section before $Elements and another after it also
  // end the run here.
  if (periodic.read) cursor.FailAtItem("a second $Periodic section");
  periodic.read = true;
  cursor.ExpectLineEnd("$Periodic");
  const bool version41 = format.version == GmshVersion::msh41;
  // MSH 2.2 writes the section as text in a binary file too.
  GmshValues values(cursor, version41 && format.binary);
  const std::uint64_t count = values.Size("the number of periodic links");
  values.LineEnd("the number of periodic links");
  for (std::uint64_t k = 1; k <= count; ++k) {
    const std::string of = " of periodic link " + std::to_string(k);
    GmshPeriodicCurves link;
    const std::int64_t dimension = values.Int("the entity dimension" + of);
    // Taken just after the dimension is read, so the place marks the record's first value, which
    // the failure below also uses.
    link.place = cursor.ItemPlace();
    if (dimension < 0 || dimension > 3) {
      cursor.FailAtItem("expected the entity dimension" + of + " (0 to 3), found " +
                        std::to_string(dimension));
    }
    link.slave = values.Int("the entity tag" + of);
    link.master = values.Int("the master entity tag" + of);
    values.LineEnd("the master entity tag" + of);
    std::uint64_t pairs = 0;
    // For example "0" gives no values and no affine map, while "16" followed by 16 reals fills
    // `link.affine` and sets has_affine; any other count ends the run.
    if (version41) {
      const std::uint64_t affine_count = values.Size("the number of affine values" + of);
      if (affine_count != 0 && affine_count != 16) {
        cursor.FailAtItem("expected the number of affine values" + of + " (0 or 16), found " +
                          std::to_string(affine_count));
      }
      for (std::uint64_t v = 0; v < affine_count; ++v) {
        link.affine[v] = values.Real("an affine value" + of);
      }
      values.LineEnd("the affine values" + of);
      link.has_affine = affine_count == 16;
      pairs = values.Size("the number of node pairs" + of);
      values.LineEnd("the number of node pairs" + of);
    } else {
      const AffineLine line = ReadAffineLine(cursor, link.affine, of);
      link.has_affine = line.affine;
      pairs = line.pairs;
      // In the affine form the pair count follows on a line of its own.
      if (line.affine) {
        pairs = values.Size("the number of node pairs" + of);
        values.LineEnd("the number of node pairs" + of);
      }
    }
    // The pairs' messages, made once for the link rather than per pair.
    const std::string node_tag = "a node tag" + of, master_tag = "a master node tag" + of,
                      node_pair = "a node pair" + of;
    // The pairs of points and surfaces must still be read to reach the next link; they are simply
    // not kept.
    for (std::uint64_t p = 0; p < pairs; ++p) {
      GmshPeriodicNodes nodes;
      nodes.slave = values.Size(node_tag);
      // Taken after the slave tag is read, so a failure about a pair points at its first tag.
      nodes.place = cursor.ItemPlace();
      nodes.master = values.Size(master_tag);
      values.LineEnd(node_pair);
      if (dimension == 1) link.nodes.push_back(nodes);
    }
    if (dimension == 1) periodic.curves.push_back(std::move(link));
  }
  ExpectMarker(cursor, "$EndPeriodic", "the periodic links that $Periodic declares");
}

}  // namespace sheet
