#pragma once
// Content streams as SDL_RWops, so SDL_image, SDL_ttf and SDL_mixer read
// content through the content reader (a folder, an archive, a package's
// assets); and SDL_RWFromFile as the reader's file opener.
#include <SDL_rwops.h>

#include <memory>
#include <string>

#include "platform/core/content_stream.h"

namespace ds {

// An SDL_RWops that reads `stream` and deletes it on close; read-only.
SDL_RWops* ContentRWops(std::unique_ptr<ContentStream> stream);
// The content file `path` as an SDL_RWops; null with `error`.
SDL_RWops* OpenContentRWops(const std::string& path, std::string& error);
// A file opened with SDL_RWFromFile (on a tablet: the app package's assets).
std::unique_ptr<ContentStream> OpenSdlFile(const std::string& file, std::string& error);
// Makes the content reader open files with SDL_RWFromFile (true) or the C++
// file API (false).
void UseSdlFiles(bool on);

}  // namespace ds
