// The solver's eleven input files, which sheetprep writes and sheetsolve
// reads: the layout of every record, as the output template it is written
// with (common/output_template.h). Fields are separated by blanks, so a
// reader takes each record as a sequence of numbers; reals are written in
// exponent form ("% 1.5E": 1.20000E+000) or fixed form ("%1.1lf": 0.0).
//
//   t-dimension-data.txt  kDimensionRecord: 0 for a two-dimensional model
//                         ("2DIM"), else 1
//   ch-curr-data.txt      kCurrentRecord: five zeros
//   g-belm-data.txt,
//   g-celm-data.txt       kThreeIntegers: 0 0 0
//   t-lcs-data.txt        kThreeIntegers (1 1 0), kLcsAxes, kThreeIntegers (0 0 0)
//   bh-table-data.txt     per material: kBhBlockRecord (material, 2, 1 for a
//                         magnet else 0, 1), one kBhPointRecord per point
//                         (number from 1, H in A/m, B in T — for a magnet in
//                         1e-4 T —, 0.0) and kBhBlockRecord of four zeros; then
//                         kBhBlockRecord of four zeros once more
//   t-cntl-data.txt       twelve records, kControlRecord1 to kControlRecord12:
//                         N + 1 and E + 1 in record 2 (N nodes, E elements),
//                         the dimension flag in record 1
//   t-node-data.txt       kNodeRecord per node (position from 1, x and y in
//                         metres, 0.0), then kNodeEndRecord
//   t-felm-data.txt       per element kElementRecord (position from 1, type
//                         203 or 204, region k = the k-th region row of
//                         Ana.csv) and kTriangleNodes or kQuadrilateralNodes
//                         (node positions), then kElementEndRecord
//   t-prop-data.txt       per region row kRegionRecord (position from 1,
//                         material, four zeros), kPropertyRecord, then three
//                         kRegionValues records: the magnet record (axis, d1,
//                         d2, 0.0, remanence in T, 0.0), a zero record and the
//                         coil record (0, 0.0, 0.0, 0.0, ampere-turns, 0.0);
//                         then kRegionRecord of six zeros
//   t-fixc-data.txt       kFixedPointTwoDimensional (the fixed node's position
//                         in its second line) and kFixedPointEnd, or
//                         kFixedPointOther
#pragma once

#include <charconv>

#include "common/format_number.h"
#include "common/output_template.h"

namespace sheet::solver_files {

inline constexpr OutputTemplate kDimensionRecord = "%d\n";
inline constexpr OutputTemplate kCurrentRecord = "%10d%9d%9d%9d%9d\n";
inline constexpr OutputTemplate kThreeIntegers = "%d%2d%2d\n";
inline constexpr OutputTemplate kLcsAxes = "0.0 0.0 0.0\n0.0 0.0 1.0\n1.0 0.0 0.0\n";

inline constexpr OutputTemplate kBhBlockRecord = "%10d%9d%9d%9d\n";
inline constexpr OutputTemplate kBhPointRecord = "%9d % 1.5E % 1.5E % 1.5E\n";

inline constexpr OutputTemplate kControlRecord1 = "%10d%9d%9d\n";
inline constexpr OutputTemplate kControlRecord2 = "%10d%9d%9d%9d%9d%9d\n";
inline constexpr OutputTemplate kControlRecord3 = "%10d%9d%9d%9d\n";
inline constexpr OutputTemplate kControlRecord4 = "%10d%9d%9d%9d%9d%9d%9d\n";
inline constexpr OutputTemplate kControlRecord5 = "%10d%9d%9d%9d%9d%9d%9d\n";
inline constexpr OutputTemplate kControlRecord6 = "%10d%9d\n";
inline constexpr OutputTemplate kControlRecord7 = "%10d%9d\n";
inline constexpr OutputTemplate kControlRecord8 = "%10d % 1.5E % 1.5E%9d%9d % 1.5E\n";
inline constexpr OutputTemplate kControlRecord9 = "%10d % 1.5E\n";
inline constexpr OutputTemplate kControlRecord10 = "%10d % 1.5E%9d % 1.5E\n";
inline constexpr OutputTemplate kControlRecord11 = "%10d % 1.5E%9d % 1.5E\n";
inline constexpr OutputTemplate kControlRecord12 = " % 1.5E\n";

inline constexpr OutputTemplate kNodeRecord = "%8d 0 % 1.7E % 1.7E % 1.7E\n";
inline constexpr OutputTemplate kNodeEndRecord = "%d%2d %1.1E %1.1E %1.1E\n";

inline constexpr OutputTemplate kElementRecord = "%8d%4d%6d\n";
inline constexpr OutputTemplate kTriangleNodes = "%8d%8d%8d\n";
inline constexpr OutputTemplate kQuadrilateralNodes = "%8d%8d%8d%8d\n";
inline constexpr OutputTemplate kElementEndRecord = "0 0 0\n";

inline constexpr OutputTemplate kRegionRecord = "%10d%9d%9d%9d%9d%9d\n";
inline constexpr OutputTemplate kPropertyRecord = " % 1.5E % 1.5E % 1.5E % 1.5E\n";
inline constexpr OutputTemplate kRegionValues = "%10d % 1.5E % 1.5E % 1.5E % 1.5E % 1.5E\n";

inline constexpr OutputTemplate kFixedPointTwoDimensional =
    "%d%2d %1.1lf %1.1lf%2d%2d %1.1lf\n%9d %1.1lf %1.1lf%2d %1.1lf\n";
inline constexpr OutputTemplate kFixedPointEnd = "%d %1.1lf %1.1lf%2d %1.1lf\n";
inline constexpr OutputTemplate kFixedPointOther =
    "%d%2d %1.1lf %1.1lf%2d%2d %1.1lf\n%d %1.1lf %1.1lf%2d %1.1lf\n";

// A magnet's B values in bh-table-data.txt are in 1e-4 T: its remanence in
// tesla is the B of its last point divided by this.
inline constexpr double kMagnetValueDivisor = 10000.0;

// A real as a "% 1.5E" field holds it, read back: six significant digits.
inline double AsWritten(double value) {
  char text[kMaxNumberWidth];
  char* const end = FormatExponent(text, value, 5, false);
  double read = 0.0;
  std::from_chars(text, end, read);
  return read;
}

}  // namespace sheet::solver_files
