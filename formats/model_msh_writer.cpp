#include "formats/model_msh_writer.h"

#include <charconv>
#include <string_view>

namespace sheet {
namespace {

// The header line as written: control characters replaced by '?', cut to
// kLongestHeaderLine bytes without splitting a UTF-8 character.
std::string FitHeaderLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    line += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  if (line.size() > kLongestHeaderLine) {
    std::size_t cut = kLongestHeaderLine;
    // Back to the first byte of a character (UTF-8 continuation bytes are 10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
  }
  return line;
}

}  // namespace

void WriteModelMshHead(OutputFile& out, const std::string (&header)[3], std::uint32_t elements,
                       std::uint32_t nodes) {
  for (const std::string& line : header) {
    out.Write(FitHeaderLine(line));
    out.Write("\r\n");
  }
  WriteRecord<"%d,%d\nNodes\n">(out, elements, nodes);
}

void WriteModelMshNode(OutputFile& out, std::uint32_t number, double x, double y) {
  // A number, two shortest doubles (at most 24 characters each), ",0\r\n".
  char* at = out.Reserve(96);
  at = std::to_chars(at, at + 10, number).ptr;
  *at++ = ',';
  at = std::to_chars(at, at + 32, x).ptr;
  *at++ = ',';
  at = std::to_chars(at, at + 32, y).ptr;
  *at++ = ',';
  *at++ = '0';
  *at++ = '\r';
  *at++ = '\n';
  out.Commit(at);
}

void WriteModelMshNode(OutputFile& out, std::uint32_t number, double x, double y, int decimals) {
  // Fixed form is as long as the number's integer part: room for the largest
  // doubles (309 digits) with the decimals.
  constexpr std::size_t kLongestFixed = 330;
  char* at = out.Reserve(16 + 2 * kLongestFixed);
  at = std::to_chars(at, at + 10, number).ptr;
  *at++ = ',';
  at = std::to_chars(at, at + kLongestFixed, x, std::chars_format::fixed, decimals).ptr;
  *at++ = ',';
  at = std::to_chars(at, at + kLongestFixed, y, std::chars_format::fixed, decimals).ptr;
  *at++ = ',';
  *at++ = '0';
  *at++ = '\r';
  *at++ = '\n';
  out.Commit(at);
}

void WriteModelMshNodesEnd(OutputFile& out) { out.Write("End of nodes\r\nElements\r\n"); }

void WriteModelMshEnd(OutputFile& out) { out.Write("End of elements\r\n"); }

}  // namespace sheet
