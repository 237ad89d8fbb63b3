// Numbers as the solver's messages show them: the shortest text that reads
// back as the same double ("0.1", "1e-05"), or a few significant digits for
// figures such as a residual ("3.2e-04") or a flux density ("1.65").
#pragma once

#include <charconv>
#include <string>

#include "common/format_number.h"

namespace sheet {

inline std::string Scientific(double value, int digits = 2) {
  char text[32];
  return std::string(
      text,
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits).ptr);
}

inline std::string Significant(double value, int digits) {
  char text[32];
  return std::string(
      text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr);
}

// A length in millimetres, as the user drew the model, to nine digits so
// that 0.0125 m reads "12.5" rather than "12.500000000000002".
inline std::string InMillimetres(double metres) { return Significant(metres * 1000, 9); }

// A position in millimetres: "(12.5, 3) mm".
inline std::string Millimetres(double x, double y) {
  std::string text = "(";
  text += InMillimetres(x);
  text += ", ";
  text += InMillimetres(y);
  text += ") mm";
  return text;
}

}  // namespace sheet
