#pragma once
// Which characters a font file has glyphs for, read from its cmap table
// alone (the Unicode subtables in formats 4 and 12), without a font engine:
// enough for the content check to stay headless and cheap.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

class FontCmap {
 public:
  // False with `error` set when `bytes` are no font file or hold no
  // Unicode cmap subtable of format 4 or 12.
  bool Read(std::string_view bytes, std::string& error);
  // Mapped to a glyph other than the missing-glyph box (glyph 0).
  bool Has(uint32_t cp) const;

 private:
  struct Range {
    uint32_t first, last;
  };
  void Add(uint32_t first, uint32_t last);
  bool ReadFormat4(std::string_view table);
  bool ReadFormat12(std::string_view table);
  std::vector<Range> ranges_;  // sorted, merged after Read
};

}  // namespace ds
