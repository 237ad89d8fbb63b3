/*
 * Checks each used region's material curve and magnet direction as sheetsolve will read them,
 * collecting every finding as a FailureReason instead of stopping. CheckMaterialCurves drives a
 * MaterialChecker over the region rows; CheckRegion takes the material's kind from the first row
 * naming it, loads its curve from the material sheet once through Find, checks that curve once,
 * and for magnets also checks the row's kind and direction. Curves are judged in their written
 * form, rounded by solver_files::AsWritten, while the messages still tell when two read values
 * became equal only by that rounding. Found sorts the findings by file and line.
 */
#include "prep/material_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "common/format_number.h"
#include "common/quoted_text.h"
#include "formats/material_sheet.h"
#include "formats/solver_files.h"

namespace sheet {
namespace {

// Magnetic constant, which turns a B/H slope into a relative permeability.
constexpr double kMu0 = 1.25663706212e-6;  // H/m
// These thresholds mark values that the solver takes but that are reported as likely unit
// mistakes.
constexpr double kLeastRemanence = 0.01;   // T
constexpr double kLeastLinearPermeability = 0.99;

std::string Figure(double value) {
  char text[32];
  return std::string(
      text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 3).ptr);
}

std::string OfMaterial(std::int32_t m) { return "material " + std::to_string(m); }
// Region rows are shown counting from 1, while r counts from 0.
std::string RowName(std::size_t r) { return "region row " + std::to_string(r + 1); }

// A material row as read together with its points rounded as the solver files hold them;
// written[k] pairs with row.points[k] and row.places[k].
struct Curve {
  MaterialRowFound row;
  std::vector<MaterialPoint> written;  // the points as the solver files hold them
};

class MaterialChecker {
 public:
  MaterialChecker(const AnalysisSheet& sheet, const TextSource& material_sheet)
      : sheet_(sheet), material_sheet_(material_sheet) {}

  void CheckRegion(std::size_t r) {
    const RegionRow& row = sheet_.rows[r];
    const std::int32_t m = row.first_material;
    // A material's kind comes from the first row that names it, not from this row, so a row of
    // another kind can share a magnet's material.
    const std::size_t first_row = FirstRow(m);
    const std::string_view material_kind = sheet_.rows[first_row].kind;
    const bool magnet = material_kind == kMagnetKind;
    const Curve* curve = Find(m, material_kind == kHysteresisKind);
    // try_emplace succeeds only the first time, so each material's curve is checked once however
    // many rows use it; a material with no curve in the sheet is not checked.
    if (curve != nullptr && checked_.try_emplace(m, true).second) {
      if (magnet) {
        CheckMagnetCurve(m, *curve);
      } else {
        CheckSoftCurve(m, *curve);
      }
    }
    // A magnet row's kind and direction are still checked when the curve was checked earlier,
    // since each magnet row has its own direction.
    if (!magnet) return;
    if (row.kind != kMagnetKind) {
      Ana(sheet_.places.rows[r],
          RowName(r) + " is made of " + OfMaterial(m) + ", a magnet's (" + RowName(first_row) +
              ", which names it first, is " + Quoted(kMagnetKind) + "), but is not " +
              Quoted(kMagnetKind) +
              " itself: it has no magnet direction, and sheetsolve refuses it; give the magnet "
              "a material number of its own");
      return;
    }
    CheckDirection(r);
  }

  // stable_sort keeps findings that share a file and line in the order they were found.
  std::vector<FailureReason> Found() {
    // Ana.csv's lines, then Prop.csv's, each in line order.
    std::stable_sort(found_.begin(), found_.end(),
                     [](const FailureReason& a, const FailureReason& b) {
                       const bool a_ana = a.file == kAnalysisSheetName;
                       const bool b_ana = b.file == kAnalysisSheetName;
                       if (a_ana != b_ana) return a_ana;
                       return a.line < b.line;
                     });
    return std::move(found_);
  }

 private:
  std::size_t FirstRow(std::int32_t m) const {
    // at throws when m is not in material_index; the entry's row is the first region row that
    // names m.
    return static_cast<std::size_t>(sheet_.material_list[sheet_.material_index.at(m)].row);
  }

  const Curve* Find(std::int32_t m, bool hysteresis) {
    // One map entry per material, filled on the first call; an empty optional records that the
    // sheet has no row for it, so the sheet is searched once per material either way.
    auto [at, inserted] = curves_.try_emplace(m);
    if (inserted) {
      std::optional<MaterialRowFound> row = FindMaterialRow(material_sheet_, m, hysteresis);
      if (row) {
        Curve curve;
        curve.row = std::move(*row);
        for (const MaterialPoint& point : curve.row.points) {
          curve.written.push_back(
              {solver_files::AsWritten(point.first), solver_files::AsWritten(point.second)});
        }
        at->second = std::move(curve);
      }
    }
    return at->second ? &*at->second : nullptr;
  }

  void Ana(TextPosition at, std::string message) {
    found_.push_back({kAnalysisSheetName, at.line, at.column, std::move(message)});
  }
  void Prop(TextPosition at, std::string message) {
    found_.push_back({kMaterialSheetName, at.line, at.column, std::move(message)});
  }

  // Each pair of neighbouring points whose H or B does not rise.
  void CheckRising(std::int32_t m, const Curve& curve) {
    const std::vector<MaterialPoint>& points = curve.written;
    for (std::size_t k = 1; k < points.size(); ++k) {
      const MaterialPoint& from = points[k - 1];
      const MaterialPoint& to = points[k];
      const MaterialPoint& read_from = curve.row.points[k - 1];
      const MaterialPoint& read_to = curve.row.points[k];
      const std::string between =
          " between points " + std::to_string(k) + " and " + std::to_string(k + 1);
      // Writing the test as !(to > from) makes a NaN value count as not rising too.
      if (!(to.first > from.first)) {
        Prop(curve.row.places[k],
             OfMaterial(m) + ": H must rise from point to point, and " +
                 NotRising("H", from.first, to.first, read_from.first != read_to.first) + between +
                 ": sheetsolve refuses the curve");
      }
      if (!(to.second > from.second)) {
        Prop(curve.row.places[k],
             OfMaterial(m) + ": B must rise with H, and " +
                 NotRising("B", from.second, to.second, read_from.second != read_to.second) +
                 between + ": sheetsolve refuses the curve");
      }
    }
  }

  // read_apart says the read values differed and only rounding made them equal: H read as
  // 1.0000001 and 1.0000002 both write as 1, so the message says H stays at 1 and adds the
  // six-digit note.
  static std::string NotRising(const char* name, double from, double to, bool read_apart) {
    if (from != to)
      return std::string(name) + " falls from " + Shortest(from) + " to " + Shortest(to);
    std::string text = std::string(name) + " stays at " + Shortest(from);
    if (read_apart) text += " (to the six digits that the solver files hold)";
    return text;
  }

  void CheckSoftCurve(std::int32_t m, const Curve& curve) {
    const std::vector<MaterialPoint>& points = curve.written;
    if (points.empty()) {
      Prop(curve.row.head, OfMaterial(m) + " has no B-H points: sheetsolve refuses a region of it");
      return;
    }
    if (points.front().first != 0 || points.front().second != 0) {
      Prop(curve.row.places.front(),
           OfMaterial(m) +
               ": the B-H curve of a material that is not a magnet must start at (0, "
               "0), and its first point is (" +
               Shortest(points.front().first) + ", " + Shortest(points.front().second) +
               "): sheetsolve refuses the curve");
    }
    // A single point is reported here even when it is (0, 0); if it is not (0, 0), the start
    // warning above comes as well.
    if (points.size() == 1) {
      Prop(curve.row.head,
           OfMaterial(m) +
               ": the B-H curve has one point; a linear material takes two, (0, 0) and (H, B), "
               "and a nonlinear one more: sheetsolve refuses the curve");
      return;
    }
    // Comparing found_'s size before and after CheckRising tells whether it added anything.
    const std::size_t before = found_.size();
    CheckRising(m, curve);
    // The permeability test runs only for a clean two-point curve from (0, 0), a linear material,
    // where H of point 2 is above 0 and the division is sound.
    if (found_.size() != before || points.size() != 2 || points.front().first != 0 ||
        points.front().second != 0) {
      return;
    }
    // B 1.2566 T at H 1e6 A/m gives 1.2566e-6 / 1.25663706212e-6, about 1.0, which passes; B
    // entered in millitesla would give about 0.001 and be reported.
    const double relative = points[1].second / points[1].first / kMu0;
    if (relative < kLeastLinearPermeability) {
      Prop(curve.row.places[1],
           OfMaterial(m) + " is linear with a relative permeability of " + Figure(relative) +
               " (B " + Shortest(points[1].second) + " T at H " + Shortest(points[1].first) +
               " A/m), below 0.99: only a diamagnet goes below 1, and by a little; is B in "
               "another unit than the tesla?");
    }
  }

  void CheckMagnetCurve(std::int32_t m, const Curve& curve) {
    const std::vector<MaterialPoint>& points = curve.written;
    if (points.empty()) {
      Prop(curve.row.head, OfMaterial(m) + " has no B-H points: sheetsolve refuses a region of it");
      return;
    }
    const std::size_t before = found_.size();
    CheckRising(m, curve);
    const bool rising = found_.size() == before;
    const std::string hint =
        ": is its curve in tesla? A magnet's B is entered in 1e-4 T (12000 for 1.2 T)";
    const MaterialPoint& last = points.back();
    // The last point's B, converted by kMagnetValueDivisor, is taken as the remanence; fabs lets a
    // curve with negative B face the same test.
    const double remanence = last.second / solver_files::kMagnetValueDivisor;
    if (std::fabs(remanence) < kLeastRemanence) {
      Prop(curve.row.places.back(),
           OfMaterial(m) + " is a magnet of remanence " + Figure(remanence) + " T (its last B, " +
               Shortest(last.second) + ", in 1e-4 T), below 0.01 T" + hint);
    }
    // The slope needs two points and a rising curve, which makes its divisor, the H step,
    // positive.
    if (points.size() < 2 || !rising) return;
    const MaterialPoint& previous = points[points.size() - 2];
    // Slope of the last segment in tesla per A/m, divided by mu0; a curve entered in tesla instead
    // of 1e-4 T comes out far too small and is reported.
    const double recoil = (last.second - previous.second) / solver_files::kMagnetValueDivisor /
                          (last.first - previous.first) / kMu0;
    if (recoil < 1) {
      Prop(curve.row.places.back(),
           OfMaterial(m) + " is a magnet of recoil permeability " + Figure(recoil) +
               " (the slope of its last two points, B in 1e-4 T), below 1" + hint);
    }
  }

  void CheckDirection(std::size_t r) {
    std::size_t magnet = 0;
    // magnet_directions and magnet_values hold one entry per magnet row in row order, so the count
    // of magnet rows before r indexes this row's entry.
    for (std::size_t k = 0; k < r; ++k) magnet += sheet_.rows[k].kind == kMagnetKind ? 1 : 0;
    const std::array<double, 3>& direction = sheet_.magnet_directions[magnet];
    // Only the first two components are checked, in their written form; the third is not looked at
    // here.
    const double d1 = solver_files::AsWritten(direction[0]),
                 d2 = solver_files::AsWritten(direction[1]);
    const double length = std::hypot(d1, d2);
    // length > 0 fails for a zero vector and for NaN, and isfinite fails for infinity and NaN; the
    // message takes its wording from isfinite.
    if (length > 0 && std::isfinite(length)) return;
    Ana(sheet_.places.magnet_values[magnet],
        RowName(r) + " is a magnet whose direction (" + Shortest(d1) + ", " + Shortest(d2) + ") " +
            (std::isfinite(length) ? "has no length" : "is not finite") +
            ": sheetsolve refuses it; the two values give the direction of its remanence (0, 1: "
            "along +y)");
  }

  const AnalysisSheet& sheet_;
  const TextSource& material_sheet_;
  // Curves by material number, an empty optional where the sheet has none; checked_ marks the
  // materials whose curve was already checked.
  std::unordered_map<std::int32_t, std::optional<Curve>> curves_;
  std::unordered_map<std::int32_t, bool> checked_;
  std::vector<FailureReason> found_;
};

}  // namespace

// An empty used checks every row; otherwise a row past the end of used is skipped.
std::vector<FailureReason> CheckMaterialCurves(const AnalysisSheet& sheet,
                                               const std::vector<bool>& used,
                                               const TextSource& material_sheet) {
  MaterialChecker checker(sheet, material_sheet);
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    if (used.empty() || (r < used.size() && used[r])) checker.CheckRegion(r);
  }
  return checker.Found();
}

}  // namespace sheet
