// The spine of sheetprep: the stages in their fixed order, each called once
// with the run state it needs. Each stage returns only on success; a failure
// anywhere ends the run through FatalExit.
//
// Each stage, one file in prep/, comes in two layers: a function that opens
// the stage's files by their fixed names in the working directory, calls the
// second and closes them, in the order the solver's files demand; and the
// second, which does the reading and writing on the TextReader and OutputFile
// it is given, so that tests and fuzz targets drive it from memory. A stage
// that opens a file part-way through its work takes that file as a
// TextSource (Prop.csv, opened anew per material) or an OutputTarget
// (t-felm-data.txt, opened once the node block has been read).
#pragma once

#include <string>

namespace sheet {

// Runs every stage in the working directory; returns the one-line summary
// that -v prints. With `warn`, the warnings of the model check are printed
// first ("sheetprep: warning: FILE:LINE:COL: ...").
std::string RunPreparation(bool warn = false);

// --check: reads the model as a run would, writes nothing, prints each
// problem found ("sheetprep: FILE:LINE:COL: ...") and returns the exit
// status, 1 when anything was found.
int RunModelCheck();

}  // namespace sheet
