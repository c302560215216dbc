#include "platform/store/resources.h"

#include <fstream>
#include <sstream>

#include "platform/core/asset.h"
#include "platform/core/log.h"

namespace ds {

std::string Resources::LoadText(const std::string& name) {
  // Names are plain content names; never a way out of the texts folder.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos || name.find('\\') != std::string::npos) {
    Debug::Log("Resources.LoadText: refused the name '" + name + "'");
    return {};
  }
  const std::string file = Assets::FullPath("texts/" + name + ".txt");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::Log("Resources.LoadText: no text '" + name + "' (" + file + ")");
    return {};
  }
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace ds
