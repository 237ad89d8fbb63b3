// sheetpost: turns the solver's result files in the working directory into
// the post file Model_post.pst for a viewer.
#include "common/program_options.h"
#include "post/post_run.h"

namespace {

constexpr const char* kAbout =
    "Reads the title line of Ana.csv, the counts line of Model.msh and the solver's\n"
    "result files at-nresl-struct.tmp, at-eresl-struct.tmp, t-felm-cntr.tmp and\n"
    "t-felm-vole.tmp in the working directory and writes Model_post.pst.\n"
    "Exit status 0 when the post file is complete, 1 at the first failure.\n";

}  // namespace

int main(int argc, char** argv) {
  const sheet::ProgramDescription program{
      .name = "sheetpost", .about = kAbout, .unknown = sheet::UnknownArguments::ignored};
  sheet::ProgramOptions options;
  if (auto done = sheet::ParseProgramOptions(argc, argv, program, options)) return *done;
  return sheet::RunProgram("sheetpost", options, [] { return sheet::RunPostProcessing(); });
}
