// Bnd.csv, the boundary sheet: the condition on each named boundary curve of
// the mesh (Model.bnd), one row a curve, as a spreadsheet saves it. Line 1 is
// a header of any text; then rows "curve,condition,values...":
//
//   zero                       A = 0
//   prescribed,A0,A1,A2        A = A0 + A1 x + A2 y (x, y in metres; A in
//                              Wb/m, or the flux function in Wb axisymmetric)
//   free                       none: the natural condition
//   periodic,CURVE             A equal at the $Periodic partners on CURVE
//   anti-periodic,CURVE        A of opposite sign there
//   open,REGION                unbounded space beyond the curve, a circle
//                              about the origin; REGION is the shell
//
// Blanks around a field do not count, nor empty fields after the last (a
// spreadsheet pads rows to the widest), nor rows of empty fields. Fields may
// be quoted ("a, b"), a quote doubled inside. What a row means for the mesh
// (whether its curves exist, fit together and cover the boundary) is the
// solver's to judge; this reader judges the rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_source.h"
#include "formats/file_names.h"

namespace sheet {

enum class BoundaryCondition { zero, prescribed, free, periodic, anti_periodic, open };

// The keyword of each condition, in the enum's order.
inline constexpr std::array<std::string_view, 6> kConditionWords = {
    "zero", "prescribed", "free", "periodic", "anti-periodic", "open"};

inline std::string_view ConditionWord(BoundaryCondition condition) {
  return kConditionWords[static_cast<std::size_t>(condition)];
}

struct SheetPlace {
  long line = 0;
  long column = 0;
};

struct BoundaryRow {
  std::string curve;
  BoundaryCondition condition = BoundaryCondition::zero;
  std::array<double, 3> coefficients{};  // prescribed: A0, A1, A2
  std::string partner;                   // periodic, anti-periodic: the other curve
  std::int32_t shell_region = 0;         // open: the shell's region number
  SheetPlace curve_at, value_at;         // the curve's field, the first value's
};

struct BoundarySheet {
  std::string file;  // as messages name it
  std::vector<BoundaryRow> rows;
};

// Reads the whole sheet; FatalExit at the place of the first fault.
BoundarySheet ReadBoundarySheet(const TextSource& source);

}  // namespace sheet
