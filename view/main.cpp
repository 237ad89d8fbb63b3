// sheetview: the model and its results for a viewer: Model.vtu for ParaView
// and a picture, from Model.msh, Ana.csv and the solver's result files in the
// working directory.
#include "common/program_options.h"
#include "view/view_options.h"
#include "view/view_run.h"

int main(int argc, char** argv) {
  sheet::ViewOptions view;
  sheet::ProgramOptions options;
  if (auto done = sheet::ParseProgramOptions(argc, argv, sheet::ViewProgram(view), options)) {
    return *done;
  }
  return sheet::RunProgram("sheetview", options, [&] { return sheet::RunView(view); });
}
