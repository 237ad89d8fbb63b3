// InputSource: where a reader's bytes come from. Either an open descriptor,
// read as the reader asks, or bytes in memory (tests, fuzzing), handed out at
// most `largest_read` at a time so that a test can put the ends of reads
// wherever a file's reads might leave them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sheet {

class InputSource {
 public:
  static constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);

  // Reads the open descriptor fd, which the source closes.
  explicit InputSource(int fd) : fd_(fd) {}
  // Reads the given bytes, which must outlive the source.
  explicit InputSource(std::string_view bytes, std::size_t largest_read = kUnknownSize);
  ~InputSource() { Close(); }
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;

  // How many bytes the whole input holds, where that is known beforehand (a
  // regular file, bytes in memory); kUnknownSize for pipes and devices.
  std::size_t KnownSize() const;

  // Reads up to `room` bytes into `destination`; 0 at the end of the input.
  // A read that fails ends the run (FatalExit) with the file's name.
  std::size_t Read(void* destination, std::size_t room, const std::string& name);

  // Closes the descriptor now rather than at destruction; reads then find
  // the end.
  void Close();

 private:
  int fd_ = -1;
  std::string_view memory_;  // the unread rest of a memory source
  std::size_t largest_read_ = kUnknownSize;
};

}  // namespace sheet
