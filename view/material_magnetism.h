// What Prop.csv says of the materials that Ana.csv's regions take, for the
// picture's colours: whether a material is air or iron. A curve of two
// points, (0, 0) and (H, B), is the solver's linear law: air when B / H is
// mu_0 (to a part in a thousand), iron at any other slope; a curve of more
// points is iron. A material without a row, or with fewer points, is not
// known.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "common/text_reader.h"
#include "view/region_kinds.h"

namespace sheet {

inline constexpr double kVacuumPermeability = 1.25663706212e-6;  // H/m

// Reads the material sheet's rows of the materials the region rows name
// (the first row of each, as sheetprep takes it). A sheet that does not
// read ends the run, as it does sheetprep's.
std::unordered_map<std::int32_t, Magnetism> ReadMaterialMagnetism(TextReader& prop,
                                                                  const RegionTable& regions);

// The same from Prop.csv into `regions`, when it is there.
void ReadMaterialMagnetism(RegionTable& regions);

}  // namespace sheet
