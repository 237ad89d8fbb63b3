// sheetview: the model and its results for a viewer: Model.vtu for ParaView
// and a picture, from Model.msh, Ana.csv and the solver's result files in the
// working directory.
#include "common/program_options.h"
#include "view/picture_run.h"
#include "view/view_options.h"
#include "view/view_run.h"

int main(int argc, char** argv) {
  sheet::ViewOptions view;
  sheet::ProgramOptions options;
  const sheet::ProgramDescription program = sheet::ViewProgram(view);
  if (auto done = sheet::ParseProgramOptions(argc, argv, program, options)) return *done;
  try {
    return sheet::RunProgram("sheetview", options, [&] { return sheet::RunView(view); });
  } catch (const sheet::LateUsageError& error) {
    // The outputs have been let go on the way here: an earlier file stays.
    sheet::PrintProgramLine("sheetview", std::string(error.what()) +
                                             " (usage: " + sheet::ProgramSynopsis(program) + ")");
    return 2;
  }
}
