/*
 * Passes an address to the system through SDL; on failure it logs SDL's error text and returns
 * false.
 */
#include "platform/backend/sdl/system_url_opener.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include "platform/core/log.h"

namespace ds {

bool SystemUrlOpener(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Debug::Log("OpenUrl: the system could not open it: " + std::string(SDL_GetError()));
  return false;
}

}  // namespace ds
