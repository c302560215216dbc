#pragma once
// Every text a child can see, for "every text heard": each string in the
// scenes, templates and records of a content folder that holds a Chinese
// character (cut at "," as the games cut their lists), and the texts that
// the code writes, listed in a source file (`texts`, with the number words
// in `words`). A text with holes the code fills ({0}, *, ?, #) or numbers
// also gives each fixed part between them. Each is spoken into a file
// named by a hash of the text; the index maps text to file.
#include <filesystem>
#include <map>
#include <string>

namespace tools {

// Text -> file name (sounds/speech/NAME.wav), sorted by text.
std::map<std::string, std::string> CollectSpeechTexts(const std::filesystem::path& contentDir,
                                                      const std::filesystem::path& listed);
std::string SpeechFileFor(const std::string& text);  // "t" + 16 hex digits + ".wav"

}  // namespace tools
