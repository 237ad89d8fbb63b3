/*
 * Gathers slots in run_ and writes each run of consecutive indices with one WriteAt at its place
 * in the file. Put writes only when a run fills or breaks, so the last run reaches the file only
 * through a call to Flush.
 */
#include "view/placed_array.h"

#include <cstring>

#include "common/fatal_exit.h"
#include "common/positional_output.h"

namespace sheet {

// The buffer holds kRunBytes / slot_size slots: 262144 / 8 = 32768 slots of 8 bytes.
PlacedArray::PlacedArray(int fd, std::string name, std::uint64_t data_offset, std::size_t slot_size)
    : fd_(fd),
      name_(std::move(name)),
      data_offset_(data_offset),
      slot_size_(slot_size),
      run_capacity_(kRunBytes / slot_size),
      run_(new unsigned char[run_capacity_ * slot_size]) {}

void PlacedArray::Put(std::uint64_t index, const void* slot) {
  // A full buffer, or an index that does not follow the run, ends the run: after 10, 11, 12,
  // Put(20) flushes those three and starts a new run at 20.
  if (run_length_ == run_capacity_ || (run_length_ > 0 && index != run_start_ + run_length_)) {
    Flush();
  }
  if (run_length_ == 0) run_start_ = index;
  std::memcpy(run_.get() + run_length_ * slot_size_, slot, slot_size_);
  ++run_length_;
}

void PlacedArray::Flush() {
  if (run_length_ == 0) return;
  const std::uint64_t offset = data_offset_ + run_start_ * slot_size_;
  if (const int error = WriteAt(fd_, offset, run_.get(), run_length_ * slot_size_)) {
    FatalExit({name_, 0, 0, "cannot write: " + ErrorText(error)});
  }
  // Reset only once the write has succeeded, since a failed write ends the run in FatalExit.
  run_length_ = 0;
}

}  // namespace sheet
