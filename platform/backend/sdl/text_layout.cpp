/*
 * Cuts text into clusters that stay whole, then gathers the clusters into lines. Clusters runs
 * once over the whole text; Breaker's Run splits the list at newlines, Paragraph fills lines token
 * by token, and Emit turns a range of clusters into a TextLine with one piece per stretch of one
 * font. Ranges are half-open: cluster indexes in Breaker, byte offsets in Cluster. Widths come
 * only from the caller's measure function.
 */
#include "platform/backend/sdl/text_layout.h"

#include <cstdint>

#include "platform/backend/sdl/code_points.h"

namespace ds {
namespace {

namespace cp = codepoints;

enum class Kind { Word, Cjk, Emoji, Space, Newline };

struct Cluster {
  size_t begin = 0, end = 0;
  Kind kind = Kind::Word;
  bool closing = false, opening = false;
  TextFont font() const { return kind == Kind::Emoji ? TextFont::Emoji : TextFont::Main; }
};

// Past the end it gives 0 with len 0, so callers can look ahead without a bounds check.
uint32_t PeekAt(std::string_view s, size_t i, size_t& len) {
  uint32_t c = 0;
  len = i < s.size() ? cp::Decode(s, i, c) : 0;
  return len ? c : 0;
}

// Marks and joiners that belong to the cluster before them.
bool Combines(uint32_t c) {
  return cp::ExtendsEmoji(c) || c == cp::kZwj || (c >= 0x0300 && c <= 0x036F) || (c >= 0xFE00 && c <= 0xFE0F);
}

std::vector<Cluster> Clusters(std::string_view s) {
  std::vector<Cluster> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t len = 0;
    const uint32_t c = PeekAt(s, i, len);
    Cluster k{i, i + len};
    size_t nextLen = 0;
    const uint32_t next = PeekAt(s, i + len, nextLen);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && next == '\n') k.end += nextLen;
      k.kind = Kind::Newline;
    } else if (cp::IsEmojiBase(c) || (cp::IsEmojiCapable(c) && (next == cp::kEmojiSelector || next == 0x20E3))) {
      k.kind = Kind::Emoji;
      size_t j = k.end;
      if (cp::IsRegionalIndicator(c) && cp::IsRegionalIndicator(next)) j += nextLen;  // a flag is a pair
      for (;;) {
        size_t l = 0;
        const uint32_t d = PeekAt(s, j, l);
        if (!l) break;
        if (cp::ExtendsEmoji(d)) {
          j += l;
        } else if (d == cp::kZwj) {
          // Takes the joiner together with the code point after it; the next pass picks up that
          // part's modifiers or another joiner. A joiner that ends the text adds nothing more, and
          // the loop stops.
          j += l;
          size_t l2 = 0;
          PeekAt(s, j, l2);
          j += l2;  // the joined part, whatever it is
        } else {
          break;
        }
      }
      k.end = j;
    } else if (!out.empty() && Combines(c) && out.back().kind != Kind::Newline) {
      // The mark widens the cluster before it, which keeps its kind. At the start of the text or
      // after a newline there is nothing to join, so the mark becomes a cluster of its own.
      out.back().end = k.end;
      i = k.end;
      continue;
    } else if (cp::IsSpace(c)) {
      k.kind = Kind::Space;
    } else {
      k.kind = cp::IsCjk(c) ? Kind::Cjk : Kind::Word;
      k.closing = cp::IsClosingPunctuation(c);
      k.opening = cp::IsOpeningPunctuation(c);
    }
    out.push_back(k);
    i = k.end;
  }
  return out;
}

bool BreakBefore(const Cluster& prev, const Cluster& cur) {
  // These vetoes come first, so a closing mark stays with the CJK character before it, and spaces
  // stay at the end of the word they follow.
  if (cur.closing || prev.opening || cur.kind == Kind::Space) return false;
  if (prev.kind == Kind::Space) return true;
  const auto ideographic = [](Kind k) { return k == Kind::Cjk || k == Kind::Emoji; };
  return ideographic(cur.kind) || ideographic(prev.kind);
}

// Keeps a view of the text and a reference to measure, so both must outlive it. Run moves the
// lines out, so an instance serves for one call.
class Breaker {
 public:
  Breaker(std::string_view text, float wrap, const TextLayout::Measure& measure)
      : s_(text), wrap_(wrap), measure_(measure), clusters_(Clusters(text)) {}

  std::vector<TextLine> Run() {
    size_t start = 0;
    // The end of the text counts as a last newline: empty text gives one empty line, and "a\n"
    // gives two lines.
    for (size_t i = 0; i <= clusters_.size(); ++i) {
      if (i == clusters_.size() || clusters_[i].kind == Kind::Newline) {
        Paragraph(start, i);
        start = i + 1;
      }
    }
    return std::move(lines_);
  }

 private:
  float Width(size_t a, size_t b) const {
    float w = 0;
    while (a < b) {
      size_t e = a;
      while (e < b && clusters_[e].font() == clusters_[a].font()) ++e;
      // Measures a whole run at once, since kerning can make it differ from the sum of its
      // letters.
      w += measure_(clusters_[a].font(), s_.substr(clusters_[a].begin, clusters_[e - 1].end - clusters_[a].begin));
      a = e;
    }
    return w;
  }
  // Where to cut a too-wide token near `end` (within a..e): never before a
  // closing mark or after an opening one; the marks hang over the edge
  // rather than start or end a line.
  size_t CutPoint(size_t a, size_t end, size_t e) const {
    const auto ok = [&](size_t i) { return !clusters_[i].closing && !clusters_[i - 1].opening; };
    if (end >= e || ok(end)) return end;
    // Goes back first: a cut that falls before the comma of "abc," moves to give "ab" and "c,". If
    // no place before it will do, the cut moves forward and the line runs over.
    for (size_t j = end - 1; j > a; --j)
      if (ok(j)) return j;
    while (end < e && !ok(end)) ++end;
    return end;
  }
  size_t TrimEnd(size_t a, size_t b) const {
    while (b > a && clusters_[b - 1].kind == Kind::Space) --b;
    return b;
  }

  void Paragraph(size_t a, size_t b) {
    if (wrap_ <= 0) {
      Emit(a, b);
      return;
    }
    size_t lineStart = a;
    float x = 0;
    size_t t = a;
    while (t < b) {
      size_t e = t + 1;  // the token: clusters up to the next break opportunity
      while (e < b && !BreakBefore(clusters_[e - 1], clusters_[e])) ++e;
      const float w = Width(t, e);
      // Trailing spaces do not decide whether a token fits, but they count in x for the next one.
      // With characters 10 wide and a wrap of 70, "aaa bbb cc" keeps "aaa bbb" together, as 40 +
      // 30 is not above 70; x is then 80, and "cc" starts a new line.
      const float trimmed = Width(t, TrimEnd(t, e));
      if (lineStart < t && x + trimmed > wrap_) {
        Emit(lineStart, t);
        lineStart = t;
        x = 0;
      }
      if (lineStart == t && trimmed > wrap_) {
        // Wider than a line by itself: split it where it overflows.
        size_t k = t;
        while (k < e) {
          // One cluster is taken even if it is too wide, so the loop moves on. Twelve letters 10
          // wide at a wrap of 50 give two lines of five; the last two stay open at x = 20, where
          // the next token may follow.
          size_t end = k + 1;
          while (end < e && Width(k, end + 1) <= wrap_) ++end;
          end = CutPoint(k, end, e);
          if (end == e) break;
          Emit(k, end);
          k = end;
        }
        lineStart = k;
        x = Width(k, e);
        t = e;
        continue;
      }
      x += w;
      t = e;
    }
    Emit(lineStart, b);
  }

  void Emit(size_t a, size_t b) {
    // Splitting a long word can leave the space after it at the start of the next line, where it
    // is dropped.
    if (!lines_.empty() && wrap_ > 0)
      while (a < b && clusters_[a].kind == Kind::Space && a != paragraphStart(a)) ++a;
    const size_t end = b;
    b = TrimEnd(a, b);
    TextLine line;
    // The trimmed spaces stay out of width, so they do not shift a centred or right-aligned line.
    if (end > b) line.trailing = Width(b, end);
    float x = 0;
    while (a < b) {
      size_t e = a;
      while (e < b && clusters_[e].font() == clusters_[a].font()) ++e;
      TextPiece p;
      p.font = clusters_[a].font();
      p.utf8 = std::string(s_.substr(clusters_[a].begin, clusters_[e - 1].end - clusters_[a].begin));
      p.x = x;
      p.width = measure_(p.font, p.utf8);
      x += p.width;
      line.pieces.push_back(std::move(p));
      a = e;
    }
    line.width = x;
    lines_.push_back(std::move(line));
  }

  // Spaces the author put at the start of a paragraph are kept.
  size_t paragraphStart(size_t i) const {
    while (i > 0 && clusters_[i - 1].kind != Kind::Newline) --i;
    return i;
  }

  std::string_view s_;
  float wrap_;
  const TextLayout::Measure& measure_;
  std::vector<Cluster> clusters_;
  std::vector<TextLine> lines_;
};

}  // namespace

// Spaces trimmed from the line's end and the newline itself are not part of the result.
std::string TextLine::Joined() const {
  std::string s;
  for (const auto& p : pieces) s += p.utf8;
  return s;
}

std::vector<TextLine> TextLayout::Break(std::string_view text, float wrapWidth, const Measure& measure) {
  return Breaker(text, wrapWidth, measure).Run();
}

std::vector<TextPiece> TextLayout::Runs(std::string_view text) {
  std::vector<TextPiece> out;
  for (const Cluster& c : Clusters(text)) {
    // Newlines are not split off here: they stay in a main-font run, and x and width are left at
    // 0.
    if (out.empty() || out.back().font != c.font()) out.push_back({c.font(), {}, 0, 0});
    out.back().utf8.append(text.substr(c.begin, c.end - c.begin));
  }
  return out;
}

}  // namespace ds
