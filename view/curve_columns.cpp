/*
 * Picks which columns of a sweep table the curves are drawn from, and builds the y axis's heading.
 * ChooseCurveColumns takes x from XColumn. It takes y either from the names given, each resolved
 * by NamedColumn, or by default from the columns whose names begin with "torque by". NamedColumn
 * ends the run with a hint when a name is missing. YHeading reads only the chosen y columns' names
 * and units.
 */
#include "view/curve_columns.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/closest_word.h"
#include "common/fatal_exit.h"
#include "common/quoted_text.h"

namespace sheet {
namespace {

// True when at least one row holds a number in column k; a table without rows gives false.
bool AnyValue(const SweepResults& table, std::size_t k) {
  for (const SweepResultsRow& row : table.rows) {
    if (!std::isnan(row.values[k])) return true;
  }
  return false;
}

std::size_t XColumn(const SweepResults& table) {
  // The angle is chosen only if it varies; otherwise the first varying "current " column, and
  // column 0 when neither exists, even if column 0 is constant.
  if (const auto angle = table.Find("angle"); angle && table.Varies(*angle)) return *angle;
  for (std::size_t k = 0; k < table.columns.size(); ++k) {
    if (table.columns[k].name.starts_with("current ") && table.Varies(k)) return k;
  }
  return 0;
}

std::size_t NamedColumn(const SweepResults& table, const std::string& name) {
  if (const auto k = table.Find(name)) return *k;
  std::vector<std::string_view> names;
  for (const SweepResultsColumn& column : table.columns) names.push_back(column.name);
  std::string message = "no column " + Quoted(name) + ", which --columns names";
  const SweepResultsColumn bare = SplitHeading(name);
  const std::string closest = ClosestWord(name, names);
  // When a unit was split off and the bare name is a column, the hint to drop the unit wins over
  // any closest-word guess.
  if (!bare.unit.empty() && table.Find(bare.name)) {
    message += ": name it without its unit, " + Quoted(bare.name);
  } else if (!closest.empty()) {
    message += ": did you mean " + Quoted(closest) + "?";
  } else {
    // With no close word, every column name is listed in table order.
    message += "; the columns are ";
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (k > 0) message += ", ";
      message += Quoted(names[k]);
    }
  }
  FatalExit({table.file, 1, 1, message});
}

}  // namespace

CurveColumns ChooseCurveColumns(const SweepResults& table, const std::vector<std::string>& names) {
  CurveColumns chosen;
  chosen.x = XColumn(table);
  for (const std::string& name : names) chosen.y.push_back(NamedColumn(table, name));
  // Given names decide y alone, duplicates kept, and the torque default is skipped.
  if (!names.empty()) return chosen;
  std::vector<std::size_t> torques;
  for (std::size_t k = 0; k < table.columns.size(); ++k) {
    if (!table.columns[k].name.starts_with("torque by ")) continue;
    torques.push_back(k);
    if (AnyValue(table, k)) chosen.y.push_back(k);
  }
  // If every torque column is all NaN, they are all drawn anyway; only a table with no "torque by"
  // column fails below.
  if (chosen.y.empty()) chosen.y = torques;
  if (chosen.y.empty()) {
    FatalExit({table.file, 1, 1,
               "no torque column (\"torque by the band\", \"torque by virtual work\") to draw: "
               "name the columns with --columns"});
  }
  return chosen;
}

std::string YHeading(const SweepResults& table, const std::vector<std::size_t>& y) {
  if (y.size() == 1) return table.Heading(y[0]);
  std::vector<std::string> units;
  for (const std::size_t k : y) {
    const std::string& unit = table.columns[k].unit;
    if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
  }
  // Mixed units give the distinct non-empty units in first-seen order, such as "N m/m, Wb/m".
  if (units.size() > 1) {
    std::string heading;
    for (const std::string& unit : units) {
      if (unit.empty()) continue;
      if (!heading.empty()) heading += ", ";
      heading += unit;
    }
    return heading;
  }
  // The whole words that every name begins with, less a last "by".
  std::string_view common = table.columns[y[0]].name;
  for (const std::size_t k : y) {
    const std::string_view name = table.columns[k].name;
    std::size_t same = 0;
    while (same < common.size() && same < name.size() && common[same] == name[same]) ++same;
    // For "torque by the band" against "torque by virtual work", same is 10, where common holds
    // 't', so it is cut back to the space at 9: "torque by", and then "torque".
    const bool whole = same == common.size() || common[same] == ' ';
    const bool whole_in_name = same == name.size() || name[same] == ' ';
    if (!(whole && whole_in_name)) {
      const std::size_t blank = common.substr(0, same).rfind(' ');
      same = blank == std::string_view::npos ? 0 : blank;
    }
    common = common.substr(0, same);
  }
  if (common.ends_with(" by")) common.remove_suffix(3);
  std::string heading(common);
  // With no shared words the heading is the unit alone, such as "(A)".
  if (units[0].empty()) return heading;
  if (!heading.empty()) heading += ' ';
  heading += '(';
  heading += units[0];
  heading += ')';
  return heading;
}

}  // namespace sheet
