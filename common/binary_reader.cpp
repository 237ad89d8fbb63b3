#include "common/binary_reader.h"

#include <algorithm>
#include <cstring>

namespace sheet {
namespace {

constexpr std::size_t kSmallestBlock = std::size_t{64} << 10;

// A whole block, or for a source known to be smaller, room for all of it
// (and at least the largest record): small inputs (tests, fuzzing) do not
// each take a megabyte, and are read in one piece all the same.
std::size_t CapacityFor(std::size_t source_size) {
  return std::clamp(source_size, kSmallestBlock, BinaryReader::kBlockSize);
}

}  // namespace

BinaryReader::BinaryReader(int fd, std::string name)
    : name_(std::move(name)), source_(fd), capacity_(CapacityFor(source_.KnownSize())) {
  buffer_.reset(new unsigned char[capacity_]);
  cur_ = end_ = buffer_.get();
}

BinaryReader::BinaryReader(std::string_view bytes, std::string name)
    : name_(std::move(name)), source_(bytes), capacity_(CapacityFor(source_.KnownSize())) {
  buffer_.reset(new unsigned char[capacity_]);
  cur_ = end_ = buffer_.get();
}

BinaryReader::~BinaryReader() { Close(); }

void BinaryReader::Close() {
  source_.Close();
  source_done_ = true;
}

// The item straddles the end of the buffered block: move the rest to the
// front and read whole blocks behind it until the item is complete or the
// file has ended.
const unsigned char* BinaryReader::TakeAcrossBlocks(std::size_t size) {
  unsigned char* const begin = buffer_.get();
  std::size_t kept = static_cast<std::size_t>(end_ - cur_);
  std::memmove(begin, cur_, kept);
  cur_ = begin;
  end_ = begin + kept;
  while (kept < size && !source_done_) {
    const std::size_t got = source_.Read(end_, capacity_ - kept, name_);
    if (got == 0) {
      source_done_ = true;
      break;
    }
    kept += got;
    end_ += got;
  }
  if (kept < size) {
    short_count_ = kept;
    cur_ = end_;
    return nullptr;
  }
  cur_ += size;
  return begin;
}

}  // namespace sheet
