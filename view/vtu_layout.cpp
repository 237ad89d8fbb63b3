/*
 * Plans Model.vtu before any data is written. A Placer gives each array its offset in the appended
 * block, keeping 8 bytes before each one for its UInt64 byte count. The header XML is built from
 * those offsets, so it can be written first and each array filled in later at its place. The field
 * data holds the units and, with Ana.csv, the title, the kind codes and names and the region
 * names, all as ASCII arrays inside the header. Arrays are placed only when their data is present:
 * results with result files, kinds and materials with Ana.csv.
 */
#include "view/vtu_layout.h"

#include "formats/analysis_sheet.h"

namespace sheet {
namespace {

// Eight bytes, matching header_type="UInt64" in the header.
constexpr std::uint64_t kByteCountSize = 8;

// A negative count from the mesh becomes 0, so its array is empty rather than huge.
std::uint64_t CountOf(std::int32_t count) {
  return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

// Places arrays one after another in the appended block.
class Placer {
 public:
  // The place's offset is that of its byte count. A first array of 80 bytes stands at 0, and the
  // next one at 88.
  VtuArrayPlace Next(std::uint64_t bytes) {
    const VtuArrayPlace place{end_, bytes};
    end_ += kByteCountSize + bytes;
    return place;
  }

 private:
  std::uint64_t end_ = 0;
};

std::string Appended(const char* type, const char* name, int components,
                     const VtuArrayPlace& place) {
  std::string text = "        <DataArray type=\"";
  text += type;
  text += "\" Name=\"";
  text += name;
  text += '"';
  // NumberOfComponents is left out for scalars; VTK then takes one component.
  if (components > 1) text += " NumberOfComponents=\"" + std::to_string(components) + '"';
  text += " format=\"appended\" offset=\"" + std::to_string(place.offset) + "\"/>\n";
  return text;
}

// A string array in the ASCII form VTK reads: each string as its character
// codes, ended by a 0.
std::string StringCodes(std::string_view text) {
  // For example, "ab" becomes "97 98 0".
  std::string codes;
  for (const char c : text) {
    codes += std::to_string(static_cast<unsigned char>(c));
    codes += ' ';
  }
  codes += '0';
  return codes;
}

std::string StringArray(const char* name, std::size_t count, const std::string& codes) {
  return std::string("      <Array type=\"String\" Name=\"") + name + "\" NumberOfTuples=\"" +
         std::to_string(count) + "\" format=\"ascii\">\n        " + codes + "\n      </Array>\n";
}

// One more string after those in `codes`.
void AddString(std::string& codes, std::string_view text) {
  // Strings are separated by one space, with none before the first.
  if (!codes.empty()) codes += ' ';
  codes += StringCodes(text);
}

std::string FieldData(const RegionTable& regions) {
  std::string text = "    <FieldData>\n";
  std::string units;
  for (const std::string_view unit : kVtuUnits) AddString(units, unit);
  text += StringArray("units", std::size(kVtuUnits), units);
  // Without Ana.csv the field data holds the units alone.
  if (!regions.present) return text + "    </FieldData>\n";
  text += StringArray("title", 1, StringCodes(regions.title));
  std::string codes;
  std::string names;
  // Codes and names are two parallel arrays in kKindCodes order, so the code at index k goes with
  // the name at index k.
  for (const KindCode kind : kKindCodes) {
    if (!codes.empty()) {
      codes += ' ';
      names += ' ';
    }
    codes += std::to_string(static_cast<int>(kind));
    names += StringCodes(KindName(kind));
  }
  const std::string tuples = std::to_string(std::size(kKindCodes));
  text += "      <DataArray type=\"Int32\" Name=\"kind codes\" NumberOfTuples=\"" + tuples +
          "\" format=\"ascii\">\n        " + codes + "\n      </DataArray>\n";
  text += StringArray("kind names", std::size(kKindCodes), names);
  // An empty array is left out: VTK reads no tuples from it.
  if (!regions.rows.empty()) {
    std::string region_names;
    // Names are in row order, so that region k is at index k - 1.
    for (const RegionRow& row : regions.rows) AddString(region_names, DisplayTitle(row.name));
    text += StringArray("region names", regions.rows.size(), region_names);
  }
  text += "    </FieldData>\n";
  return text;
}

}  // namespace

VtuLayout PlanVtu(std::int32_t node_count, std::int32_t element_count, bool results,
                  const RegionTable& regions) {
  const bool kinds = regions.present;
  VtuLayout layout;
  layout.point_count = CountOf(node_count);
  layout.cell_count = CountOf(element_count);
  layout.results = results;
  layout.kinds = kinds;
  const std::uint64_t n = layout.point_count;
  const std::uint64_t m = layout.cell_count;
  Placer placer;
  // The four result arrays are placed first and together, which lets StartResults fill them with
  // one writer running from the potential's offset.
  if (results) {
    layout.potential = placer.Next(n * 8);
    layout.b = placer.Next(m * 3 * 8);
    layout.b_magnitude = placer.Next(m * 8);
    layout.volume = placer.Next(m * 8);
  }
  layout.region = placer.Next(m * 4);
  if (kinds) {
    layout.kind = placer.Next(m * 4);
    layout.material = placer.Next(m * 4);
  }
  layout.points = placer.Next(n * 3 * 8);
  layout.offsets = placer.Next(m * 8);
  // One UInt8 cell type per cell.
  layout.types = placer.Next(m);
  // The connectivity is given 0 bytes here and placed last, so its real size can grow past the end
  // and its byte count can be written once it is known.
  layout.connectivity = placer.Next(0);

  std::string& h = layout.header;
  h = "<?xml version=\"1.0\"?>\n";
  h += "<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" "
       "header_type=\"UInt64\">\n";
  h += "  <UnstructuredGrid>\n";
  h += FieldData(regions);
  h += "    <Piece NumberOfPoints=\"" + std::to_string(n) + "\" NumberOfCells=\"" +
       std::to_string(m) + "\">\n";
  // The Scalars and Vectors attributes name the arrays a reader shows by default: B magnitude and
  // B with results, the region without them.
  if (results) {
    h += "      <PointData Scalars=\"potential\">\n";
    h += Appended("Float64", "potential", 1, layout.potential);
    h += "      </PointData>\n";
    h += "      <CellData Scalars=\"B magnitude\" Vectors=\"B\">\n";
  } else {
    h += "      <CellData Scalars=\"region\">\n";
  }
  h += Appended("Int32", "region", 1, layout.region);
  if (kinds) {
    h += Appended("Int32", "kind", 1, layout.kind);
    h += Appended("Int32", "material", 1, layout.material);
  }
  if (results) {
    h += Appended("Float64", "B", 3, layout.b);
    h += Appended("Float64", "B magnitude", 1, layout.b_magnitude);
    h += Appended("Float64", "volume", 1, layout.volume);
  }
  h += "      </CellData>\n";
  h += "      <Points>\n";
  h += Appended("Float64", "Points", 3, layout.points);
  h += "      </Points>\n";
  h += "      <Cells>\n";
  h += Appended("Int32", "connectivity", 1, layout.connectivity);
  h += Appended("Int64", "offsets", 1, layout.offsets);
  h += Appended("UInt8", "types", 1, layout.types);
  h += "      </Cells>\n";
  h += "    </Piece>\n";
  h += "  </UnstructuredGrid>\n";
  // The header ends with the '_', and every offset above counts from the byte after it.
  h += "  <AppendedData encoding=\"raw\">\n   _";
  return layout;
}

}  // namespace sheet
