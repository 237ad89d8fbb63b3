/*
 * Reads the sweep table named by the options and chooses its columns. It builds one series per
 * chosen y column over every row, draws them into a replacing output, and returns the summary
 * line. The title lists the y columns' names, comma-separated, then "against" and the x column's
 * name; the summary repeats that text.
 */
#include "view/curves_run.h"

#include "common/replacing_output.h"
#include "formats/sweep_results.h"
#include "view/curve_columns.h"
#include "view/curve_picture.h"
#include "view/picture_text.h"

namespace sheet {

std::string RunCurves(const ViewOptions& options) {
  const std::string& file = options.curves_file;
  const SweepResults table = ReadSweepResultsFile(file);
  const CurveColumns chosen = ChooseCurveColumns(table, options.columns);

  CurvePlotContent content;
  content.x_heading = DisplayText(table.Heading(chosen.x));
  content.y_heading = DisplayText(YHeading(table, chosen.y));
  std::string drawn;
  for (const std::size_t k : chosen.y) {
    CurveSeries series;
    series.label = DisplayText(table.Heading(k));
    for (const SweepResultsRow& row : table.rows) {
      // Every row is kept, NaN included, so that DrawSeries breaks the curve where a row has no
      // value.
      series.x.push_back(row.values[chosen.x]);
      series.y.push_back(row.values[k]);
    }
    content.series.push_back(std::move(series));
    if (!drawn.empty()) drawn += ", ";
    drawn += table.columns[k].name;
  }
  drawn += " against " + table.columns[chosen.x].name;
  content.title = DisplayText(drawn);

  ReplacingOutput picture(options.picture_name);
  const std::string described = DrawCurves(options, content, picture.out());
  picture.Complete();
  picture.Commit();
  const std::size_t points = table.rows.size();
  return "drew " + drawn + " at " + std::to_string(points) + (points == 1 ? " point" : " points") +
         " of " + file + " into " + options.picture_name + " (" + described + ")";
}

}  // namespace sheet
