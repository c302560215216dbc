/*
 * Gives content streams a common position and bounds check, with two sources beneath. Seek only
 * moves the position; Read cuts the request to what is left and calls the source's ReadAt until it
 * is filled or ReadAt returns 0. PlainFile reads a stdio file, and Slice reads a window of another
 * stream that it owns, so closing a slice closes what is under it.
 */
#include "platform/core/content_stream.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ds {

int64_t ContentStream::Seek(int64_t offset, int whence) {
  int64_t base = 0;
  if (whence == SEEK_CUR) base = pos_;
  else if (whence == SEEK_END) base = size_;
  else if (whence != SEEK_SET) return -1;
  // `base` is not negative, so the sum can overflow only for a positive offset, which is tested
  // first. With a size of 100, -20 from SEEK_END gives 80 and 1 gives -1.
  if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0 || base + offset > size_) return -1;
  pos_ = base + offset;
  return pos_;
}

size_t ContentStream::Read(void* dst, size_t n) {
  const int64_t left = size_ - pos_;
  if (left <= 0 || n == 0) return 0;
  if (static_cast<uint64_t>(n) > static_cast<uint64_t>(left)) n = static_cast<size_t>(left);
  size_t done = 0;
  while (done < n) {
    // A short result is not yet a fault; the rest is asked for again, and only 0 ends the loop.
    const size_t got = ReadAt(pos_, static_cast<char*>(dst) + done, n - done);
    if (got == 0) {
      failed_ = true;
      break;
    }
    done += got;
    pos_ += static_cast<int64_t>(got);
  }
  return done;
}

namespace {

class PlainFile final : public ContentStream {
 public:
  PlainFile(std::FILE* f, int64_t size) : ContentStream(size), f_(f) {}
  ~PlainFile() override { std::fclose(f_); }

 protected:
  size_t ReadAt(int64_t pos, void* dst, size_t n) override {
    // Sequential reads keep stdio's buffer; a seek only when the reader jumped.
    if (pos != at_) {
      if (std::fseek(f_, static_cast<long>(pos), SEEK_SET) != 0) return 0;
      at_ = pos;
    }
    const size_t got = std::fread(dst, 1, n, f_);
    at_ += static_cast<int64_t>(got);
    if (got < n) {
      // Clears stdio's end-of-file mark, which could otherwise stop later reads. No position
      // equals -1, so the next call seeks first.
      std::clearerr(f_);
      at_ = -1;  // position unknown after a fault
    }
    return got;
  }

 private:
  std::FILE* f_;
  int64_t at_ = 0;
};

class Slice final : public ContentStream {
 public:
  Slice(std::unique_ptr<ContentStream> whole, int64_t offset, int64_t size)
      : ContentStream(size), whole_(std::move(whole)), offset_(offset) {}

 protected:
  size_t ReadAt(int64_t pos, void* dst, size_t n) override {
    // With an offset of 62, position 5 reads the outer stream at 67. In sequential reads this sets
    // the position it already has, so PlainFile keeps its buffer.
    if (whole_->Seek(offset_ + pos, SEEK_SET) < 0) return 0;
    return whole_->Read(dst, n);
  }

 private:
  std::unique_ptr<ContentStream> whole_;
  int64_t offset_;
};

}  // namespace

std::unique_ptr<ContentStream> OpenPlainFile(const std::string& file, std::string& error) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    error = errno == ENOENT ? "no such file" : std::string("cannot be opened (") + std::strerror(errno) + ")";
    return nullptr;
  }
  struct stat st {};
  // On Linux fopen can succeed for a folder, so the open handle is asked what it is.
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    error = "not a file";
    return nullptr;
  }
  return std::make_unique<PlainFile>(f, static_cast<int64_t>(st.st_size));
}

std::unique_ptr<ContentStream> OpenSlice(std::unique_ptr<ContentStream> whole, int64_t offset, int64_t size) {
  return std::make_unique<Slice>(std::move(whole), offset, size);
}

}  // namespace ds
