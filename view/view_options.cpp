#include "view/view_options.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace sheet {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool EndsWith(const std::string& text, std::string_view ending) {
  return text.size() > ending.size() &&
         std::string_view(text).substr(text.size() - ending.size()) == ending;
}

std::string ChooseFormat(const std::string& name, ViewOptions& options) {
  const std::string lower = Lower(name);
  if (EndsWith(lower, ".png")) {
    options.format = PictureFormat::png;
  } else if (EndsWith(lower, ".svg")) {
    options.format = PictureFormat::svg;
  } else if (EndsWith(lower, ".pdf")) {
    options.format = PictureFormat::pdf;
  } else {
    return "--picture " + name + ": the name must end in .png, .svg or .pdf";
  }
  options.picture_name = name;
  return {};
}

bool ParseSide(std::string_view text, int& side) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  return error == std::errc() && end == text.data() + text.size();
}

std::string ChooseSize(std::string_view size, ViewOptions& options) {
  const std::size_t x = size.find('x');
  int width = 0;
  int height = 0;
  if (x == std::string_view::npos || !ParseSide(size.substr(0, x), width) ||
      !ParseSide(size.substr(x + 1), height)) {
    return "--size " + std::string(size) + ": expected WIDTHxHEIGHT in pixels, such as 1200x900";
  }
  if (width < kSmallestPictureSide || width > kLargestPictureSide ||
      height < kSmallestPictureSide || height > kLargestPictureSide) {
    return "--size " + std::string(size) + ": each side must be from " +
           std::to_string(kSmallestPictureSide) + " to " + std::to_string(kLargestPictureSide) +
           " pixels";
  }
  options.width = width;
  options.height = height;
  return {};
}

}  // namespace

bool PicturesAvailable() {
#if defined(SHEET_VIEW_PICTURES)
  return true;
#else
  return false;
#endif
}

std::optional<std::string> ParseViewOptions(const std::vector<std::string>& arguments,
                                            ViewOptions& options) {
  bool picture_named = false;
  bool no_picture = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool has_value = i + 1 < arguments.size();
    if (argument == "--picture") {
      if (!has_value) return "--picture needs the picture's file name";
      if (std::string error = ChooseFormat(arguments[++i], options); !error.empty()) return error;
      picture_named = true;
    } else if (argument == "--no-picture") {
      no_picture = true;
    } else if (argument == "--size") {
      if (!has_value) return "--size needs WIDTHxHEIGHT in pixels, such as 1200x900";
      if (std::string error = ChooseSize(arguments[++i], options); !error.empty()) return error;
    }
  }
  if (picture_named && no_picture) return "--picture and --no-picture exclude each other";
  if (picture_named && !PicturesAvailable()) {
    return "--picture: pictures are not available in this build (it has no cairo); without "
           "--picture it writes Model.vtu alone";
  }
  options.picture = PicturesAvailable() && !no_picture;
  return std::nullopt;
}

}  // namespace sheet
