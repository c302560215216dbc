#pragma once
// The fonts the app draws with, content-relative: subsets written by
// tools/make-content. Labels use the text fonts; emoji runs the emoji font.
namespace ds::fonts {

constexpr const char* kRegular = "fonts/text-regular.otf";
constexpr const char* kBold = "fonts/text-bold.otf";
constexpr const char* kEmoji = "fonts/emoji.ttf";

}  // namespace ds::fonts
