// Running a program as a whole process for the benchmark runners: its
// elapsed and CPU time, its peak memory and its exit status, and the median
// of repeated figures.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace sheet::bench {

struct Measure {
  double seconds = 0;      // elapsed
  double cpu_seconds = 0;  // user and system
  long peak_kib = 0;
  int status = -1;
};

// Runs `command` (a path, or a name on PATH, and its arguments) in `dir` and
// waits for it.
inline Measure RunIn(const std::string& dir, const std::vector<std::string>& command) {
  timespec start{}, stop{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());  // a bare name is looked up on PATH
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  clock_gettime(CLOCK_MONOTONIC, &stop);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  Measure measure;
  measure.seconds = static_cast<double>(stop.tv_sec - start.tv_sec) +
                    static_cast<double>(stop.tv_nsec - start.tv_nsec) * 1e-9;
  measure.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  measure.peak_kib = usage.ru_maxrss;
  measure.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return measure;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace sheet::bench
