/*
 * Sorts code points into the classes that text drawing needs, by comparing them with fixed tables
 * and ranges. Decode turns bytes into a code point first; the tests then take that value and keep
 * no state. The classes overlap: 0x3002 is both CJK and closing punctuation, and a regional
 * indicator is also an emoji base, so a caller that needs the narrower class has to ask for it
 * first.
 */
#include "platform/backend/sdl/code_points.h"

#include <algorithm>
#include <array>

#include "platform/core/utf8.h"

namespace ds::codepoints {
namespace {

// Both ends belong to the range, so a single code point has lo equal to hi.
struct Range {
  uint32_t lo, hi;
};

template <size_t N>
bool In(const std::array<Range, N>& ranges, uint32_t cp) {
  return std::any_of(ranges.begin(), ranges.end(), [cp](const Range& r) { return cp >= r.lo && cp <= r.hi; });
}

// Symbols below the pictographic planes that show as emoji without a selector.
constexpr std::array<Range, 33> kBmpEmoji{{
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},
    {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE},
    {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},
    {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
}};

constexpr std::array<Range, 14> kCjk{{
    {0x2E80, 0x2FDF}, {0x3000, 0x303F}, {0x3040, 0x30FF}, {0x3100, 0x318F}, {0x31A0, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xA960, 0xA97F}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
    {0xFF61, 0xFFEF}, {0x20000, 0x3FFFF},
}};

constexpr std::array<uint32_t, 36> kClosing{
    0xFF0C, 0x3002, 0xFF01, 0xFF1F, 0x3001, 0xFF1B, 0xFF1A, 0x300D, 0x300F, 0xFF09, 0xFF0E, 0x30FB,
    0x2026, 0x2025, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x3011, 0x3019, 0x3017, 0x301F, 0x2019,
    0x201D, 0xFF05, 0x30FC, 0xFE50, 0xFE52, '!', '?', ',', '.', ')', ';', ':'};

constexpr std::array<uint32_t, 16> kOpening{0x300C, 0x300E, 0xFF08, 0xFF3B, 0xFF5B, 0x3008, 0x300A, 0x3010,
                                            0x3014, 0x3016, 0x3018, 0x301D, 0x2018, 0x201C, '(', '['};

}  // namespace

size_t Decode(std::string_view s, size_t i, uint32_t& cp) {
  // A length of 0 marks a sequence that does not decode. Returning 1 instead keeps a loop that
  // adds the result to i moving, and lets the next byte start a fresh sequence.
  if (const size_t n = utf8::Decode(s, i, cp)) return n;
  cp = 0xFFFD;  // drawn as the replacement mark, one byte at a time
  return 1;
}

bool IsRegionalIndicator(uint32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

bool IsEmojiBase(uint32_t cp) { return (cp >= 0x1F000 && cp <= 0x1FAFF) || In(kBmpEmoji, cp); }

bool IsEmojiCapable(uint32_t cp) {
  // The range takes in plain punctuation such as U+2014, and digits count because of keycaps: '1',
  // U+FE0F, U+20E3. A true result means little until the selector is seen to follow.
  return cp == 0xA9 || cp == 0xAE || (cp >= 0x2000 && cp <= 0x2BFF) || cp == 0x3030 || cp == 0x303D ||
         cp == 0x3297 || cp == 0x3299 || (cp >= '0' && cp <= '9') || cp == '#' || cp == '*';
}

bool ExtendsEmoji(uint32_t cp) {
  return cp == kEmojiSelector || cp == 0xFE0E || (cp >= 0x1F3FB && cp <= 0x1F3FF) || cp == 0x20E3 ||
         (cp >= 0xE0020 && cp <= 0xE007F);
}

bool IsCjk(uint32_t cp) { return In(kCjk, cp); }

bool IsClosingPunctuation(uint32_t cp) { return std::find(kClosing.begin(), kClosing.end(), cp) != kClosing.end(); }

bool IsOpeningPunctuation(uint32_t cp) { return std::find(kOpening.begin(), kOpening.end(), cp) != kOpening.end(); }

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

}  // namespace ds::codepoints
