// UTF-8 (the programs' own text: names, arguments, messages) to and from
// UTF-16 (what the wide Windows functions take), so that a directory or file
// name outside the ANSI code page keeps its meaning. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace sheet {

std::wstring WidenUtf8(std::string_view text);
std::string NarrowToUtf8(std::wstring_view text);

}  // namespace sheet
