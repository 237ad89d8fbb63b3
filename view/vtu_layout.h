// The layout of Model.vtu, worked out from the mesh counts before any of its
// data is written: a VTK XML UnstructuredGrid, little-endian, with a UInt64
// byte count before each array and every array raw in one appended block.
//
// The appended block holds, in this order: the result arrays (point data
// "potential"; cell data "B", "B magnitude", "volume"), cell data "region",
// "kind" and "material", the points, the cell offsets and types, and last the
// connectivity, the one array whose size the counts do not give (a cell has
// three or four points): being last, it needs no room kept for it.
//
// The file is in SI units throughout, so that every array goes with every
// other: the points in metres (Model.msh's millimetres divided by 1000, as
// sheetprep divides them for the solver), B in T, the potential in Wb/m or
// Wb, the volume in m^3, as the solver writes them. Its field data says so in
// "units", and with Ana.csv holds the title, the kind codes and names, and
// "region names", the name of each region row (region k at index k - 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "view/region_kinds.h"

namespace sheet {

// Where one array stands in the appended block: `offset` is that of its byte
// count, from the first byte after the '_' that opens the block.
struct VtuArrayPlace {
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;  // the data after the byte count
};

struct VtuLayout {
  std::uint64_t point_count = 0;
  std::uint64_t cell_count = 0;
  bool results = false;  // the result arrays are there
  bool kinds = false;    // the kind and material arrays are there (Ana.csv)
  VtuArrayPlace potential, b, b_magnitude, volume;
  VtuArrayPlace region, kind, material, points, offsets, types;
  VtuArrayPlace connectivity;  // its bytes are known only once it is written
  std::string header;          // the XML up to and including the '_'
};

// VTK's cell type codes.
inline constexpr std::uint8_t kVtkTriangle = 5;
inline constexpr std::uint8_t kVtkQuad = 9;

// The unit of Model.msh's coordinates in metres.
inline constexpr double kMeshUnitsPerMetre = 1000.0;

// The units of the file's arrays, as its field data "units" lists them.
inline constexpr std::string_view kVtuUnits[] = {
    "length m", "B T", "potential Wb/m (planar) or Wb (axisymmetric)", "volume m3"};

// Counts below zero give empty blocks, as when the mesh is read. With Ana.csv
// (`regions.present`) the kinds, materials, title and region names are there.
VtuLayout PlanVtu(std::int32_t node_count, std::int32_t element_count, bool results,
                  const RegionTable& regions);

// What follows the connectivity: the end of the appended block and of the file.
inline constexpr std::string_view kVtuTail = "\n  </AppendedData>\n</VTKFile>\n";

}  // namespace sheet
