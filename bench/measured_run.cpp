// Runs a program and writes its elapsed time, CPU time and peak memory to a
// file, for bench/solve_bench: a Python script cannot measure a child's
// peak memory itself, because a child forked from it counts the script's
// own resident set (which holds a million-node mesh's potentials) as its
// peak until the program it runs takes over.
//
//   measured_run FIGURES PROGRAM [ARGUMENT ...]
//
// The program runs in the current directory with this program's standard
// input and outputs. FIGURES gets one line: seconds, CPU seconds, peak KiB
// and the exit status; the exit status is also this program's.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/timed_run.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: measured_run FIGURES PROGRAM [ARGUMENT ...]\n", stderr);
    return 2;
  }
  const std::vector<std::string> command(argv + 2, argv + argc);
  const sheet::bench::Measure measure = sheet::bench::RunIn(".", command);
  std::FILE* figures = std::fopen(argv[1], "w");
  if (figures == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  std::fprintf(figures, "%.6f %.6f %ld %d\n", measure.seconds, measure.cpu_seconds,
               measure.peak_kib, measure.status);
  if (std::fclose(figures) != 0) {
    std::perror(argv[1]);
    return 2;
  }
  return measure.status < 0 ? 1 : measure.status;
}
