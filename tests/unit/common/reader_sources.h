// Sources for TextReader tests: descriptors whose read() calls return chosen
// blocks, so that a test puts block boundaries exactly where it wants them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "common/text_reader.h"

namespace sheet::testing {

// A descriptor whose successive read() calls return exactly `blocks`, one
// each, then end of file: a channel that keeps message boundaries, unlike a
// pipe in bytes. On POSIX systems a SOCK_SEQPACKET socket; on Windows a
// named pipe in message mode, whose reading end is the descriptor. Blocks
// must not be empty (an empty message reads as the end) and together must
// fit the channel's buffer (keep them to a few kilobytes).
#if defined(_WIN32)
inline int BlockDescriptor(const std::vector<std::string>& blocks) {
  static int made = 0;
  const std::wstring name = L"\\\\.\\pipe\\sheet-test-" + std::to_wstring(GetCurrentProcessId()) +
                            L"-" + std::to_wstring(++made);
  const HANDLE writer = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                         PIPE_TYPE_MESSAGE | PIPE_WAIT, 1, 1 << 16, 0, 0, nullptr);
  const HANDLE reader = CreateFileW(name.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (writer == INVALID_HANDLE_VALUE || reader == INVALID_HANDLE_VALUE ||
      !SetNamedPipeHandleState(reader, &mode, nullptr, nullptr)) {
    ADD_FAILURE() << "no message pipe";
    return -1;
  }
  for (const std::string& block : blocks) {
    EXPECT_FALSE(block.empty());
    DWORD written = 0;
    EXPECT_TRUE(
        ::WriteFile(writer, block.data(), static_cast<DWORD>(block.size()), &written, nullptr));
    EXPECT_EQ(written, block.size());
  }
  // The reader still gets what was written; then the end.
  CloseHandle(writer);
  return _open_osfhandle(reinterpret_cast<intptr_t>(reader), _O_RDONLY | _O_BINARY);
}
#else
inline int BlockDescriptor(const std::vector<std::string>& blocks) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    ADD_FAILURE() << "socketpair failed";
    return -1;
  }
  for (const std::string& block : blocks) {
    EXPECT_FALSE(block.empty());
    EXPECT_EQ(::write(ends[1], block.data(), block.size()), static_cast<ssize_t>(block.size()));
  }
  ::close(ends[1]);
  return ends[0];
}
#endif

// Every character the reader delivers, up to its end.
inline std::string ReadAll(TextReader& reader) {
  std::string text;
  for (int c; (c = reader.Get()) != TextReader::kEnd;) text += static_cast<char>(c);
  return text;
}

}  // namespace sheet::testing
