#pragma once
// A read stream over one content file, in the shape of SDL_RWops (size,
// seek, read, close) so a front end can hand it to its libraries as one.
// Every kind of stream (a plain file, an archive entry, SDL's own) reads
// through ReadAt, so seeking behaves the same whatever the source.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ds {

class ContentStream {
 public:
  virtual ~ContentStream() = default;  // closes
  ContentStream(const ContentStream&) = delete;
  ContentStream& operator=(const ContentStream&) = delete;

  int64_t Size() const { return size_; }
  int64_t Tell() const { return pos_; }
  // whence is SEEK_SET, SEEK_CUR or SEEK_END. The new position, or -1 (the
  // position kept) for a target outside 0..Size().
  int64_t Seek(int64_t offset, int whence);
  // Up to n bytes from the position: fewer at the end, 0 there. A file that
  // ends early or a read fault reads short too, and sets Failed().
  size_t Read(void* dst, size_t n);
  bool Failed() const { return failed_; }

 protected:
  explicit ContentStream(int64_t size) : size_(size) {}
  // At most n bytes from pos (pos + n <= Size()); 0 on a fault.
  virtual size_t ReadAt(int64_t pos, void* dst, size_t n) = 0;

 private:
  int64_t size_ = 0;
  int64_t pos_ = 0;
  bool failed_ = false;
};

// A plain file through the C++ file API; null with `error` for a missing
// file or one that is not a regular file.
std::unique_ptr<ContentStream> OpenPlainFile(const std::string& file, std::string& error);

// A window of `size` bytes from `offset` of another stream (an archive entry).
std::unique_ptr<ContentStream> OpenSlice(std::unique_ptr<ContentStream> whole, int64_t offset, int64_t size);

}  // namespace ds
