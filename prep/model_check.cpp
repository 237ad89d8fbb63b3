/*
 * Checks a model without writing any file: the preparation stages run in order with their outputs
 * discarded, and then warnings about the sheets and the mesh are gathered as FailureReason
 * entries. CheckModel reads Ana.csv, builds the B-H table, writes the control data and the node
 * and element files, and selects the fixed node; if any of these throws RunFailure, it returns
 * what the sheets say so far followed by that failure. When every stage passes, FindModelWarnings
 * adds the Prop.csv layout check, the region use found in the mesh, the curve check and the source
 * check. IntendedKind matches a kind text that is off by case, by one letter or by one swapped
 * pair.
 */
#include "prep/model_check.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_open.h"
#include "common/line_buffer.h"
#include "common/output_file.h"
#include "common/output_target.h"
#include "common/quoted_text.h"
#include "common/text_reader.h"
#include "common/text_source.h"
#include "formats/file_names.h"
#include "formats/model_msh_reader.h"
#include "prep/bh_table.h"
#include "prep/control_data.h"
#include "prep/fixed_point.h"
#include "prep/material_check.h"
#include "prep/node_element_files.h"
#include "prep/source_check.h"

namespace sheet {
namespace {

std::string RowName(std::size_t r) { return "region row " + std::to_string(r + 1); }

FailureReason At(const char* file, TextPosition position, std::string message) {
  return {file, position.line, position.column, std::move(message)};
}

// ---- Ana.csv ----

void CheckDimension(const AnalysisSheet& sheet, std::vector<FailureReason>& warnings) {
  if (sheet.IsTwoDimensional()) return;
  warnings.push_back({kAnalysisSheetName, 2, 1,
                      "line 2 begins with " + Quoted(sheet.dimension_keyword) + ", not \"" +
                          std::string(kTwoDimensionalKeyword) +
                          "\": the solver files will say that the model is not two-dimensional"});
}

void CheckKinds(const AnalysisSheet& sheet, std::vector<FailureReason>& warnings) {
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const RegionRow& row = sheet.rows[r];
    if (row.kind_goes_on) continue;
    // Only a near miss of a known kind is reported; an exact match or an unrelated text gives an
    // empty view.
    const std::string_view meant = IntendedKind(row.kind);
    if (meant.empty()) continue;
    warnings.push_back(At(kAnalysisSheetName, sheet.places.rows[r],
                          RowName(r) + " has the kind " + Quoted(row.kind) + ", which is not " +
                              Quoted(meant) +
                              ": only the exact text, in capitals, gives a region that meaning"));
  }
}

std::string_view KindOfMaterial(const AnalysisSheet& sheet, std::int32_t material) {
  const auto found = sheet.material_index.find(material);
  // Expects material to be in material_index; in CheckMaterials the call at() just before it
  // throws first for a material that is not.
  return sheet.rows[sheet.material_list[found->second].row].kind;
}

void CheckMaterials(const AnalysisSheet& sheet, const MaterialState& materials,
                    std::vector<FailureReason>& warnings) {
  for (std::size_t i = 0; i < sheet.material_list.size(); ++i) {
    const MaterialListEntry& entry = sheet.material_list[i];
    // material_properties is indexed like material_list; an entry past its end, or one not set,
    // means Prop.csv has no row for the material.
    if (i < materials.material_properties.size() && materials.material_properties[i].set) continue;
    const auto r = static_cast<std::size_t>(entry.row);
    warnings.push_back(At(kAnalysisSheetName, sheet.places.rows[r],
                          RowName(r) + " names material " + std::to_string(entry.material) +
                              ", which has no row in Prop.csv: its B-H block will be empty"));
  }
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const RegionRow& row = sheet.rows[r];
    if (row.kind != kMagnetKind) continue;
    // A magnet row is fine when some magnet entry carries its first material.
    const bool has_value =
        std::any_of(materials.magnets.begin(), materials.magnets.end(), [&](const MagnetEntry& m) {
          return static_cast<std::int32_t>(m.material) == row.first_material;
        });
    if (has_value) continue;
    const std::string material = "material " + std::to_string(row.first_material);
    const std::size_t first_row = static_cast<std::size_t>(
        sheet.material_list[sheet.material_index.at(row.first_material)].row);
    // When the material's first row is not a magnet row, that row gave the material its kind;
    // otherwise the material lacks a row in Prop.csv.
    const std::string why = KindOfMaterial(sheet, row.first_material) != kMagnetKind
                                ? material + " is first named by " + RowName(first_row) +
                                      ", which is not " + Quoted(kMagnetKind) +
                                      ", and a material takes the kind of that row"
                                : material + " has no row in Prop.csv";
    warnings.push_back(At(kAnalysisSheetName, sheet.places.rows[r],
                          RowName(r) + " is a magnet (" + std::string(kMagnetKind) + "), but " +
                              material + " gets no magnet value: " + why));
  }
}

void CheckCoilCount(const AnalysisSheet& sheet, std::vector<FailureReason>& warnings) {
  // Coil entries are read per coil row whatever the declared count, so a mismatch is only a
  // warning.
  if (sheet.declared_coil_count == sheet.coil_row_count) return;
  warnings.push_back(At(kAnalysisSheetName, sheet.places.coil_count,
                        "the coil entry count is " + std::to_string(sheet.declared_coil_count) +
                            ", but " + std::to_string(sheet.coil_row_count) +
                            (sheet.coil_row_count == 1 ? " region row is " : " region rows are ") +
                            Quoted(kCoilKind) +
                            ": one coil entry is read for each, whatever the count"));
}

// ---- Prop.csv ----

// The comma-separated fields of a line, without its line end.
std::vector<std::string_view> Fields(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    // With no comma left, find returns npos and substr takes the rest of the line, so "a,,b" gives
    // three fields and an empty line gives one empty field.
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars rejects a leading plus, so one is dropped first; " +12 " gives 12, while "12x" and
  // "" give no value.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsReal(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  // Since from_chars reads inf and nan as numbers, a name such as inf counts as real here.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// "index,H,B" and perhaps more numbers.
bool LooksLikePointLine(const std::vector<std::string_view>& fields) {
  // Head lines are told apart from point lines by a second field that is not a number.
  return fields.size() >= 3 && WholeNumber(fields[0]) && IsReal(fields[1]) && IsReal(fields[2]);
}

// "material,name,point count,...", the name not a number.
bool LooksLikeHeadLine(const std::vector<std::string_view>& fields) {
  return fields.size() >= 3 && WholeNumber(fields[0]) && !Trimmed(fields[1]).empty() &&
         !IsReal(fields[1]) && WholeNumber(fields[2]);
}

bool IsBlank(const std::vector<std::string_view>& fields) {
  return std::all_of(fields.begin(), fields.end(),
                     [](std::string_view f) { return Trimmed(f).empty(); });
}

// Walks the material rows line by line, as a person reading the sheet would
// see them, and compares each row's point count with the lines that follow.
void CheckMaterialSheet(std::vector<FailureReason>& warnings) {
  // A missing Prop.csv gives no warning here.
  if (!FileExists(kMaterialSheetName)) return;
  TextReader prop(OpenInput(kMaterialSheetName), kMaterialSheetName);
  LineBuffer line;
  long number = 0;
  // Reads one line, counts it in number and splits it into fields; nullopt at end of file.
  const auto next = [&]() -> std::optional<std::vector<std::string_view>> {
    if (!ReadLine(prop, line)) return std::nullopt;
    ++number;
    return Fields(line.view());
  };
  // The first line holds the row count, which is read and not checked.
  auto fields = next();  // the row count
  if (!fields) return;
  const auto at = [&](long line_number, std::string message) {
    warnings.push_back({kMaterialSheetName, line_number, 1, std::move(message)});
  };
  fields = next();
  while (fields) {
    // Lines that are not head lines are passed over until the next head line.
    if (IsBlank(*fields) || !LooksLikeHeadLine(*fields)) {
      fields = next();
      continue;
    }
    const std::int64_t material = *WholeNumber((*fields)[0]);
    const std::int64_t count = *WholeNumber((*fields)[2]);
    const std::string of = "material " + std::to_string(material) + " (point count " +
                           std::to_string(count) + ", line " + std::to_string(number) + ")";
    std::int64_t p = 0;
    // Reads up to count lines as points, stopping early at a line that looks like a head and not a
    // point: count 3 with only two point lines before the next material reaches that head at p = 2
    // and reports point 3.
    for (; p < count && (fields = next()); ++p) {
      if (LooksLikeHeadLine(*fields) && !LooksLikePointLine(*fields)) {
        at(number, of + " reads this line, which looks like the head line of a material, as " +
                       "its point " + std::to_string(p + 1) + ": is the point count too large?");
        break;
      }
    }
    if (p < count) {
      // End of file before count points ends the walk without a warning.
      if (fields) continue;  // the head line found takes its own turn
      break;
    }
    // After the last point, a further point-like line means the count was too small; every such
    // line is skipped so the warning is given once per material.
    fields = next();
    if (fields && LooksLikePointLine(*fields)) {
      at(number, "this line looks like a point line, but " + of +
                     " has been read to its end: is the point count too small?");
      while (fields && LooksLikePointLine(*fields)) fields = next();
    }
  }
}

// ---- Model.msh ----

// An element's area in m2, its corners in millimetres; 0 when a corner is
// not a node of the mesh.
double ElementArea(const MeshElement& element, const std::vector<MeshNode>& nodes) {
  double twice = 0;
  // Shoelace sum over the corners in order, closing from the last back to the first: the corners
  // (0,0), (10,0) and (0,10) give twice = 100, so 50 mm2, or 5e-5 m2.
  for (int k = 0; k < element.node_count; ++k) {
    const std::int32_t a = element.nodes[k];
    const std::int32_t b = element.nodes[(k + 1) % element.node_count];
    if (a < 1 || b < 1 || static_cast<std::size_t>(a) > nodes.size() ||
        static_cast<std::size_t>(b) > nodes.size()) {
      // A corner outside 1 to the node count makes the area 0 instead of indexing out of range.
      return 0;
    }
    const MeshNode& p = nodes[static_cast<std::size_t>(a - 1)];
    const MeshNode& q = nodes[static_cast<std::size_t>(b - 1)];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) / 2 * 1e-6;
}

// The region rows that elements use and their areas; warns of each region
// number that has no row, at the first element that names it.
RegionUse CheckMeshRegions(const AnalysisSheet& sheet, std::vector<FailureReason>& warnings) {
  const std::size_t rows = sheet.rows.size();
  RegionUse use;
  use.used.assign(rows, false);
  use.area.assign(rows, 0.0);
  // Region numbers already warned of, so that each is reported once.
  std::vector<std::int32_t> reported;
  {
    TextReader mesh(OpenInput(kMeshFileName), kMeshFileName);
    LineBuffer line;
    const MeshCounts counts = ReadMeshCounts(mesh, line);
    ReadMeshNodeBlockStart(mesh, line);
    std::vector<MeshNode> nodes;
    // max with 0 keeps a negative node count from becoming a huge size_t reserve.
    nodes.reserve(static_cast<std::size_t>(std::max(counts.node_count, 0)));
    for (std::int64_t i = 1; i <= counts.node_count; ++i) nodes.push_back(ReadMeshNode(mesh, i));
    ReadMeshElementBlockStart(mesh, line);
    for (std::int64_t j = 1; j <= counts.element_count; ++j) {
      const MeshElement element = ReadMeshElementHead(mesh, j);
      // Region numbers count from 1 and match region rows in order.
      if (element.region >= 1 && static_cast<std::size_t>(element.region) <= rows) {
        const auto r = static_cast<std::size_t>(element.region - 1);
        use.used[r] = true;
        use.area[r] += ElementArea(element, nodes);
      } else if (std::find(reported.begin(), reported.end(), element.region) == reported.end()) {
        reported.push_back(element.region);
        // The line reported is where the reader stands after the element's head.
        warnings.push_back({kMeshFileName, mesh.Position().line, 1,
                            "element " + std::to_string(j) + " is in region " +
                                std::to_string(element.region) + ", which has no region row in " +
                                "Ana.csv (it has " + std::to_string(rows) + ")"});
      }
      // The tail is read for every element, so the next head is read from the right place.
      ReadMeshElementTail(mesh, j);
    }
  }
  for (std::size_t r = 0; r < rows; ++r) {
    if (use.used[r]) continue;
    warnings.push_back(At(
        kAnalysisSheetName, sheet.places.rows[r],
        RowName(r) + " (" + Quoted(sheet.rows[r].kind) + ") is used by no element of Model.msh"));
  }
  return use;
}

// What Ana.csv says by itself, and with what the B-H stage found.
std::vector<FailureReason> SheetWarnings(const AnalysisSheet& sheet,
                                         const MaterialState* materials) {
  std::vector<FailureReason> warnings;
  CheckDimension(sheet, warnings);
  CheckKinds(sheet, warnings);
  // Without the B-H stage's results the material checks are skipped.
  if (materials != nullptr) CheckMaterials(sheet, *materials, warnings);
  CheckCoilCount(sheet, warnings);
  return warnings;
}

void Append(std::vector<FailureReason>& to, std::vector<FailureReason>&& more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

std::string_view IntendedKind(std::string_view kind) {
  for (const std::string_view meant : {kCoilKind, kMagnetKind, kHysteresisKind}) {
    // Exact matches and texts of another length are skipped, so only a same-length near miss can
    // be returned.
    if (kind == meant || kind.size() != meant.size()) continue;
    std::string upper(kind);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::size_t first = meant.size();
    int differ = 0;
    for (std::size_t i = 0; i < meant.size(); ++i) {
      if (upper[i] == meant[i]) continue;
      // differ counts the differing positions, and first keeps the first of them.
      if (differ++ == 0) first = i;
    }
    // Two differences count only as neighbours swapped: "PAMG" against "PMAG" differs at 1 and 2
    // with A and M crossed, so it gives "PMAG"; "pmag" differs nowhere once upper-cased.
    const bool swapped = differ == 2 && first + 1 < meant.size() &&
                         upper[first] == meant[first + 1] && upper[first + 1] == meant[first];
    if (differ <= 1 || swapped) return meant;
  }
  return {};
}

std::vector<FailureReason> FindModelWarnings(const AnalysisSheet& sheet,
                                             const MaterialState& materials) {
  std::vector<FailureReason> warnings = SheetWarnings(sheet, &materials);
  // Mesh warnings are kept apart and appended after all the others, even when a later check
  // throws.
  std::vector<FailureReason> mesh;
  try {
    CheckMaterialSheet(warnings);
    const RegionUse use = CheckMeshRegions(sheet, mesh);
    Append(warnings, CheckMaterialCurves(sheet, use.used, TextSource::File(kMaterialSheetName)));
    Append(warnings, CheckSources(sheet, materials, use));
  } catch (const RunFailure&) {
    // A file changed since the run read it: what was found so far stands.
  }
  Append(warnings, std::move(mesh));
  return warnings;
}

std::vector<FailureReason> CheckModel() {
  AnalysisSheet sheet;
  MaterialState materials;
  bool sheet_read = false;
  bool materials_read = false;
  try {
    // Places are kept so that each warning can name a line and column.
    ReadAnalysisSheet(sheet, /*keep_places=*/true);
    sheet_read = true;
    // Outputs are opened as Discarded, so the stages run as in a real run but write nothing.
    OutputFile bh_table(OutputFile::Discarded{}, kBhTableName);
    WriteBhTable(TextSource::File(kMaterialSheetName), bh_table, sheet, materials);
    materials_read = true;
    OpenMesh mesh;
    mesh.reader = std::make_unique<TextReader>(OpenInput(kMeshFileName), kMeshFileName);
    OutputFile control(OutputFile::Discarded{}, kControlDataName);
    LineBuffer line;
    // The control stage reads the mesh header and counts; the node and element stage continues on
    // the same reader and line and returns the centre for the second pass.
    mesh.counts =
        WriteControlData(*mesh.reader, control, sheet, materials.property_row_count, line);
    const ModelCentre centre =
        WriteNodeAndElementFiles(mesh, OutputTarget::Discarded(kNodeDataName),
                                 OutputTarget::Discarded(kElementDataName), line);
    // A second reader starts Model.msh from the top, as the fixed-node stage of a run does.
    TextReader second_pass(OpenInput(kMeshFileName), kMeshFileName);
    SelectFixedNode(second_pass, sheet, centre);
  } catch (const RunFailure& failure) {
    // What the sheets say as far as they were read (a material sheet that
    // fails is often one whose point counts are off), then the failure that
    // a run would end with; the mesh is not looked at further.
    std::vector<FailureReason> problems;
    // Sheet warnings need Ana.csv read, and the material checks need the B-H stage to have
    // finished too.
    if (sheet_read) {
      problems = SheetWarnings(sheet, materials_read ? &materials : nullptr);
      try {
        CheckMaterialSheet(problems);
        if (materials_read) {
          // The mesh failed: every region row counts as used.
          Append(problems, CheckMaterialCurves(sheet, {}, TextSource::File(kMaterialSheetName)));
          // An empty RegionUse stands for a mesh that was not read.
          Append(problems, CheckSources(sheet, materials, RegionUse{}));
        }
      } catch (const RunFailure&) {
        // Cannot be opened now: the failure below stands alone.
      }
    }
    // The run's failure comes last, after every warning found.
    problems.push_back(failure.reason());
    return problems;
  }
  // Every stage passed, so the full set of warnings is gathered.
  return FindModelWarnings(sheet, materials);
}

}  // namespace sheet
