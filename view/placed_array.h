// The results' placement in Model.vtu: an array whose slots are written by
// number, in whatever order the values come. Consecutive numbers gather into
// one run that goes out in one positional write, so that results in node or
// element order, the usual case, cost a write per run of a few thousand
// values and not one per value; a number out of sequence only starts a new
// run. A later value for the same slot overwrites an earlier one, as runs go
// out in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace sheet {

class PlacedArray {
 public:
  static constexpr std::size_t kRunBytes = std::size_t{256} << 10;

  // Slot k (from 0) of `slot_size` bytes is at data_offset + k * slot_size
  // of the open file fd.
  PlacedArray(int fd, std::string name, std::uint64_t data_offset, std::size_t slot_size);
  PlacedArray(const PlacedArray&) = delete;
  PlacedArray& operator=(const PlacedArray&) = delete;

  void Put(std::uint64_t index, const void* slot);
  // Writes out the pending run; FatalExit when the write fails.
  void Flush();

 private:
  int fd_;
  std::string name_;
  std::uint64_t data_offset_;
  std::size_t slot_size_;
  std::size_t run_capacity_;  // slots
  std::unique_ptr<unsigned char[]> run_;
  std::uint64_t run_start_ = 0;
  std::size_t run_length_ = 0;
};

}  // namespace sheet
