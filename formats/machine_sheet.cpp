/*
 * Reads Machine.csv into a MachineSheet. The first row read is the header and is dropped, rows
 * with no fields are skipped, and every other row goes, wrapped in a MachineRow, to
 * SheetBuilder::Take, which picks a handler by an exact match on the first field. MachineRow reads
 * field k as a region number, a finite real or a turn count, and stops the run through FatalExit
 * at the row's line and the field's column on the first fault. SheetBuilder appends to the sheet
 * it references and checks each new row against the rows kept so far, so a duplicate is reported
 * against the earlier line.
 */
#include "formats/machine_sheet.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/closest_word.h"
#include "common/fatal_exit.h"
#include "common/int_field.h"
#include "common/quoted_text.h"
#include "common/real_field.h"
#include "formats/sheet_rows.h"
#include "formats/spreadsheet_habits.h"

namespace sheet {
namespace {

// A magnet's direction may turn this many times the polar angle, either way.
constexpr int kMostTurns = 1000;

// Reads the fields of one row by position, with field 0 as the keyword. It keeps references to the
// file name and the row, so it may be used only while both live; ReadMachineSheet builds a new one
// for each row.
class MachineRow {
 public:
  MachineRow(const std::string& file, const SheetRow& row) : file_(file), row_(row) {}

  // Every fault in a row ends here: the file, the row's line and a 1-based column go to FatalExit,
  // which does not return.
  [[noreturn]] void Fail(long column, std::string message) const {
    FatalExit({file_, row_.line, column, std::move(message)});
  }

  // Returns field k when it is present and not empty, and otherwise fails, naming what was wanted.
  // An empty field, as in "coil,,3", is reported at its own column. A missing field is placed just
  // past the last field: for a row "band" alone at column 1, asking for field 1 points at column
  // 5. Callers pass only rows with at least one field, so back() has an element.
  const SheetField& At(std::size_t k, const std::string& what) const {
    if (k < row_.fields.size() && !row_.fields[k].text.empty()) return row_.fields[k];
    const SheetField& last = k < row_.fields.size() ? row_.fields[k] : row_.fields.back();
    const long column =
        k < row_.fields.size() ? last.column : last.column + static_cast<long>(last.text.size());
    Fail(column, Quoted(row_.fields[0].text) + " needs " + what + ": found none");
  }

  void NoMoreThan(std::size_t count, const std::string& takes) const {
    // Rows with fewer than `count` fields pass; only too many are checked, and the message shows
    // the first extra field.
    if (row_.fields.size() <= count) return;
    const SheetField& extra = row_.fields[count];
    Fail(extra.column, Quoted(row_.fields[0].text) + " takes " + takes +
                           ", found a further field " + FoundField(extra));
  }

  // The field must convert in full to a whole number of at least 1, so "3x" fails because the
  // parse must end at the field's end. The region keeps the row's line and the field's column so
  // that later duplicate checks can point back at it.
  PlacedRegion Region(std::size_t k) const {
    const SheetField& field = At(k, "a region number");
    const char* first = field.text.data();
    const char* last = first + field.text.size();
    const IntParse parsed = ParseIntField(first, last, RangeEnd::ends_input);
    if (parsed.status != ParseStatus::converted || parsed.ptr != last || parsed.value < 1) {
      Fail(field.column, "expected a region number (a region row of Ana.csv, from 1), found " +
                             FoundField(field));
    }
    return {parsed.value, {row_.line, field.column}};
  }

  double Real(std::size_t k, const std::string& what) const {
    const SheetField& field = At(k, what);
    const char* first = field.text.data();
    const char* last = first + field.text.size();
    const RealParse parsed = ParseRealField(first, last, RangeEnd::ends_input);
    // The number must fill the whole field, and a value that parses but is not finite is refused.
    if (parsed.status != ParseStatus::converted || parsed.ptr != last ||
        !std::isfinite(parsed.value)) {
      Fail(field.column, "expected " + what + ", a number, found " + FoundField(field));
    }
    return parsed.value;
  }

  int Turns(std::size_t k) const {
    const SheetField& field = At(k, "how many times the direction turns with the polar angle");
    const char* first = field.text.data();
    const char* last = first + field.text.size();
    const IntParse parsed = ParseIntField(first, last, RangeEnd::ends_input);
    // N must lie within plus or minus kMostTurns: 1000 and -1000 pass, 1001 fails.
    if (parsed.status != ParseStatus::converted || parsed.ptr != last ||
        parsed.value < -kMostTurns || parsed.value > kMostTurns) {
      Fail(field.column,
           "expected how many times the direction turns with the polar angle, a "
           "whole number from -" +
               std::to_string(kMostTurns) + " to " + std::to_string(kMostTurns) +
               " (0 parallel, 1 radial), found " + FoundField(field));
    }
    return parsed.value;
  }

  const SheetRow& row() const { return row_; }

 private:
  const std::string& file_;
  const SheetRow& row_;
};

// Joins kMachineWords for messages: the first word stands bare, the last follows " or " and the
// others follow ", ", which gives "band, moving, magnet, winding or coil".
std::string KeywordList() {
  std::string list;
  for (std::size_t k = 0; k < kMachineWords.size(); ++k) {
    list += k == 0 ? "" : (k + 1 == kMachineWords.size() ? " or " : ", ");
    list += kMachineWords[k];
  }
  return list;
}

// Applies rows to the sheet in file order, and the checks depend on that order: a coil may name
// only a winding whose row came earlier, and duplicates are found only among rows already taken.
class SheetBuilder {
 public:
  explicit SheetBuilder(MachineSheet& sheet) : sheet_(sheet) {}

  void Take(const MachineRow& reader) {
    const SheetField& keyword = reader.row().fields[0];
    // The handlers return void, so `return Band(reader)` runs the handler and leaves Take.
    if (keyword.text == "band") return Band(reader);
    if (keyword.text == "moving") return Moving(reader);
    if (keyword.text == "magnet") return Magnet(reader);
    if (keyword.text == "winding") return NewWinding(reader);
    if (keyword.text == "coil") return Coil(reader);
    std::string message = "unknown row " + FoundField(keyword) + ": ";
    const std::string closest = ClosestWord(keyword.text, kMachineWords);
    // When ClosestWord returns an empty word, the message lists every keyword instead of
    // suggesting one.
    message +=
        closest.empty() ? "expected " + KeywordList() : "did you mean " + Quoted(closest) + "?";
    reader.Fail(keyword.column, message);
  }

 private:
  void Band(const MachineRow& reader) {
    // A second band row fails and points at the first one's line. has_band is set only after the
    // region and the field count pass.
    if (sheet_.has_band) {
      reader.Fail(reader.row().fields[0].column, "the band has a row already, at line " +
                                                     std::to_string(sheet_.band.at.line) +
                                                     ": a machine has one air-gap band");
    }
    sheet_.band = reader.Region(1);
    reader.NoMoreThan(2, "one region");
    sheet_.has_band = true;
  }

  void Moving(const MachineRow& reader) {
    // count is at least 2, so a bare "moving" row still asks for field 1 and fails for lack of a
    // region. Every later field is a region; rows add up, and a region repeated in the same row or
    // in an earlier one fails.
    const std::size_t count = std::max<std::size_t>(reader.row().fields.size(), 2);
    for (std::size_t k = 1; k < count; ++k) {
      const PlacedRegion region = reader.Region(k);
      for (const PlacedRegion& earlier : sheet_.moving) {
        if (earlier.number == region.number) {
          reader.Fail(region.at.column, "region " + std::to_string(region.number) +
                                            " is named as moving already, at line " +
                                            std::to_string(earlier.at.line));
        }
      }
      sheet_.moving.push_back(region);
    }
  }

  void Magnet(const MachineRow& reader) {
    MagnetPattern magnet;
    magnet.region = reader.Region(1);
    // The region is checked against earlier magnet rows before N is read, so a repeated region is
    // reported even when its N is bad.
    for (const MagnetPattern& earlier : sheet_.magnets) {
      if (earlier.region.number == magnet.region.number) {
        reader.Fail(magnet.region.at.column,
                    "magnet region " + std::to_string(magnet.region.number) +
                        " has a row already, at line " + std::to_string(earlier.region.at.line));
      }
    }
    magnet.turns = reader.Turns(2);
    reader.NoMoreThan(3, "a region and how many times the direction turns with the polar angle");
    sheet_.magnets.push_back(magnet);
  }

  void NewWinding(const MachineRow& reader) {
    const SheetField& name = reader.At(1, "a name");
    // Names must differ as exact strings. The current may be any finite number, including zero and
    // negative values.
    for (const Winding& earlier : sheet_.windings) {
      if (earlier.name == name.text) {
        reader.Fail(name.column, "winding " + Quoted(name.text) + " has a row already, at line " +
                                     std::to_string(earlier.at.line));
      }
    }
    Winding winding;
    winding.name = name.text;
    winding.at = {reader.row().line, name.column};
    winding.current = reader.Real(2, "the winding's current in A");
    reader.NoMoreThan(3, "a name and a current");
    sheet_.windings.push_back(std::move(winding));
  }

  void Coil(const MachineRow& reader) {
    const SheetField& name = reader.At(1, "the name of its winding");
    Winding* winding = nullptr;
    std::vector<std::string_view> names;
    // Looks up the winding by name among the rows already read, and collects every name so that a
    // miss can suggest the closest one.
    for (Winding& candidate : sheet_.windings) {
      if (candidate.name == name.text) winding = &candidate;
      names.push_back(candidate.name);
    }
    if (winding == nullptr) {
      std::string message = "no winding " + Quoted(name.text) + " has a row above this one";
      const std::string closest = ClosestWord(name.text, names);
      if (!closest.empty()) message += ": did you mean " + Quoted(closest) + "?";
      reader.Fail(name.column, message);
    }
    CoilSide side;
    side.region = reader.Region(2);
    // A region may be a coil side only once, over all windings, so every side of every winding is
    // searched.
    for (const Winding& other : sheet_.windings) {
      for (const CoilSide& earlier : other.sides) {
        if (earlier.region.number == side.region.number) {
          reader.Fail(side.region.at.column, "region " + std::to_string(side.region.number) +
                                                 " is a coil side already, of winding " +
                                                 Quoted(other.name) + " at line " +
                                                 std::to_string(earlier.region.at.line));
        }
      }
    }
    side.turns = reader.Real(3, "the coil's turns");
    // Turns must be above 0. fields[3] exists here because Real(3) has returned.
    if (side.turns <= 0) {
      reader.Fail(reader.row().fields[3].column,
                  "expected the coil's turns, a number above 0, found " +
                      FoundField(reader.row().fields[3]));
    }
    const SheetField& way = reader.At(4, "go or return");
    // "go" gives sign +1 and "return" gives -1. Matching is exact, so "Go" fails.
    if (way.text == "go" || way.text == "return") {
      side.sign = way.text == "go" ? 1 : -1;
    } else {
      reader.Fail(way.column, "expected go (the current along +z) or return (along -z), found " +
                                  FoundField(way));
    }
    reader.NoMoreThan(5, "its winding, a region, the turns and go or return");
    // winding points into sheet_.windings. It still points at the right element because no winding
    // is added between the lookup and this push.
    winding->sides.push_back(side);
  }

  MachineSheet& sheet_;
};

}  // namespace

MachineSheet ReadMachineSheet(const TextSource& source) {
  MachineSheet sheet;
  sheet.file = source.name();
  ReadWithSpreadsheetAdvice(source, [&] {
    SheetRows rows(source, "a machine row is a keyword, and a few names and numbers");
    SheetRow row;
    // The first row is the header and its content is not looked at, so only a source with no rows
    // fails here.
    if (!rows.Next(row)) {
      FatalExit({sheet.file, 1, 1, "the sheet is empty: expected a header line, then rows"});
    }
    SheetBuilder builder(sheet);
    while (rows.Next(row)) {
      // Rows with no fields are skipped, so Take can always read fields[0].
      if (row.fields.empty()) continue;
      builder.Take(MachineRow(sheet.file, row));
    }
  });
  return sheet;
}

}  // namespace sheet
