/*
 * Solves one model at each point of a sweep table. First it maps each table column to a winding
 * and checks that every point's angle has a band to turn, all before any output is opened. For
 * each point it sets the currents, passes them to the model, the problem and the solver in that
 * order, turns the air gap, solves, summarises and appends a row. The results table and the
 * optional fields folder are written aside and put in place only after every point has succeeded.
 * A RunFailure becomes a FatalExit that names the point's row. A single solver serves every point.
 */
#include "solve/sweep_run.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/closest_word.h"
#include "common/fatal_exit.h"
#include "common/quoted_text.h"
#include "common/replacing_output.h"
#include "formats/file_names.h"
#include "solve/machine_setup.h"
#include "solve/message_numbers.h"
#include "solve/result_output.h"
#include "solve/solve_summary.h"

namespace sheet {
namespace {

// One degree in radians; sweep angles are given in degrees.
constexpr double kDegree = std::numbers::pi / 180;

// -0 would read as a sign where there is no value.
std::string Value(double value) { return Shortest(value == 0 ? 0.0 : value); }

// The winding of each column; FatalExit at the header for a name that no
// winding has.
std::vector<std::size_t> ColumnWindings(const SweepTable& table,
                                        const std::vector<MachineWinding>& windings) {
  std::vector<std::string_view> names;
  for (const MachineWinding& winding : windings) names.push_back(winding.name);
  std::vector<std::size_t> found;
  for (const SweepColumn& column : table.columns) {
    std::size_t k = 0;
    while (k < windings.size() && windings[k].name != column.winding) ++k;
    if (k == windings.size()) {
      std::string message = "no winding " + Quoted(column.winding) + " in " + kMachineSheetName;
      const std::string closest = ClosestWord(column.winding, names);
      if (!closest.empty()) message += ": did you mean " + Quoted(closest) + "?";
      // This is added after any suggestion, so an empty winding list says so explicitly.
      if (windings.empty()) message.append(": it has no winding rows");
      FatalExit({table.file, column.at.line, column.at.column, message});
    }
    // found[c] is the index in windings of the winding for table column c.
    found.push_back(k);
  }
  return found;
}

std::string Header(const MagnetostaticProblem& problem,
                   const std::vector<std::vector<std::int32_t>>& groups) {
  const SolverModel& model = problem.model();
  const bool axi = model.axisymmetric;
  // The columns here must come in the same order as the values Row adds.
  std::string header = "point,angle (deg)";
  for (const MachineWinding& winding : problem.machine().windings) {
    header += ",current " + winding.name + " (A)";
  }
  header += axi ? ",torque by the band (N m),torque by virtual work (N m)"
                : ",torque by the band (N m/m),torque by virtual work (N m/m)";
  for (const MachineWinding& winding : problem.machine().windings) {
    header += ",flux linkage " + winding.name + (axi ? " (Wb)" : " (Wb/m)");
  }
  header += axi ? ",energy (J),coenergy (J)" : ",energy (J/m),coenergy (J/m)";
  for (const std::vector<std::int32_t>& group : groups) {
    std::string label;
    for (const std::int32_t r : group) {
      if (!label.empty()) label += '+';
      // A group's label joins its region numbers with '+'. Regions 3 and 5 give "3+5", and so
      // "force x 3+5 (N/m)".
      label += std::to_string(RegionNumber(model, static_cast<std::size_t>(r)));
    }
    header +=
        axi ? ",force r " + label + " (N),force z " + label + " (N),torque " + label + " (N m)"
            : ",force x " + label + " (N/m),force y " + label + " (N/m),torque " + label +
                  " (N m/m)";
  }
  return header + "\r\n";
}

std::string Row(std::size_t number, double angle, const SolveSummary& summary,
                const MagnetostaticProblem& problem) {
  // A sector scales the torques, flux linkages, energy and co-energy to the whole machine, but not
  // the groups' forces. For example, 4 sectors and a band torque of 0.5 give 2.
  const double whole = summary.sectors > 0 ? summary.sectors : 1;
  std::string row = std::to_string(number);
  const auto add = [&row](const std::string& value) { row.append(",").append(value); };
  add(Value(angle));
  for (const MachineWinding& winding : problem.machine().windings) add(Value(winding.current));
  // Without a machine torque, the band column is left empty and the virtual-work column takes the
  // total torque.
  add(summary.has_machine_torque ? Value(whole * summary.machine.band) : std::string());
  add(Value(whole *
            (summary.has_machine_torque ? summary.machine.virtual_work : summary.total.torque)));
  for (const WindingSummary& winding : summary.windings) add(Value(whole * winding.flux_linkage));
  add(Value(whole * summary.total.energy));
  add(Value(whole * summary.total.coenergy));
  for (const RegionSummary& group : summary.groups) {
    add(Value(group.force_x));
    add(Value(group.force_y));
    add(Value(group.torque));
  }
  return row.append("\r\n");
}

// "0001": four digits at least.
std::string PointFolder(const std::string& base, std::size_t number) {
  std::string name = std::to_string(number);
  // Pads to four digits: 7 becomes "0007", while 12345 stays as it is.
  if (name.size() < 4) name.insert(0, 4 - name.size(), '0');
  return base + "/" + name + "/";
}

// The fields' folder, written aside and put in place of the old one at the
// end; removed again when the run fails first.
class FieldsFolder {
 public:
  // Any leftover aside folder is removed first, so that creating it starts empty. If the creation
  // fails, the run ends.
  FieldsFolder() : aside_(std::string(kSweepFieldsFolder) + ".partial") {
    std::error_code error;
    std::filesystem::remove_all(aside_, error);
    if (!std::filesystem::create_directory(aside_, error)) Fail(aside_, error);
  }
  ~FieldsFolder() {
    // An uncommitted folder is removed when the object is destroyed.
    if (committed_) return;
    std::error_code error;
    std::filesystem::remove_all(aside_, error);
  }
  FieldsFolder(const FieldsFolder&) = delete;
  FieldsFolder& operator=(const FieldsFolder&) = delete;

  std::string Point(std::size_t number) const {
    const std::string folder = PointFolder(aside_, number);
    std::error_code error;
    // create_directory returns false for an existing folder, so each point number is made only
    // once.
    if (!std::filesystem::create_directory(folder, error)) Fail(folder, error);
    return folder;
  }

  void Commit() {
    std::error_code error;
    // The old fields folder, if there is one, is removed before the aside folder is renamed into
    // its place.
    std::filesystem::remove_all(kSweepFieldsFolder, error);
    if (error) Fail(kSweepFieldsFolder, error);
    std::filesystem::rename(aside_, kSweepFieldsFolder, error);
    if (error) Fail(kSweepFieldsFolder, error);
    committed_ = true;
  }

 private:
  [[noreturn]] static void Fail(const std::string& name, const std::error_code& error) {
    FatalExit({name, 0, 0, "cannot make the sweep's fields folder: " + error.message()});
  }

  std::string aside_;
  bool committed_ = false;
};

}  // namespace

void TurnMovingResults(const MagnetostaticProblem& problem, SolveResult& result) {
  const AirGap* gap = problem.air_gap();
  if (gap == nullptr || gap->angle() == 0) return;
  // A rotation by the gap angle. At 90°, (1, 0) becomes (0, 1).
  const double c = std::cos(gap->angle()), s = std::sin(gap->angle());
  const auto turn = [c, s](std::array<double, 2>& v) {
    v = {c * v[0] - s * v[1], s * v[0] + c * v[1]};
  };
  const SolverModel& model = problem.model();
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    // Only elements of moving regions turn; the fixed part is already in the fixed frame.
    if (!problem.machine().moving[static_cast<std::size_t>(model.elements[e].region)]) continue;
    turn(result.centroid[e]);
    turn(result.element_b[e]);
  }
}

SweepReport RunSweep(SolverModel& model, MagnetostaticProblem& problem, const SweepTable& table,
                     const std::vector<std::vector<std::int32_t>>& groups,
                     const SolveOptions& options, bool fields) {
  // A working copy: each point overwrites only the columns' windings. The other windings keep the
  // problem's currents, and the column windings carry their values until the next point.
  std::vector<MachineWinding> windings = problem.machine().windings;
  const std::vector<std::size_t> columns = ColumnWindings(table, windings);
  // Checked for all points before any file is opened, so a bad row changes nothing on disk.
  for (const SweepPoint& point : table.points) {
    if (point.angle != 0 && problem.air_gap() == nullptr) {
      FatalExit({table.file, point.line, 1,
                 "the point turns the rotor by " + Value(point.angle) + " deg, but " +
                     kMachineSheetName + " names no band to turn it in"});
    }
  }
  ReplacingOutput results(kSweepResultsName);
  results.out().Write(Header(problem, groups));
  std::optional<FieldsFolder> folder;
  if (fields) folder.emplace();
  MagnetostaticSolver solver(problem, options);
  SweepReport report;
  for (std::size_t k = 0; k < table.points.size(); ++k) {
    const SweepPoint& point = table.points[k];
    try {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        windings[columns[c]].current = point.currents[c];
      }
      // The order matters: the model's currents first, then the problem's, and then the solver is
      // told before it solves.
      ApplyWindingCurrents(model, windings);
      problem.UpdateCurrents(windings);
      solver.CurrentsChanged();
      if (problem.air_gap() != nullptr) problem.air_gap()->Turn(point.angle * kDegree);
      SolveResult result = solver.Solve();
      SolveSummary summary = SummariseSolve(problem, result, groups);
      results.out().Write(Row(k + 1, point.angle, summary, problem));
      report.newton_steps += result.newton_steps;
      report.factorisations = result.factorisations;
      if (folder) {
        // Turned after the summary and the row have been made from the unturned result, and only
        // for the files.
        TurnMovingResults(problem, result);
        WriteResultFiles(model, result, summary, folder->Point(k + 1));
      }
    } catch (const RunFailure& failure) {
      const FailureReason& reason = failure.reason();
      std::string where;
      if (!reason.file.empty()) {
        where = reason.file + (reason.line > 0 ? ":" + std::to_string(reason.line) : "") + ": ";
      }
      FatalExit({table.file, point.line, 1,
                 "point " + std::to_string(k + 1) + " fails: " + where + reason.message});
    }
    // Counted only after a point succeeds.
    ++report.points;
  }
  results.Complete();
  // The fields folder is put in place before the results table.
  if (folder) folder->Commit();
  results.Commit();
  return report;
}

}  // namespace sheet
