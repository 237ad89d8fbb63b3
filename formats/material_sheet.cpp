/*
 * Reads Prop.csv step by step from a TextReader: first the row count, then for each row the
 * material number with the name skipped. An unwanted row is passed over by counting its lines; the
 * wanted one has its head and its points read. FindMaterialRow chains these steps from the file's
 * start and stops at the first row whose number matches. Each Expect call takes a callable that
 * builds the error text, so that text is built only when a read fails.
 */
#include "formats/material_sheet.h"

#include <string>

#include "common/expect.h"
#include "common/field_scanner.h"

namespace sheet {
namespace {

std::string OfSheetRow(const char* what, std::int32_t r) {
  // r counts from 0 but is shown from 1. Widening first keeps r = INT32_MAX from overflowing when
  // 1 is added.
  return std::string(what) + " of material row " + std::to_string(std::int64_t{r} + 1);
}

std::string OfMaterial(const char* what, std::int32_t material) {
  return std::string(what) + " of material " + std::to_string(material);
}

std::string OfPoint(const char* what, std::int32_t material, std::int64_t p, std::int32_t n) {
  return OfMaterial(what, material) + " (point " + std::to_string(p) + " of " + std::to_string(n) +
         ")";
}

// A name or fourth field: the separator before it, then characters up to and
// including the next ','. Nothing is kept, so the field may be of any length
// and only a ',' ends it, on this line or a later one.
// Both descriptions are callables, built only on failure.
template <typename DescribeBefore, typename DescribeField>
void SkipTextField(TextReader& prop, const DescribeBefore& describe_before,
                   const DescribeField& describe_field) {
  // Consumes the one character that follows the previous field.
  ExpectChar(prop, [&] { return "the separator after " + describe_before(); });
  // When the field's first character is already the ',', the field is empty and ends here.
  if (ExpectChar(prop, describe_field) == ',') return;
  while (ExpectChar(prop, [&] { return "the ',' that ends " + describe_field(); }) != ',') {
  }
}

}  // namespace

// Counted in 64 bits, so that a count of 2147483647 asks for 2147483648
// reads.
void SkipMaterialRow(TextReader& prop, LineBuffer& line, std::int32_t r, std::int32_t material) {
  // Messages name the row from 1 and, since its number has been read, its material as well.
  const auto of_row = [&](const std::string& what) {
    return what + " of material row " + std::to_string(std::int64_t{r} + 1) + " (material " +
           std::to_string(material) + ")";
  };
  const std::int32_t n = ExpectInt(prop, [&] { return of_row("the point count"); });
  const std::int64_t line_reads = std::int64_t{n} + 1;
  for (std::int64_t j = 0; j < line_reads; ++j) {
    ExpectLine(prop, line, [&] {
      if (j == 0) return of_row("the rest of the head line");
      return of_row("point line " + std::to_string(j) + " of " + std::to_string(n));
    });
  }
}

std::int32_t ReadMaterialRowCount(TextReader& prop) {
  const std::int32_t count = ExpectInt(prop, "the number of material rows");
  // Skipping white space here leaves the reader at the start of the first head line.
  SkipWhiteSpace(prop);
  return count;
}

std::int32_t ReadMaterialRowNumber(TextReader& prop, std::int32_t r, std::int32_t row_count) {
  const std::int32_t material = ExpectInt(prop, [&] {
    // The row count appears only in this message, as in "the material number of material row 2 of
    // 5".
    return OfSheetRow("the material number", r) + " of " + std::to_string(row_count);
  });
  SkipTextField(
      prop, [&] { return OfSheetRow("the material number", r); },
      [&] { return OfSheetRow("the name", r); });
  return material;
}

std::int32_t ReadUsedRowHead(TextReader& prop, LineBuffer& line, std::int32_t m) {
  const std::int32_t n = ExpectInt(prop, [&] { return OfMaterial("the point count", m); });
  SkipTextField(
      prop, [&] { return OfMaterial("the point count", m); },
      [&] { return OfMaterial("the fourth field", m); });
  // Consumes whatever follows the fourth field's ',' up to the line end.
  ExpectLine(prop, line, [&] { return OfMaterial("the rest of the head line", m); });
  return n;
}

MaterialPoint ReadMaterialPoint(TextReader& prop, LineBuffer& line, std::int32_t m, std::int64_t p,
                                std::int32_t n, bool hysteresis) {
  MaterialPoint point;
  // The index is read to check its form only; its value is not compared with p.
  ExpectInt(prop, [&] { return OfPoint("the point index", m, p, n); });
  ExpectChar(prop, [&] { return OfPoint("the separator after the point index", m, p, n); });
  point.first = ExpectReal(prop, [&] { return OfPoint("the first value", m, p, n); });
  ExpectChar(prop, [&] { return OfPoint("the separator after the first value", m, p, n); });
  point.second = ExpectReal(prop, [&] { return OfPoint("the second value", m, p, n); });
  if (hysteresis) {
    // The further fields on a HYST point line are read up to the line end and dropped.
    static_cast<void>(ReadLine(prop, line));
  } else {
    ExpectChar(prop, [&] { return OfPoint("the line end after the second value", m, p, n); });
  }
  return point;
}

std::optional<MaterialRowFound> FindMaterialRow(const TextSource& material_sheet, std::int32_t m,
                                                bool hysteresis) {
  TextReader prop = material_sheet.Open();
  const std::int32_t row_count = ReadMaterialRowCount(prop);
  LineBuffer line;
  for (std::int32_t r = 0; r < row_count; ++r) {
    // Taken before the material number, so found.head marks the start of the head line.
    const TextPosition head = prop.Position();
    const std::int32_t material = ReadMaterialRowNumber(prop, r, row_count);
    // Rows with other numbers are passed over whole. A later row with the same number m is never
    // reached, because the first match returns.
    if (material != m) {
      SkipMaterialRow(prop, line, r, material);
      continue;
    }
    MaterialRowFound found;
    found.head = head;
    const std::int32_t n = ReadUsedRowHead(prop, line, m);
    // p is 64-bit to match ReadMaterialPoint. With n of 0 or less no points are read and the row
    // comes back empty.
    for (std::int64_t p = 1; p <= n; ++p) {
      // Each place is taken before its point is read, so it marks the start of that point's line.
      found.places.push_back(prop.Position());
      found.points.push_back(ReadMaterialPoint(prop, line, m, p, n, hysteresis));
    }
    return found;
  }
  // Reached only after all row_count rows were read without a match; nothing after them is looked
  // at.
  return std::nullopt;
}

}  // namespace sheet
