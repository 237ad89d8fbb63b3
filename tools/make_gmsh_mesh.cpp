// make_gmsh_mesh: writes a structured Gmsh mesh in one of the four encodings
// that sheetmesh reads, for timings and memory measurements on large meshes.
//
//   make_gmsh_mesh COLUMNS ROWS ENCODING FILE
//
// ENCODING is 41a, 41b, 22a or 22b (MSH 4.1 or 2.2, ASCII or binary). The
// nodes are a grid of COLUMNS x ROWS points 0.1 apart, tagged 1, 2, ... row
// by row, all classified on surface 1 (one node block). The cells of the grid
// fall into four quadrants, each a surface and a physical surface group of
// the same tag (1 to 4, named q1 to q4): quadrants 1 and 2 (the lower half)
// are split into two triangles per cell, quadrants 3 and 4 are
// quadrilaterals. The bottom edge is a line block (curve 1), which sheetmesh
// drops. Reals are written as Gmsh writes them ("%.16g" in ASCII).
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/output_file.h"

namespace {

using sheet::OutputFile;

struct Layout {
  std::int64_t columns = 0;
  std::int64_t rows = 0;
  bool version41 = true;
  bool binary = false;
};

class Writer {
 public:
  Writer(OutputFile& out, bool binary) : out_(out), binary_(binary) {}

  void Text(std::string_view text) { out_.Write(text); }
  // A value of MSH 4.1's size_t, a 32-bit int, or a real; in ASCII each
  // followed by `end` (a blank or a line end).
  void Size(std::uint64_t value, char end = ' ') {
    if (binary_) return Raw(&value, 8);
    Number(value, end);
  }
  void Int(std::int32_t value, char end = ' ') {
    if (binary_) return Raw(&value, 4);
    Number(value, end);
  }
  void Real(double value, char end = ' ') {
    if (binary_) return Raw(&value, 8);
    char* at = out_.Reserve(32);
    at = std::to_chars(at, at + 31, value, std::chars_format::general, 16).ptr;
    *at++ = end;
    out_.Commit(at);
  }
  // The line end that ends a binary block before its end marker.
  void BinaryEnd() {
    if (binary_) out_.Write("\n");
  }

 private:
  template <typename Integer>
  void Number(Integer value, char end) {
    char* at = out_.Reserve(24);
    at = std::to_chars(at, at + 22, value).ptr;
    *at++ = end;
    out_.Commit(at);
  }
  void Raw(const void* bytes, std::size_t count) {
    char* at = out_.Reserve(count);
    std::memcpy(at, bytes, count);
    out_.Commit(at + static_cast<std::ptrdiff_t>(count));
  }

  OutputFile& out_;
  bool binary_;
};

// The quadrant of cell (i, j): 1 and 2 below, 3 and 4 above.
int Quadrant(const Layout& layout, std::int64_t i, std::int64_t j) {
  const int right = i >= (layout.columns - 1) / 2 ? 1 : 0;
  const int upper = j >= (layout.rows - 1) / 2 ? 1 : 0;
  return 1 + right + 2 * upper;
}

std::int64_t Tag(const Layout& layout, std::int64_t i, std::int64_t j) {
  return j * layout.columns + i + 1;
}

// The elements of one quadrant, in cell order: node tags, three or four each.
template <typename Visit>
void ForEachElement(const Layout& layout, int quadrant, Visit&& visit) {
  for (std::int64_t j = 0; j + 1 < layout.rows; ++j) {
    for (std::int64_t i = 0; i + 1 < layout.columns; ++i) {
      if (Quadrant(layout, i, j) != quadrant) continue;
      const std::int64_t a = Tag(layout, i, j), b = Tag(layout, i + 1, j);
      const std::int64_t c = Tag(layout, i + 1, j + 1), d = Tag(layout, i, j + 1);
      if (quadrant <= 2) {
        visit(std::vector<std::int64_t>{a, b, c});
        visit(std::vector<std::int64_t>{a, c, d});
      } else {
        visit(std::vector<std::int64_t>{a, b, c, d});
      }
    }
  }
}

std::int64_t CountElements(const Layout& layout, int quadrant) {
  std::int64_t count = 0;
  for (std::int64_t j = 0; j + 1 < layout.rows; ++j) {
    for (std::int64_t i = 0; i + 1 < layout.columns; ++i) {
      if (Quadrant(layout, i, j) == quadrant) count += quadrant <= 2 ? 2 : 1;
    }
  }
  return count;
}

void WriteHead(Writer& w, const Layout& layout) {
  w.Text(std::string("$MeshFormat\n") + (layout.version41 ? "4.1" : "2.2") +
         (layout.binary ? " 1 8\n" : " 0 8\n"));
  if (layout.binary) {
    w.Int(1);
    w.Text("\n");
  }
  w.Text("$EndMeshFormat\n$PhysicalNames\n4\n");
  for (int q = 1; q <= 4; ++q)
    w.Text("2 " + std::to_string(q) + " \"q" + std::to_string(q) + "\"\n");
  w.Text("$EndPhysicalNames\n");
}

void WriteMsh41(Writer& w, const Layout& layout) {
  const double width = 0.1 * static_cast<double>(layout.columns - 1);
  const double height = 0.1 * static_cast<double>(layout.rows - 1);
  w.Text("$Entities\n");
  w.Size(0), w.Size(1), w.Size(4), w.Size(0, '\n');
  w.Int(1), w.Real(0), w.Real(0), w.Real(0), w.Real(width), w.Real(0), w.Real(0);
  w.Size(0), w.Size(0, '\n');
  for (int q = 1; q <= 4; ++q) {
    w.Int(q), w.Real(0), w.Real(0), w.Real(0), w.Real(width), w.Real(height), w.Real(0);
    w.Size(1), w.Int(q), w.Size(0, '\n');
  }
  w.BinaryEnd();
  w.Text("$EndEntities\n$Nodes\n");
  const std::uint64_t nodes = static_cast<std::uint64_t>(layout.columns * layout.rows);
  w.Size(1), w.Size(nodes), w.Size(1), w.Size(nodes, '\n');
  w.Int(2), w.Int(1), w.Int(0), w.Size(nodes, '\n');
  for (std::uint64_t tag = 1; tag <= nodes; ++tag) w.Size(tag, '\n');
  for (std::int64_t j = 0; j < layout.rows; ++j) {
    for (std::int64_t i = 0; i < layout.columns; ++i) {
      w.Real(0.1 * static_cast<double>(i)), w.Real(0.1 * static_cast<double>(j)), w.Real(0, '\n');
    }
  }
  w.BinaryEnd();
  w.Text("$EndNodes\n$Elements\n");
  std::int64_t total = layout.columns - 1;
  for (int q = 1; q <= 4; ++q) total += CountElements(layout, q);
  w.Size(5), w.Size(static_cast<std::uint64_t>(total)), w.Size(1);
  w.Size(static_cast<std::uint64_t>(total), '\n');
  std::uint64_t element = 0;
  w.Int(1), w.Int(1), w.Int(1), w.Size(static_cast<std::uint64_t>(layout.columns - 1), '\n');
  for (std::int64_t i = 0; i + 1 < layout.columns; ++i) {
    w.Size(++element), w.Size(static_cast<std::uint64_t>(Tag(layout, i, 0)));
    w.Size(static_cast<std::uint64_t>(Tag(layout, i + 1, 0)), '\n');
  }
  for (int q = 1; q <= 4; ++q) {
    w.Int(2), w.Int(q), w.Int(q <= 2 ? 2 : 3);
    w.Size(static_cast<std::uint64_t>(CountElements(layout, q)), '\n');
    ForEachElement(layout, q, [&](const std::vector<std::int64_t>& element_nodes) {
      w.Size(++element);
      for (std::size_t k = 0; k < element_nodes.size(); ++k) {
        w.Size(static_cast<std::uint64_t>(element_nodes[k]),
               k + 1 == element_nodes.size() ? '\n' : ' ');
      }
    });
  }
  w.BinaryEnd();
  w.Text("$EndElements\n");
}

void WriteMsh22(Writer& w, const Layout& layout) {
  const std::int64_t nodes = layout.columns * layout.rows;
  w.Text("$Nodes\n" + std::to_string(nodes) + "\n");
  for (std::int64_t j = 0; j < layout.rows; ++j) {
    for (std::int64_t i = 0; i < layout.columns; ++i) {
      w.Int(static_cast<std::int32_t>(Tag(layout, i, j)));
      w.Real(0.1 * static_cast<double>(i)), w.Real(0.1 * static_cast<double>(j)), w.Real(0, '\n');
    }
  }
  w.BinaryEnd();
  w.Text("$EndNodes\n$Elements\n");
  std::int64_t total = layout.columns - 1;
  for (int q = 1; q <= 4; ++q) total += CountElements(layout, q);
  w.Text(std::to_string(total) + "\n");
  std::int32_t element = 0;
  // Binary: one header per block of elements of one type, as Gmsh writes them.
  const auto header = [&](int type, std::int64_t count) {
    if (layout.binary) w.Int(type), w.Int(static_cast<std::int32_t>(count)), w.Int(2);
  };
  const auto write = [&](int type, int physical, int entity, const std::vector<std::int64_t>& ns) {
    w.Int(++element);
    if (!layout.binary) w.Int(type), w.Int(2);
    w.Int(physical), w.Int(entity);
    for (std::size_t k = 0; k < ns.size(); ++k) {
      w.Int(static_cast<std::int32_t>(ns[k]), k + 1 == ns.size() ? '\n' : ' ');
    }
  };
  header(1, layout.columns - 1);
  for (std::int64_t i = 0; i + 1 < layout.columns; ++i) {
    write(1, 9, 1, {Tag(layout, i, 0), Tag(layout, i + 1, 0)});
  }
  for (int q = 1; q <= 4; ++q) {
    const int type = q <= 2 ? 2 : 3;
    header(type, CountElements(layout, q));
    ForEachElement(layout, q, [&](const std::vector<std::int64_t>& ns) { write(type, q, q, ns); });
  }
  w.BinaryEnd();
  w.Text("$EndElements\n");
}

void Say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(2, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view usage = "usage: make_gmsh_mesh COLUMNS ROWS 41a|41b|22a|22b FILE\n";
  if (argc != 5) {
    Say(usage);
    return 2;
  }
  Layout layout;
  layout.columns = std::atoll(argv[1]);
  layout.rows = std::atoll(argv[2]);
  const std::string_view encoding = argv[3];
  if (layout.columns < 2 || layout.rows < 2 || encoding.size() != 3 ||
      (encoding.substr(0, 2) != "41" && encoding.substr(0, 2) != "22") ||
      (encoding[2] != 'a' && encoding[2] != 'b')) {
    Say(usage);
    return 2;
  }
  layout.version41 = encoding.substr(0, 2) == "41";
  layout.binary = encoding[2] == 'b';
  try {
    OutputFile out(sheet::OpenOutput(argv[4]), argv[4]);
    Writer w(out, layout.binary);
    WriteHead(w, layout);
    if (layout.version41) {
      WriteMsh41(w, layout);
    } else {
      WriteMsh22(w, layout);
    }
    out.Close();
  } catch (const sheet::RunFailure& failure) {
    Say(std::string("make_gmsh_mesh: ") + failure.what() + "\n");
    return 1;
  }
  return 0;
}
