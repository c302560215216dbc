#pragma once
// The system's browser opens an address (SDL_OpenURL); OpenUrl has checked it.
#include <string>

namespace ds {

bool SystemUrlOpener(const std::string& url);

}  // namespace ds
