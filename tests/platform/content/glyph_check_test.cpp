// The character maps read from font files, and the content check that names
// every character of a content text the fonts cannot draw. The fonts here
// are made by the test: a font file holding one cmap subtable, nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/content_errors.h"
#include "platform/content/font_cmap.h"
#include "platform/content/glyph_check.h"

namespace {

namespace fs = std::filesystem;
using ds::FontCmap;

// Numbers in a font file are stored high byte first. Each cast keeps the low 8 bits, so anything
// above 0xFFFF in v is dropped.
void U16(std::string& s, uint32_t v) {
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v);
}
void U32(std::string& s, uint32_t v) {
  U16(s, v >> 16);
  U16(s, v & 0xFFFF);
}

// A font file whose only table is a cmap with `subtable` (Windows Unicode).
std::string FontWith(const std::string& subtable, uint32_t encoding) {
  // The cmap header takes 4 bytes and its one encoding record 8, so the subtable begins at byte
  // 12, the offset written last. With platform 3, encoding 1 or 10 marks a Unicode map and 0 a
  // symbol map.
  std::string cmap;
  U16(cmap, 0);
  U16(cmap, 1);
  U16(cmap, 3);
  U16(cmap, encoding);
  U32(cmap, 12);
  cmap += subtable;
  std::string font;
  U32(font, 0x4F54544F);  // OTTO
  U16(font, 1);
  U16(font, 0), U16(font, 0), U16(font, 0);
  font += "cmap";
  // The checksum is left 0. The table starts at byte 28: 12 bytes of font header plus the one
  // 16-byte table record.
  U32(font, 0);
  U32(font, 28);
  U32(font, static_cast<uint32_t>(cmap.size()));
  return font + cmap;
}

struct Segment {
  uint32_t first, last, delta;
  std::vector<uint32_t> glyphs;  // empty: every character maps to c + delta
};

// Lays the segments out as parallel arrays: all ends, all starts, all deltas, all range offsets,
// then the glyph array. The length and the search fields stay 0, so a reader that relied on them
// could not read these fonts.
std::string Format4(const std::vector<Segment>& segs) {
  const uint32_t n = static_cast<uint32_t>(segs.size());
  std::string t;
  U16(t, 4), U16(t, 0), U16(t, 0), U16(t, 2 * n), U16(t, 0), U16(t, 0), U16(t, 0);
  for (const auto& s : segs) U16(t, s.last);
  // The format puts a padding word between the end codes and the start codes; without it every
  // later array would be read 2 bytes off.
  U16(t, 0);
  for (const auto& s : segs) U16(t, s.first);
  for (const auto& s : segs) U16(t, s.delta);
  uint32_t before = 0;  // glyph array entries of earlier segments
  for (uint32_t i = 0; i < n; ++i) {
    // A range offset counts bytes from its own slot. With 3 segments, the one at index 1 skips its
    // own slot and the next, 2 * (3 - 1) = 4 bytes, and so lands on the start of the glyph array.
    // An offset of 0 means the delta alone gives the glyph.
    U16(t, segs[i].glyphs.empty() ? 0 : 2 * (n - i) + 2 * before);
    before += static_cast<uint32_t>(segs[i].glyphs.size());
  }
  for (const auto& s : segs)
    for (uint32_t g : s.glyphs) U16(t, g);
  return t;
}

struct Group {
  uint32_t first, last, glyph;
};

std::string Format12(const std::vector<Group>& groups) {
  std::string t;
  U16(t, 12), U16(t, 0);
  // The length covers the 16 header bytes and 12 bytes for each group.
  U32(t, 16 + 12 * static_cast<uint32_t>(groups.size()));
  U32(t, 0);
  U32(t, static_cast<uint32_t>(groups.size()));
  for (const auto& g : groups) U32(t, g.first), U32(t, g.last), U32(t, g.glyph);
  return t;
}

TEST(FontCmap, TellsWhichCharactersHaveGlyphsInBothFormats) {
  struct Case {
    const char* what;
    std::string font;
    std::vector<uint32_t> has, lacks;
  };
  // Glyph 0 is the box drawn for a missing character, so a character mapped to it counts as
  // lacking. Deltas add modulo 65536: 'A' + 0xFFC0 = 0x10001 gives glyph 1, while 0xFFFF + 1 wraps
  // to glyph 0. In a format 12 group the glyph rises with the character, so 0x20 gets 0 and 0x21
  // gets 1.
  const Case cases[] = {
      {"format 4: delta and glyph-array segments",
       FontWith(Format4({{'A', 'C', 0x10000 - 'A' + 1, {}},  // A..C -> glyphs 1..3
                         {0x4E00, 0x4E03, 0, {5, 0, 6, 7}},   // 0x4E01 maps to the box
                         {0xFFFF, 0xFFFF, 1, {}}}),          // the closing segment maps to glyph 0
                1),
       {'A', 'B', 'C', 0x4E00, 0x4E02, 0x4E03},
       {'@', 'D', 0x4E01, 0x4E04, 0xFFFF, 0x1F50A}},
      {"format 4: a delta segment with one character landing on glyph 0",
       FontWith(Format4({{'a', 'e', 0x10000 - 'c', {}}}), 1), {'a', 'b', 'd', 'e'}, {'c', 'f'}},
      {"format 12: groups above the basic plane, the first on glyph 0",
       FontWith(Format12({{0x20, 0x22, 0}, {0x1F44D, 0x1F44D, 9}, {0x1F50A, 0x1F50B, 20}}), 10),
       {0x21, 0x22, 0x1F44D, 0x1F50A, 0x1F50B},
       {0x20, 0x1F44C, 0x1F44E, 0x1F50C, 0x10FFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontCmap cmap;
    std::string error;
    ASSERT_TRUE(cmap.Read(c.font, error)) << error;
    for (uint32_t cp : c.has) EXPECT_TRUE(cmap.Has(cp)) << std::hex << cp;
    for (uint32_t cp : c.lacks) EXPECT_FALSE(cmap.Has(cp)) << std::hex << cp;
  }
}

TEST(FontCmap, RefusesWhatIsNoReadableFont) {
  // The whole file is 68 bytes. Cutting it at 20 ends inside the table record at bytes 12 to 27,
  // and dropping the last 4 bytes takes away the group's glyph number.
  const std::string good = FontWith(Format12({{0x4E00, 0x4E00, 1}}), 10);
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"a picture", "\x89PNG\r\n\x1a\n", "not a font file"},
      {"cut inside the table list", good.substr(0, 20), "the font file is cut short"},
      {"cut inside the groups", good.substr(0, good.size() - 4), "the character map is cut short"},
      {"a symbol-only map", FontWith(Format4({{'A', 'A', 1, {}}}), 0),
       "the font has no Unicode character map of format 4 or 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FontCmap cmap;
    std::string error;
    EXPECT_FALSE(cmap.Read(c.bytes, error));
    EXPECT_EQ(error, c.error);
    // A map whose Read failed must answer as an empty one.
    EXPECT_FALSE(cmap.Has('A'));
  }
}

class GlyphCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glyph_check.XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the folder's real name can be taken from pattern
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The text fonts draw 中文 and ASCII; the bold one also 粗; the emoji font 🔊.
    const auto text = [](std::vector<Group> extra) {
      std::vector<Group> g = {{0x20, 0x7E, 1}, {0x4E2D, 0x4E2D, 200}, {0x6587, 0x6587, 201}};
      g.insert(g.end(), extra.begin(), extra.end());
      return FontWith(Format12(g), 10);
    };
    Write("fonts/text-regular.otf", text({}));
    Write("fonts/text-bold.otf", text({{0x7C97, 0x7C97, 202}}));
    Write("fonts/emoji.ttf", FontWith(Format12({{0x1F50A, 0x1F50A, 1}}), 10));
  }
  void TearDown() override {
    // The content folder is shared by the whole process, so it is set back before the test's own
    // folder is deleted.
    ds::Content::UseFolder("content");
    fs::remove_all(dir_);
  }
  void Write(const std::string& file, const std::string& bytes) {
    fs::create_directories((dir_ / file).parent_path());
    std::ofstream(dir_ / file, std::ios::binary) << bytes;
  }
  std::vector<std::string> Check() {
    ds::Content::UseFolder(dir_.string());
    // The collector is handed to nobody, so it has to exist before CheckGlyphs runs in order to
    // catch what is reported.
    ds::ContentErrors::Collector errors;
    ds::CheckGlyphs();
    std::vector<std::string> lines = errors.lines();
    for (auto& l : lines)
      if (l.rfind(dir_.string() + "/", 0) == 0) l.erase(0, dir_.string().size() + 1);
    return lines;
  }
  fs::path dir_;
};

TEST_F(GlyphCheck, NamesEachMissingCharacterWithItsFileAndField) {
  Write("scenes/A.json", R"([
    // 粗 is in the bold font only: a regular label would show a box.
    {"name": "Canvas", "children": [
      {"name": "Title", "components": [{"type": "Text", "text": "中文🔊\u200d\ufe0f", "tip": "中 好好 x"}]},
      {"template": "prefabs/B.json", "name": "Btn", "components": [{"type": "Text", "path": "Label", "text": "粗"}]}
    ]}
  ])");
  // Record "two" gives its own type, which then leads the field path in its message.
  Write("records/r.json", R"({"type": "Item", "records": [
    {"id": "one", "names": ["中", "文", "另"]},
    {"id": "two", "type": "Other", "label": {"shown": "另"}}
  ]})");
  Write("texts/T.txt", "中文\n好\n");
  Write("scenes/Broken.json", "not json 另");  // reported by the loaders, not here
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "records/r.json: one: names[2]: no glyph for U+53E6 '另'",
                         "records/r.json: two: Other.label.shown: no glyph for U+53E6 '另'",
                         "scenes/A.json: Canvas/Title: Text.tip: no glyph for U+597D '好'",
                         "scenes/A.json: Canvas/Btn: Text.text: no glyph for U+7C97 '粗'",
                         "texts/T.txt: line 2: no glyph for U+597D '好'",
                     }));
}

TEST_F(GlyphCheck, AnUnreadableFontIsNamedAndNoTextChecked) {
  Write("fonts/emoji.ttf", "");
  fs::remove(dir_ / "fonts/text-bold.otf");
  Write("texts/T.txt", "好\n");
  // Both font faults are listed in one run, and 好 is not, though no font here draws it.
  EXPECT_EQ(Check(), (std::vector<std::string>{"fonts/text-bold.otf: no such file",
                                               "fonts/emoji.ttf: not a font file"}));
}

// The committed fonts hold every character the committed content shows.
TEST(GlyphCheckContent, EveryContentTextHasItsGlyphs) {
  ds::Content::UseFolder(DS_SOURCE_DIR "/content");
  ds::ContentErrors::Collector errors;
  ds::CheckGlyphs();
  // EXPECT rather than ASSERT, so that the folder is set back below even when a glyph is missing.
  EXPECT_EQ(errors.lines(), std::vector<std::string>{});
  ds::Content::UseFolder("content");
}

}  // namespace
