// The two halves of every reader's failure "expected WHAT, found TEXT", in
// one wording for all of them (the sheets, Model.msh, the Gmsh meshes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace sheet {

// What a read expects: a text, or a callable that returns one, called only
// on failure so that hot loops pay nothing for messages that name a node or
// an element.
template <typename What>
std::string DescribeWhat(const What& what) {
  if constexpr (std::is_convertible_v<const What&, std::string_view>) {
    return std::string(std::string_view(what));
  } else {
    return what();
  }
}

// The most characters of a found text that a message shows.
inline constexpr std::size_t kShownFoundLength = 20;

// What a read found where it stands: "end of file" when `found` is empty,
// "a line end" when it starts with one, else the text in double quotes
// ("\"COIL\""): its first kShownFoundLength characters and "..." when there
// are more, a double quote and a backslash escaped by a backslash, control
// characters and bytes beyond ASCII as \xHH. `found` is the token the
// reader stands at, cut where the file's format ends it.
std::string DescribeFound(std::string_view found);

}  // namespace sheet
