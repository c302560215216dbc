#include "platform/store/resources.h"

#include "platform/core/content_reader.h"
#include "platform/core/log.h"

namespace ds {

std::string Resources::LoadText(const std::string& name) {
  // Names are plain content names; never a way out of the texts folder.
  const std::string path = "texts/" + name + ".txt";
  if (name.empty() || !ContentReader::ValidPath(path)) {
    Debug::Log("Resources.LoadText: refused the name '" + name + "'");
    return {};
  }
  std::string text, why;
  if (!ContentReader::ReadAll(path, text, why)) {
    Debug::Log("Resources.LoadText: no text '" + name + "' (" + ContentReader::Shown(path) + ")");
    return {};
  }
  return text;
}

}  // namespace ds
