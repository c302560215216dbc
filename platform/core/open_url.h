#pragma once
// Opening an address in the system's browser. Only http and https
// addresses with a host are opened; anything else (file:, javascript:,
// a bare path, spaces or control characters) is refused with a log line.
#include <functional>
#include <string>
#include <string_view>

namespace ds {

// True when the address is one OpenUrl would open.
bool IsWebAddress(std::string_view url);
// Opens it (logging "OpenUrl: URL"); false when refused or the system
// could not open it.
bool OpenUrl(std::string_view url);
// Who opens accepted addresses. The default only logs them, so headless
// runs and tests never start a browser; the desktop run installs the
// system's (platform/backend/sdl/system_url_opener.h). Null puts the
// default back.
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace ds
