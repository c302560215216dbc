#pragma once
// Text files packaged with the app: content/texts/NAME.txt.
#include <string>

namespace ds {

class Resources {
 public:
  // The file's bytes exactly as stored (line ends are not converted); empty
  // with a log line when there is no such text.
  static std::string LoadText(const std::string& name);
};

}  // namespace ds
