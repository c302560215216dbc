#pragma once
// What the text drawing needs to know about a code point: which font draws
// it, where a line may break around it.
#include <cstdint>
#include <string_view>

namespace ds::codepoints {

// Decodes the code point at s[i]; malformed bytes read as U+FFFD, one byte long.
// Returns the sequence's length.
size_t Decode(std::string_view s, size_t i, uint32_t& cp);

// Starts an emoji drawn in colour: the pictographic planes, and the few
// older symbols that show as emoji by default.
bool IsEmojiBase(uint32_t cp);
// Could be an emoji when followed by the emoji variation selector (U+FE0F).
bool IsEmojiCapable(uint32_t cp);
// Joins onto the emoji before it: variation selectors, skin tones, the
// keycap mark, tag characters. (The zero width joiner is handled apart.)
bool ExtendsEmoji(uint32_t cp);
bool IsRegionalIndicator(uint32_t cp);
constexpr uint32_t kZwj = 0x200D;
constexpr uint32_t kEmojiSelector = 0xFE0F;

// Han, kana, hangul, CJK symbols and full-width forms: a line may break
// before and after each one.
bool IsCjk(uint32_t cp);
// May not start a line: ，。！？、；：」』）and their half-width kin.
bool IsClosingPunctuation(uint32_t cp);
// May not end a line: 「『（and the like.
bool IsOpeningPunctuation(uint32_t cp);
bool IsSpace(uint32_t cp);

}  // namespace ds::codepoints
