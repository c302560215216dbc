/*
 * Opens libcurl with dlopen and fills a table of function pointers from it. The static initialiser
 * in Get runs once per process: it opens the library, looks up the symbols and runs the global
 * set-up, in that order. Its outcome, the table or a failure text, is kept for later calls, so a
 * failed load is not tried again.
 */
#include "platform/net/curl_library.h"

#include "platform/core/shared_library.h"

namespace ds {
namespace {

constexpr const char* kFile = LibraryFile("libcurl.so.4", "libcurl.so");

}  // namespace

const CurlLibrary* CurlLibrary::Get(const char** why) {
  static const char* error = nullptr;
  static const CurlLibrary* loaded = []() -> const CurlLibrary* {
    // RTLD_NOW binds the library's functions here, so one that cannot be bound fails the load
    // instead of a later call.
    void* lib = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      error = "the HTTP library is not installed (libcurl4)";
      return nullptr;
    }
    static CurlLibrary c;
    // The chain stops at the first symbol not found, and a partly filled table is not handed out.
    const bool ok =
        ResolveSymbol(lib, "curl_global_init", c.global_init) && ResolveSymbol(lib, "curl_easy_init", c.easy_init) &&
        ResolveSymbol(lib, "curl_easy_setopt", c.easy_setopt) && ResolveSymbol(lib, "curl_easy_getinfo", c.easy_getinfo) &&
        ResolveSymbol(lib, "curl_easy_cleanup", c.easy_cleanup) && ResolveSymbol(lib, "curl_easy_strerror", c.easy_strerror) &&
        ResolveSymbol(lib, "curl_slist_append", c.slist_append) && ResolveSymbol(lib, "curl_slist_free_all", c.slist_free_all) &&
        ResolveSymbol(lib, "curl_multi_init", c.multi_init) && ResolveSymbol(lib, "curl_multi_setopt", c.multi_setopt) &&
        ResolveSymbol(lib, "curl_multi_add_handle", c.multi_add_handle) &&
        ResolveSymbol(lib, "curl_multi_remove_handle", c.multi_remove_handle) &&
        ResolveSymbol(lib, "curl_multi_perform", c.multi_perform) && ResolveSymbol(lib, "curl_multi_poll", c.multi_poll) &&
        ResolveSymbol(lib, "curl_multi_info_read", c.multi_info_read) &&
        ResolveSymbol(lib, "curl_multi_cleanup", c.multi_cleanup);
    if (!ok) {
      error = "the HTTP library is too old (libcurl 7.66 or later is needed)";
      return nullptr;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      error = "the HTTP library could not be set up";
      return nullptr;
    }
    return &c;  // the library stays loaded for the run
  }();
  // Written on success too: `why` then becomes null.
  if (why) *why = error;
  return loaded;
}

}  // namespace ds
