// sheetview: the model and its results for a viewer: Model.vtu for ParaView
// and a picture, from Model.msh, Ana.csv and the solver's result files in the
// working directory.
#include <string>
#include <vector>

#include "common/program_options.h"
#include "view/view_options.h"
#include "view/view_run.h"

namespace {

constexpr const char* kUsage =
    "usage: sheetview [-v] [-C DIR] [--picture FILE] [--no-picture] [--size WIDTHxHEIGHT]\n"
    "Reads Model.msh, Ana.csv (when it is there: the title and the region kinds) and\n"
    "the solver's result files at-nresl-struct.tmp, at-eresl-struct.tmp,\n"
    "t-felm-cntr.tmp and t-felm-vole.tmp (when they are there) in the working\n"
    "directory and writes Model.vtu, for ParaView, and a picture: the regions of\n"
    "the model, or with results the flux density and the flux lines.\n"
    "Exit status 0 when both are complete, 1 at the first failure, 2 for a usage error.\n"
    "  -v, --verbose       say on standard error where a failure is, or what was done\n"
    "  -C DIR              work in DIR instead of the current directory (FILE too is\n"
    "                      taken from there)\n"
    "  --picture FILE      the picture's file (Model.png by default); a name ending in\n"
    "                      .png, .svg or .pdf chooses the format\n"
    "  --no-picture        write Model.vtu alone\n"
    "  --size WxH          the picture's size in pixels (1200x900 by default)\n"
    "  --help, --version\n";

}  // namespace

int main(int argc, char** argv) {
  sheet::ViewOptions view;
  const sheet::ProgramDescription program{"sheetview", kUsage, sheet::kViewOptionsWithValue,
                                          [&](const std::vector<std::string>& arguments) {
                                            return sheet::ParseViewOptions(arguments, view);
                                          }};
  sheet::ProgramOptions options;
  if (auto done = sheet::ParseProgramOptions(argc, argv, program, options)) return *done;
  return sheet::RunProgram("sheetview", options, [&] { return sheet::RunView(view); });
}
