// Running a built program in a directory, as the program tests do: its exit
// status or signal, what it printed, and what it was subject to. POSIX only
// (fork, exec, ptrace, rlimits).
//
// The Windows programs under test: with SHEET_TEST_WINDOWS_PROGRAMS=DIR and
// SHEET_TEST_RUNNER=COMMAND (wine) in the environment, a run of a program
// that has a Windows build (sheetprep, sheetpost, sheetmesh, sheetview and
// the test helper hold_file) starts `COMMAND DIR/NAME.exe ARGUMENTS` in its
// place; the tools that make inputs (make_results, make_mesh, ...) still run
// natively.
#pragma once

#include <string>
#include <vector>

namespace sheet::testing {

// Whether the environment puts the Windows programs under test.
bool WindowsProgramsUnderTest();

struct RunResult {
  int exit_status = -1;  // -1 when killed by a signal
  int signal = 0;        // the signal that ended the run; 0 when it exited
  // The program's peak resident memory in KiB (its VmHWM as it exits), with
  // RunConditions::measure_peak_memory; -1 when it cannot be measured here
  // (no ptrace, an AddressSanitizer build, or a Windows program under Wine,
  // whose figure would be Wine's), 0 when not asked for.
  long peak_memory_kib = 0;
  std::string standard_output;
  std::string standard_error;
};

// What a run is subject to beyond its directory and arguments.
struct RunConditions {
  long long file_size_limit = -1;   // bytes, as `ulimit -f` sets; -1: none
  unsigned time_limit_seconds = 0;  // SIGALRM ends the run then; 0: none
  bool unprivileged = false;        // as RunUnprivilegedIn
  // Standard output and error are a pipe whose reader has gone, as in
  // `sheetprep -v 2>&1 | true`; nothing is captured.
  bool output_to_closed_pipe = false;
  // Fills RunResult::peak_memory_kib. The process's own maximum resident
  // size would also count the test process it was forked from, so the run is
  // traced and its memory read as it exits.
  bool measure_peak_memory = false;
  // The run is made ready (forked, in its directory, its output set up) but
  // its program starts only at StartedRun::Start(), so that a test starts
  // several runs at the moments it chooses. Only for a StartedRun.
  bool wait_for_start = false;
  // The program named, even while the Windows programs are under test: the
  // Linux build's own, to compare the Windows program's run with.
  bool native = false;
};

// Runs `program` with `arguments` in `directory`, standard input closed.
RunResult RunIn(const std::string& directory, const std::string& program,
                const std::vector<std::string>& arguments = {});
RunResult RunIn(const std::string& directory, const std::string& program,
                const std::vector<std::string>& arguments, const RunConditions& conditions);

// The same as an unprivileged user (nobody) when the tests run as root, so
// that file permissions apply; the directory is opened up for it.
RunResult RunUnprivilegedIn(const std::string& directory, const std::string& program,
                            const std::vector<std::string>& arguments = {});

// A run that has been started and not yet waited for, so that runs can
// overlap. Finish() waits for it; a run never finished is waited for when it
// goes out of scope.
class StartedRun {
 public:
  StartedRun(const std::string& directory, const std::string& program,
             const std::vector<std::string>& arguments, const RunConditions& conditions = {});
  ~StartedRun();
  StartedRun(const StartedRun&) = delete;
  StartedRun& operator=(const StartedRun&) = delete;

  // The process, for a look at it in /proc.
  int pid() const { return pid_; }

  // Starts the program of a run made with wait_for_start; does nothing for
  // one that has started.
  void Start();
  // Stops the program where it is (SIGSTOP) and returns once it has stopped;
  // false when it had ended before. Resume() lets it go on.
  bool Pause();
  void Resume();

  // Whether the program has ended, without waiting for it.
  bool HasEnded();

  // Waits for the run to end, starting or resuming it first if need be.
  RunResult Finish();

 private:
  int pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  int start_fd_ = -1;     // written to start a run that waits for its start
  bool trace_ = false;    // the run is to be traced once it starts
  bool measure_ = false;  // its peak memory was asked for
  bool traced_ = false;
  bool paused_ = false;
  bool ended_ = false;  // reaped already
  int status_ = 0;
};

}  // namespace sheet::testing
