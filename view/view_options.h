// sheetview's own options, beside those that every program shares (-v,
// -C DIR, --help, --version):
//   --picture FILE   the picture's name (Model.png by default); its ending
//                    .png, .svg or .pdf chooses the format
//   --no-picture     Model.vtu alone
//   --size WxH       the picture's size in pixels (1200x900 by default)
// Other arguments are ignored, as the other programs ignore them. A build
// without pictures (no cairo) writes Model.vtu alone, and --picture is then
// a usage error that says so.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

enum class PictureFormat { png, svg, pdf };

// Whether this build can draw pictures (it is built with cairo).
bool PicturesAvailable();

struct ViewOptions {
  bool picture = PicturesAvailable();
  std::string picture_name = "Model.png";
  PictureFormat format = PictureFormat::png;
  int width = 1200;
  int height = 900;
};

inline constexpr int kSmallestPictureSide = 200;
inline constexpr int kLargestPictureSide = 8000;

// The options of sheetview that take a value, for ProgramDescription.
inline const std::vector<std::string_view> kViewOptionsWithValue = {"--picture", "--size"};

// Parses the arguments that the shared options left, in order. Returns the
// one-line reason of a usage error, or nothing.
std::optional<std::string> ParseViewOptions(const std::vector<std::string>& arguments,
                                            ViewOptions& options);

}  // namespace sheet
