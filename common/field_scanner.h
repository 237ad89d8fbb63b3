// FieldScanner: the field reads of every text reader, after the input
// templates "%d", "%lf", "%c" and white space.
//
// A single field read returns a status and consumes only what belongs to the
// field: the character that ends or fails a numeric field stays unread. Scan()
// composes fields as a template does ("%d%c%lf" is
// Scan(r, IntField{a}, CharField{c}, RealField{x})) and reports how many were
// converted; the first field that fails ends the read.
//
// The numeric reads are thin adapters of the parsing cores (ParseIntField,
// ParseRealField) on the reader's window. A token is looked at within
// kKeptTokenLength characters of its start; one that runs further is read
// through the window piece by piece (LongIntToken, LongRealToken), so that no
// token, however long, makes the reader hold more than its fixed window. Such
// a token is consumed even when it is then rejected as out of range; the
// reader notes where it began and how it read, for the failure message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "common/int_field.h"
#include "common/real_field.h"
#include "common/text_reader.h"

namespace sheet {

enum class FieldStatus {
  converted,
  no_match,      // the next characters are not the field (nothing consumed)
  end_of_file,   // the file ended before the field began
  out_of_range,  // an integer beyond 32 bits or a real beyond the double range
};

// The characters from a numeric token's start within which it is read whole
// and, when rejected, left unread. A token is read through the window
// instead when telling where it ends needs a character beyond these.
inline constexpr std::size_t kKeptTokenLength = 64;

// White space of the templates: blank, tab, line feed, vertical tab, form
// feed, carriage return.
inline bool IsWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void SkipWhiteSpace(TextReader& reader);

// The general path of "%d": white space, any window, tokens of any length,
// across blocks.
[[gnu::noinline]] FieldStatus ScanIntFieldGeneral(TextReader& reader, std::int32_t& value);

// "%d": white space, an optional sign, one or more decimal digits. A token
// of up to ten digits that lies whole in the window is converted right there;
// everything else goes the general way, with the same result.
inline FieldStatus ScanIntField(TextReader& reader, std::int32_t& value) {
  const char* const p = reader.cur();
  const char* const end = reader.end();
  if (end - p >= kIntFastRange && !IsWhiteSpace(static_cast<unsigned char>(*p))) [[likely]] {
    IntParse parsed;
    if (ParseShortIntField(p, end, parsed)) [[likely]] {
      reader.ConsumeTo(parsed.ptr);
      value = parsed.value;
      return FieldStatus::converted;
    }
  }
  return ScanIntFieldGeneral(reader, value);
}
// "%lf": white space, then the real-number token of ParseRealField. An
// underflow gives 0.0, -0.0 or a subnormal; an overflow does not convert.
FieldStatus ScanRealField(TextReader& reader, double& value);
// "%c": the very next character, white space and line ends included.
inline FieldStatus ScanCharField(TextReader& reader, char& value) {
  const int c = reader.Get();
  if (c == TextReader::kEnd) return FieldStatus::end_of_file;
  value = static_cast<char>(c);
  return FieldStatus::converted;
}

// "%c" until a `stop` character: consumes the characters up to and including
// the next `stop`, or all that are left when none comes, and copies the first
// of them (the stop excluded) to `kept`, as many as it holds.
struct TextUpTo {
  std::size_t length = 0;  // characters before the stop, all of them
  bool stopped = false;    // the stop was found (else the file ended)
};
TextUpTo ScanTextUpTo(TextReader& reader, char stop, std::span<char> kept);

struct IntField {
  std::int32_t& value;
};
struct RealField {
  double& value;
};
struct CharField {
  char& value;
};
struct WhiteSpace {};

struct ScanResult {
  int converted = 0;
  bool end_of_file = false;                      // the file ended before the first field
  FieldStatus stopped = FieldStatus::converted;  // why the read stopped early
};

namespace scan_detail {
inline FieldStatus ScanOne(TextReader& r, IntField f) { return ScanIntField(r, f.value); }
inline FieldStatus ScanOne(TextReader& r, RealField f) { return ScanRealField(r, f.value); }
inline FieldStatus ScanOne(TextReader& r, CharField f) { return ScanCharField(r, f.value); }
inline FieldStatus ScanOne(TextReader& r, WhiteSpace) {
  SkipWhiteSpace(r);
  return FieldStatus::converted;
}
template <typename F>
constexpr int Counts() {
  return std::is_same_v<F, WhiteSpace> ? 0 : 1;
}
}  // namespace scan_detail

template <typename... Fields>
ScanResult Scan(TextReader& reader, Fields... fields) {
  ScanResult result;
  bool going = true;
  auto one = [&](auto field) {
    if (!going) return;
    const FieldStatus status = scan_detail::ScanOne(reader, field);
    if (status == FieldStatus::converted) {
      result.converted += scan_detail::Counts<decltype(field)>();
      return;
    }
    going = false;
    result.stopped = status;
    result.end_of_file = result.converted == 0 && status == FieldStatus::end_of_file;
  };
  (one(fields), ...);
  return result;
}

}  // namespace sheet
