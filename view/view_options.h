// sheetview's own options, taken out of the arguments before the options
// that every program shares (-v, -C DIR, --help, --version) are parsed:
//   --picture FILE   the picture's name (Model.png by default); its ending
//                    .png, .svg or .pdf chooses the format
//   --no-picture     Model.vtu alone
//   --size WxH       the picture's size in pixels (1200x900 by default)
#pragma once

#include <string>
#include <vector>

namespace sheet {

enum class PictureFormat { png, svg, pdf };

struct ViewOptions {
  bool picture = true;
  std::string picture_name = "Model.png";
  PictureFormat format = PictureFormat::png;
  int width = 1200;
  int height = 900;
};

inline constexpr int kSmallestPictureSide = 200;
inline constexpr int kLargestPictureSide = 8000;

// Whether this build can draw pictures (it is built with cairo).
bool PicturesAvailable();

// Takes sheetview's options out of `arguments` (argv without the program
// name), leaving the others in order. Returns the message of a usage error,
// or an empty text.
std::string TakeViewOptions(std::vector<char*>& arguments, ViewOptions& options);

}  // namespace sheet
