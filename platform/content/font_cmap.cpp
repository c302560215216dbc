/*
 * Turns a font's character map into sorted, separate ranges of code points that Has can search.
 * Read finds the cmap table in the font's table directory, passes each Unicode subtable to the
 * reader for its format, and then sorts and merges the ranges they added. The reads go through
 * Bytes, which notes a read past the end instead of making it. A failed Read leaves no ranges, so
 * Has then answers false.
 */
#include "platform/content/font_cmap.h"

#include <algorithm>

namespace ds {
namespace {

// Big-endian reads that say whether the bytes were there.
struct Bytes {
  std::string_view s;
  // Once false it stays false, so callers can make several reads and test once.
  bool ok = true;
  uint32_t At(size_t at, size_t n) {
    // Compares by subtraction because at + n could wrap around for a huge offset.
    if (at > s.size() || n > s.size() - at) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    // The bytes 0x01 0x02 give 0x0102. The cast keeps bytes from 0x80 up from being sign-extended.
    for (size_t k = 0; k < n; ++k) v = (v << 8) | static_cast<unsigned char>(s[at + k]);
    return v;
  }
  uint32_t U16(size_t at) { return At(at, 2); }
  uint32_t U32(size_t at) { return At(at, 4); }
  std::string_view Sub(size_t at, size_t n) {
    if (at > s.size()) {
      ok = false;
      return {};
    }
    // A length past the end is shortened here without an error; later reads beyond the cut clear
    // `ok`.
    return s.substr(at, n);
  }
};

constexpr uint32_t kCmapTag = 0x636D6170;  // 'cmap'
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool IsUnicode(uint32_t platform, uint32_t encoding) {
  return platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
}

}  // namespace

void FontCmap::Add(uint32_t first, uint32_t last) {
  if (first <= last) ranges_.push_back({first, std::min(last, kMaxCodePoint)});
}

bool FontCmap::ReadFormat4(std::string_view table) {
  Bytes b{table};
  // The field holds twice the number of segments.
  const uint32_t segments = b.U16(6) / 2;
  // Four parallel arrays of 16-bit values, with two padding bytes after the first. Two segments
  // put them at 14, 20, 24 and 28.
  const size_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
               offsets = deltas + 2 * segments;
  for (uint32_t i = 0; i < segments && b.ok; ++i) {
    const uint32_t last = b.U16(ends + 2 * i), first = b.U16(starts + 2 * i);
    const uint32_t delta = b.U16(deltas + 2 * i), rangeOffset = b.U16(offsets + 2 * i);
    if (first > last || !b.ok) continue;
    if (rangeOffset == 0) {
      // Every character maps to c + delta; only the one landing on glyph 0 is missing.
      const uint32_t blank = (0x10000 - delta) & 0xFFFF;
      // For 0x08 to 0x18 with delta 0xFFF0, `blank` is 0x10, so 0x08 to 0x0F and 0x11 to 0x18 are
      // added. A closing segment of 0xFFFF alone with delta 1 adds nothing.
      if (blank < first || blank > last) {
        Add(first, last);
      } else {
        if (blank > first) Add(first, blank - 1);
        if (blank < last) Add(blank + 1, last);
      }
      continue;
    }
    for (uint32_t c = first; c <= last && b.ok; ++c) {
      // The range offset counts from its own place in the offsets array, not from the start of the
      // table.
      const uint32_t glyph = b.U16(offsets + 2 * i + rangeOffset + 2 * (c - first));
      if (b.ok && glyph != 0 && ((glyph + delta) & 0xFFFF) != 0) Add(c, c);
    }
  }
  return b.ok;
}

bool FontCmap::ReadFormat12(std::string_view table) {
  Bytes b{table};
  const uint32_t groups = b.U32(12);
  // Bounds the loop by the table's real size: 40 bytes hold at most (40 - 16) / 12 = 2 groups. The
  // read at 12 succeeded, so at least 16 bytes exist and the subtraction cannot wrap.
  if (!b.ok || groups > (table.size() - 16) / 12) return false;
  for (uint32_t i = 0; i < groups; ++i) {
    const size_t at = 16 + 12 * static_cast<size_t>(i);
    const uint32_t first = b.U32(at), last = b.U32(at + 4), glyph = b.U32(at + 8);
    // Glyphs count up from `glyph`, so a group starting at 0 lacks only its first character. If
    // that was its only one, Add drops the reversed range.
    Add(glyph == 0 ? first + 1 : first, last);
  }
  return b.ok;
}

bool FontCmap::Read(std::string_view bytes, std::string& error) {
  ranges_.clear();
  Bytes font{bytes};
  const uint32_t version = font.U32(0);
  if (!font.ok || (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */)) {
    error = "not a font file";
    return false;
  }
  std::string_view cmap;
  const uint32_t tables = font.U16(4);
  for (uint32_t i = 0; i < tables && font.ok; ++i) {
    const size_t record = 12 + 16 * static_cast<size_t>(i);
    if (font.U32(record) == kCmapTag) cmap = font.Sub(font.U32(record + 8), font.U32(record + 12));
  }
  if (!font.ok || cmap.empty()) {
    error = font.ok ? "the font has no character map" : "the font file is cut short";
    return false;
  }
  Bytes c{cmap};
  bool read = false;
  const uint32_t subtables = c.U16(2);
  for (uint32_t i = 0; i < subtables && c.ok; ++i) {
    const size_t record = 4 + 8 * static_cast<size_t>(i);
    if (!IsUnicode(c.U16(record), c.U16(record + 2))) continue;
    const uint32_t at = c.U32(record + 4);
    const uint32_t format = c.U16(at);
    if (format == 4) {
      // The rest of the table, not the subtable's 16-bit length: large fonts overflow it.
      if (!ReadFormat4(c.Sub(at, std::string_view::npos))) c.ok = false;
      read = true;
    } else if (format == 12) {
      if (!ReadFormat12(c.Sub(at, c.U32(at + 4)))) c.ok = false;
      read = true;
    }
  }
  if (!c.ok || !read) {
    ranges_.clear();
    error = c.ok ? "the font has no Unicode character map of format 4 or 12" : "the character map is cut short";
    return false;
  }
  std::sort(ranges_.begin(), ranges_.end(), [](const Range& a, const Range& b) { return a.first < b.first; });
  std::vector<Range> merged;
  for (const Range& r : ranges_) {
    // Touching ranges join as well: 0x41 to 0x43 and 0x44 to 0x50 become 0x41 to 0x50. The maximum
    // matters when one range lies inside another.
    if (!merged.empty() && r.first <= merged.back().last + 1)
      merged.back().last = std::max(merged.back().last, r.last);
    else
      merged.push_back(r);
  }
  ranges_ = std::move(merged);
  return true;
}

bool FontCmap::Has(uint32_t cp) const {
  // Finds the first range starting after `cp`; as ranges do not overlap, only the one before it
  // can hold `cp`.
  auto it = std::upper_bound(ranges_.begin(), ranges_.end(), cp, [](uint32_t v, const Range& r) { return v < r.first; });
  return it != ranges_.begin() && cp <= std::prev(it)->last;
}

}  // namespace ds
