// What every program does before it reads its arguments, and how it gets
// them, on each platform (process_setup_posix.cpp, process_setup_windows.cpp).
#pragma once

#include <string>
#include <vector>

namespace sheet {

// POSIX: a write beyond the file-size limit (SIGXFSZ) or into a pipe nobody
// reads (SIGPIPE) would end the process by a signal, with no exit status and
// the other outputs unflushed; ignored, such a write fails (EFBIG, EPIPE)
// like any other and the run ends with exit status 1 through its usual path.
// Windows: standard output and error are put in binary mode, so that what
// the programs print goes out as the same bytes as on POSIX systems (the
// console shows a line feed as a new line).
void PrepareProcess();

// The arguments after the program name, in UTF-8. On Windows they are taken
// from the wide command line, so that names outside the ANSI code page keep
// their meaning.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace sheet
