/*
 * Adapts streams in both directions: a ContentStream behind SDL's read callbacks, and an SDL file
 * behind the ContentStream interface. The callbacks find their stream through the data1 pointer
 * that ContentRWops sets, and closing the SDL_RWops deletes that stream. With UseSdlFiles on, a
 * file that the reader opens passes through both layers on its way to an SDL library.
 */
#include "platform/backend/sdl/content_rwops.h"

#include <SDL_error.h>

#include <cstdint>
#include <cstdio>

#include "platform/core/content_reader.h"

namespace ds {
namespace {

ContentStream* Of(SDL_RWops* rw) { return static_cast<ContentStream*>(rw->hidden.unknown.data1); }

Sint64 Size(SDL_RWops* rw) { return Of(rw)->Size(); }

Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
  const int w = whence == RW_SEEK_CUR ? SEEK_CUR : whence == RW_SEEK_END ? SEEK_END : SEEK_SET;
  const int64_t at = Of(rw)->Seek(offset, w);
  if (at < 0) SDL_SetError("seek outside the content file");
  return at;
}

size_t Read(SDL_RWops* rw, void* dst, size_t size, size_t count) {
  // Dividing avoids the overflow that size * count could have; size 0 is turned away before the
  // divisions below.
  if (size == 0 || count > SIZE_MAX / size) return 0;
  ContentStream* s = Of(rw);
  const int64_t start = s->Tell();
  const size_t got = s->Read(dst, size * count);
  // With size 4 and count 3, a read of 10 bytes leaves 2 over: the position goes back to start + 8
  // and 2 objects are reported, so the next read begins at the third object.
  if (got % size != 0) s->Seek(start + static_cast<int64_t>(got - got % size), SEEK_SET);  // whole objects only
  if (s->Failed()) SDL_SetError("the content file cannot be read");
  return got / size;
}

size_t Write(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("content is read-only");
  return 0;
}

int Close(SDL_RWops* rw) {
  delete Of(rw);
  SDL_FreeRW(rw);
  return 0;
}

// SDL's own file stream (RWops from SDL_RWFromFile) as a content stream.
class SdlFile final : public ContentStream {
 public:
  SdlFile(SDL_RWops* rw, int64_t size) : ContentStream(size), rw_(rw) {}
  ~SdlFile() override { SDL_RWclose(rw_); }

 protected:
  size_t ReadAt(int64_t pos, void* dst, size_t n) override {
    if (SDL_RWseek(rw_, pos, RW_SEEK_SET) != pos) return 0;
    return SDL_RWread(rw_, dst, 1, n);
  }

 private:
  SDL_RWops* rw_;
};

}  // namespace

SDL_RWops* ContentRWops(std::unique_ptr<ContentStream> stream) {
  if (!stream) return nullptr;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = Size;
  rw->seek = Seek;
  rw->read = Read;
  rw->write = Write;
  rw->close = Close;
  // Ownership passes only here, once nothing can fail; on the earlier returns the unique_ptr still
  // deletes the stream.
  rw->hidden.unknown.data1 = stream.release();
  return rw;
}

SDL_RWops* OpenContentRWops(const std::string& path, std::string& error) {
  auto stream = ContentReader::Open(path, error);
  if (!stream) return nullptr;
  SDL_RWops* rw = ContentRWops(std::move(stream));
  if (!rw) error = SDL_GetError();
  return rw;
}

std::unique_ptr<ContentStream> OpenSdlFile(const std::string& file, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    error = std::string("cannot be opened (") + SDL_GetError() + ")";
    return nullptr;
  }
  const Sint64 size = SDL_RWsize(rw);
  if (size < 0) {
    error = std::string("cannot be read (") + SDL_GetError() + ")";
    // No SdlFile owns the handle yet, so it is closed by hand, after SDL's error text was taken.
    SDL_RWclose(rw);
    return nullptr;
  }
  return std::make_unique<SdlFile>(rw, size);
}

void UseSdlFiles(bool on) { ContentReader::SetFileOpener(on ? ContentReader::FileOpener(OpenSdlFile) : nullptr); }

}  // namespace ds
