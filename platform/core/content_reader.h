#pragma once
// Every read of content goes through here: a content path ("scenes/Main.json",
// relative, '/'-separated) opens a ContentStream from the content in use,
// a folder or a packed archive (content_archive.h). A path can come from
// content, so only the safe form is opened.
//
// Files are opened through a file opener: the C++ file API unless a front
// end installs its own (the window module installs SDL's, which on a tablet
// reads the app package's assets).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/content_stream.h"

namespace ds {

class ContentReader {
 public:
  using FileOpener = std::function<std::unique_ptr<ContentStream>(const std::string& file, std::string& error)>;
  // Null puts back the C++ file API.
  static void SetFileOpener(FileOpener opener);
  // A file the command line or the platform names (not a content path).
  static std::unique_ptr<ContentStream> OpenFile(const std::string& file, std::string& error);

  // Reads from `location`: an archive when the file there starts with the
  // archive mark, else a folder (an empty location: the opener's own root).
  // False with the reason for a damaged archive or another kind of file;
  // the content in use is then empty (every open fails).
  static bool Use(const std::string& location, std::string& error);
  static const std::string& Location();
  static bool IsArchive();

  // Relative, '/'-separated, no empty, "." or ".." part, no '\' or NUL.
  static bool ValidPath(const std::string& path, std::string* why = nullptr);
  // The place error lines show: "content/scenes/Main.json".
  static std::string Shown(const std::string& path);

  static std::unique_ptr<ContentStream> Open(const std::string& path, std::string& error);
  static bool ReadAll(const std::string& path, std::string& out, std::string& error);
  // Content paths of the files under `folder` ("" for all) whose names end
  // in `suffix`, sorted. For checking content; the app itself never lists a folder, so a
  // source that cannot list (a package's assets) is not needed for it.
  static std::vector<std::string> List(const std::string& folder, const std::string& suffix);
};

}  // namespace ds
