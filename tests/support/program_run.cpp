#include "tests/support/program_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// LeakSanitizer cannot run in a traced process, and a sanitizer's own memory
// would swamp the figure: built with AddressSanitizer, peak memory is not
// measured.
#if defined(__SANITIZE_ADDRESS__)
#define SHEET_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHEET_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef SHEET_ADDRESS_SANITIZER
#define SHEET_ADDRESS_SANITIZER 0
#endif

namespace sheet::testing {

namespace fs = std::filesystem;

namespace {

const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// The programs that have a Windows build, by their file name.
bool HasWindowsBuild(const std::string& name) {
  for (const char* windows :
       {"sheetprep", "sheetpost", "sheetmesh", "sheetview", "sheetsolve", "hold_file"}) {
    if (name == windows) return true;
  }
  return false;
}

// What starts `program`: the program itself, or its Windows build under the
// runner.
std::vector<std::string> Command(const std::string& program, bool native) {
  const char* windows = Environment("SHEET_TEST_WINDOWS_PROGRAMS");
  const std::string name = fs::path(program).filename().string();
  if (native || windows == nullptr || !HasWindowsBuild(name)) return {program};
  std::vector<std::string> command;
  if (const char* runner = Environment("SHEET_TEST_RUNNER")) command.push_back(runner);
  command.push_back(std::string(windows) + "/" + name + ".exe");
  return command;
}

}  // namespace

bool WindowsProgramsUnderTest() { return Environment("SHEET_TEST_WINDOWS_PROGRAMS") != nullptr; }

namespace {

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  ::close(fd);
  return text;
}

}  // namespace

namespace {

// Opens the directory and its entries up for the unprivileged user, keeping
// read-only files read-only.
void OpenUpForNobody(const std::string& directory) {
  ::chmod(directory.c_str(), 0777);
  for (auto& entry : fs::directory_iterator(directory)) {
    if (!entry.is_symlink())
      ::chmod(entry.path().c_str(),
              entry.is_directory() ? 0777
              : (fs::status(entry).permissions() & fs::perms::owner_write) != fs::perms::none
                  ? 0666
                  : 0444);
  }
}

// The program as the unprivileged user can start it. The build tree may lie
// where that user cannot reach (a clone in /root, run as root), so a copy of
// each program is made once per test process, in a directory open to all
// that goes when the process ends.
std::string ReachableByNobody(const std::string& program) {
  struct Copies {
    fs::path directory;
    std::map<std::string, std::string> programs;
    ~Copies() {
      std::error_code ignored;
      if (!directory.empty()) fs::remove_all(directory, ignored);
    }
  };
  static Copies copies;
  if (const auto found = copies.programs.find(program); found != copies.programs.end())
    return found->second;
  if (copies.directory.empty()) {
    std::string name = (fs::temp_directory_path() / "sheet-programs-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    copies.directory = name;
    ::chmod(name.c_str(), 0755);
  }
  const fs::path copy = copies.directory / fs::path(program).filename();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  ::chmod(copy.c_str(), 0755);
  return copies.programs[program] = copy.string();
}

// VmHWM of a process, in KiB; -1 when it cannot be read.
long PeakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

int AnonymousFile(const char* pattern) {
  std::string name = pattern;
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::unlink(name.c_str());
  return fd;
}

}  // namespace

StartedRun::StartedRun(const std::string& directory, const std::string& program,
                       const std::vector<std::string>& arguments, const RunConditions& conditions) {
  std::vector<std::string> command = Command(program, conditions.native);
  if (conditions.unprivileged && ::geteuid() == 0 && command.size() == 1)
    command[0] = ReachableByNobody(command[0]);
  // Under the runner, the traced process would be Wine.
  const bool trace =
      conditions.measure_peak_memory && !SHEET_ADDRESS_SANITIZER && command.size() == 1;
  if (conditions.unprivileged) OpenUpForNobody(directory);
  int pipe_fds[2] = {-1, -1};
  if (conditions.output_to_closed_pipe) {
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    ::close(pipe_fds[0]);  // the reader has gone before the program writes
    out_fd_ = ::dup(pipe_fds[1]);
    err_fd_ = pipe_fds[1];
  } else {
    out_fd_ = AnonymousFile("/tmp/sheet-out-XXXXXX");
    err_fd_ = AnonymousFile("/tmp/sheet-err-XXXXXX");
  }
  // The child waits for one byte (or the end) of this pipe before its
  // program starts. Both ends close at the exec, so that later runs' children
  // do not keep them.
  int start_pipe[2] = {-1, -1};
  if (conditions.wait_for_start && ::pipe2(start_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  // Built before the fork: the child only makes system calls.
  std::vector<char*> argv;
  for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (conditions.unprivileged && ::geteuid() == 0) {
      constexpr gid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        ::_exit(126);
    }
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    // The programs must cope with these signals on their own: start them
    // with the default actions, which end a process.
    for (const int signal : {SIGPIPE, SIGXFSZ, SIGALRM}) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (conditions.file_size_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(conditions.file_size_limit),
                         static_cast<rlim_t>(conditions.file_size_limit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    }
    const int null_fd = ::open("/dev/null", O_RDONLY);
    ::dup2(null_fd, 0);
    ::dup2(out_fd_, 1);
    ::dup2(err_fd_, 2);
    ::close(out_fd_);
    ::close(err_fd_);
    if (start_pipe[0] >= 0) {
      ::close(start_pipe[1]);
      char go = 0;
      while (::read(start_pipe[0], &go, 1) < 0 && errno == EINTR) {
      }
    }
    if (conditions.time_limit_seconds > 0)
      ::alarm(conditions.time_limit_seconds);  // kept across exec
    // Stops at the exec for the parent to trace it; goes on untraced if the
    // system does not allow it.
    if (trace) ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  measure_ = conditions.measure_peak_memory;
  trace_ = trace;
  if (start_pipe[0] >= 0) {
    ::close(start_pipe[0]);
    start_fd_ = start_pipe[1];
  } else {
    Start();
  }
}

StartedRun::~StartedRun() {
  if (pid_ > 0) Finish();
}

void StartedRun::Start() {
  if (start_fd_ >= 0) {
    const char go = 1;
    while (::write(start_fd_, &go, 1) < 0 && errno == EINTR) {
    }
    ::close(start_fd_);
    start_fd_ = -1;
  }
  if (!trace_) return;
  trace_ = false;
  // Traced, the child stops at the exec; untraced, this reaps it.
  while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  if (WIFSTOPPED(status_)) {
    traced_ = true;
    ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_CONT, pid_, nullptr, nullptr);
  } else {
    ended_ = true;
  }
}

bool StartedRun::Pause() {
  if (pid_ <= 0 || ended_ || traced_) return false;
  ::kill(pid_, SIGSTOP);
  int status = 0;
  while (::waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
  }
  if (WIFSTOPPED(status)) {
    paused_ = true;
    return true;
  }
  status_ = status;  // it ended before the signal came
  ended_ = true;
  return false;
}

void StartedRun::Resume() {
  if (!paused_) return;
  paused_ = false;
  ::kill(pid_, SIGCONT);
}

bool StartedRun::HasEnded() {
  if (pid_ <= 0 || ended_) return true;
  if (start_fd_ >= 0 || traced_ || paused_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  status_ = status;
  ended_ = true;
  return true;
}

RunResult StartedRun::Finish() {
  RunResult result;
  if (pid_ <= 0) return result;
  Start();
  Resume();
  if (measure_ && !traced_) result.peak_memory_kib = -1;
  while (!ended_) {
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    if (!WIFSTOPPED(status_)) break;
    // A traced run stops as it exits, with its memory still there, and
    // whenever a signal is delivered, which goes on to it unchanged.
    int signal = WSTOPSIG(status_);
    if (status_ >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      result.peak_memory_kib = PeakResidentKib(pid_);
      signal = 0;
    }
    ::ptrace(PTRACE_CONT, pid_, nullptr, signal);
  }
  pid_ = -1;
  result.exit_status = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  result.signal = WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
  if (::lseek(out_fd_, 0, SEEK_SET) == 0 && ::lseek(err_fd_, 0, SEEK_SET) == 0) {
    result.standard_output = Drain(out_fd_);
    result.standard_error = Drain(err_fd_);
  } else {  // the pipe
    ::close(out_fd_);
    ::close(err_fd_);
  }
  return result;
}

RunResult RunIn(const std::string& directory, const std::string& program,
                const std::vector<std::string>& arguments) {
  return StartedRun(directory, program, arguments).Finish();
}

RunResult RunIn(const std::string& directory, const std::string& program,
                const std::vector<std::string>& arguments, const RunConditions& conditions) {
  return StartedRun(directory, program, arguments, conditions).Finish();
}

RunResult RunUnprivilegedIn(const std::string& directory, const std::string& program,
                            const std::vector<std::string>& arguments) {
  RunConditions conditions;
  conditions.unprivileged = true;
  return StartedRun(directory, program, arguments, conditions).Finish();
}

}  // namespace sheet::testing
