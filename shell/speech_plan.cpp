/*
 * Turns a text into the list of clip texts to play and the pieces no clip can say. A text with a
 * clip of its own is one clip; otherwise each distinct non-empty line is taken in order, and a
 * line without its own clip goes to PlanLine. That finds the cheapest path through the line's
 * characters, going forward to score the steps and back from the end to recover them. The index is
 * searched by text alone; its mapped values are not used here.
 */
#include "shell/speech_plan.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/core/utf8.h"

namespace shell {
namespace {

const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// 0..100 as one word each, as tools/sources/speech.json lists them.
std::string Numeral(int n) {
  // Takes 0 to 100 and leaves out the one before ten: 15 gives 十五, 42 gives 四十二.
  if (n < 10) return kDigits[n];
  if (n == 100) return "一百";
  std::string out = n / 10 == 1 ? "" : kDigits[n / 10];
  out += "十";
  if (n % 10) out += kDigits[n % 10];
  return out;
}

// The measure words a count stands before (兩粒星, 兩個紀錄).
bool IsMeasureWord(uint32_t cp) {
  static const std::u32string kMeasures = U"粒個格樣次件隻張本位架對款份種條秒分歲層題頁步套雙";
  return kMeasures.find(static_cast<char32_t>(cp)) != std::u32string::npos;
}

bool IsChinese(uint32_t cp) {
  return (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool IsDigit(uint32_t cp) { return cp >= '0' && cp <= '9'; }

const char* SymbolWord(uint32_t cp) {
  if (cp == '+' || cp == 0xFF0B) return "加";
  if (cp == '=' || cp == 0xFF1D) return "等於";
  return nullptr;
}

struct Char {
  size_t at, len;
  uint32_t cp;
};

std::vector<Char> Chars(std::string_view s) {
  std::vector<Char> out;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    size_t n = ds::utf8::Decode(s, i, cp);
    // A byte that does not decode counts as one character, so the scan moves on; it is later
    // passed over in silence.
    if (n == 0) {
      n = 1;
      cp = 0xFFFD;
    }
    out.push_back({i, n, cp});
    i += n;
  }
  return out;
}

// One line said by the fewest clips that leave the fewest characters unsaid.
void PlanLine(std::string_view line, const std::map<std::string, std::string>& index,
              const std::vector<std::string>& quiet, SpeechPlan& plan) {
  const std::vector<Char> cs = Chars(line);
  const size_t n = cs.size();
  auto bytes = [&](size_t from, size_t to) {
    const size_t b = from < n ? cs[from].at : line.size();
    const size_t e = to < n ? cs[to].at : line.size();
    return line.substr(b, e - b);
  };
  size_t longest = 0;
  for (const auto& [text, file] : index)
    longest = std::max<size_t>(longest, static_cast<size_t>(ds::utf8::CountCodePoints(text)));

  // best[k] is the cheapest way found to cover the first k characters, with the kind of step that
  // ends there and where that step began.
  struct Step {
    size_t missing = std::numeric_limits<size_t>::max(), clips = 0, from = 0;
    enum Kind { None, Clip, Number, Symbol, Silent, Missing } kind = None;
  };
  std::vector<Step> best(n + 1);
  best[0] = {0, 0, 0, Step::None};
  auto offer = [&](size_t from, size_t to, size_t missing, size_t clips, Step::Kind kind) {
    Step& s = best[to];
    const size_t m = best[from].missing + missing, c = best[from].clips + clips;
    // Fewer unsaid comes before fewer clips. On a full tie the earlier offer stands.
    if (m < s.missing || (m == s.missing && c < s.clips)) s = {m, c, from, kind};
  };
  std::vector<size_t> quietEnd(n, 0);  // a quiet text starting here ends there
  for (const std::string& q : quiet) {
    if (q.empty()) continue;
    for (size_t b = line.find(q); b != std::string_view::npos; b = line.find(q, b + 1)) {
      size_t from = 0, to = 0;
      while (from < n && cs[from].at < b) ++from;
      to = from;
      while (to < n && cs[to].at < b + q.size()) ++to;
      // A match that begins inside a character is ignored, and of several quiet texts at one place
      // the longest counts.
      if (from < n && cs[from].at == b) quietEnd[from] = std::max(quietEnd[from], to);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // Every step goes forward, so best[i] is final here; an unreached position has nothing to
    // build on.
    if (best[i].missing == std::numeric_limits<size_t>::max()) continue;
    const uint32_t cp = cs[i].cp;
    // Between two digits no clip or number may start, so that 12 is not read as 1 and then 2.
    const bool midNumber = i > 0 && IsDigit(cp) && IsDigit(cs[i - 1].cp);
    if (quietEnd[i] > i) offer(i, quietEnd[i], 0, 0, Step::Silent);
    if (!midNumber) {
      std::string key;
      // No clip text has more than longest characters, so longer keys need no lookup.
      for (size_t j = i; j < n && j - i < longest; ++j) {
        key.append(line.substr(cs[j].at, cs[j].len));
        if (index.count(key)) offer(i, j + 1, 0, 1, Step::Clip);
      }
    }
    if (IsDigit(cp) && !midNumber) {
      // A dot belongs to the number when digits stand on both sides: 3.5 is one number, while a
      // dot after the last digit is punctuation.
      size_t j = i;
      while (j < n && (IsDigit(cs[j].cp) ||
                       (cs[j].cp == '.' && j > i && j + 1 < n && IsDigit(cs[j - 1].cp) && IsDigit(cs[j + 1].cp))))
        ++j;
      size_t next = j;
      while (next < n && cs[next].cp == ' ') ++next;
      // Spaces are skipped to see the measure word, since it decides how 2 is said. The second
      // pass must ask the same way, or its words would differ from those scored here.
      const auto words = SpeechPlan::NumberWords(bytes(i, j), next < n && IsMeasureWord(cs[next].cp));
      size_t missing = 0;
      for (const std::string& w : words) missing += index.count(w) ? 0 : 1;
      offer(i, j, missing, words.size(), Step::Number);
    } else if (const char* w = SymbolWord(cp)) {
      offer(i, i + 1, index.count(w) ? 0 : 1, 1, Step::Symbol);
    } else if (IsChinese(cp)) {
      // Leaving one Chinese character unsaid costs one, so the path can go on where no clip fits.
      offer(i, i + 1, 1, 0, Step::Missing);
    } else if (!midNumber) {
      offer(i, i + 1, 0, 0, Step::Silent);  // punctuation, spaces, letters, emoji
    }
  }
  std::vector<std::pair<size_t, size_t>> steps;
  for (size_t at = n; at > 0; at = best[at].from) steps.emplace_back(best[at].from, at);
  std::reverse(steps.begin(), steps.end());
  // Unsaid neighbours are gathered here and reported as one piece; any other step closes it.
  std::string run;
  auto endRun = [&] {
    if (!run.empty()) plan.missing.push_back(run);
    run.clear();
  };
  for (const auto& [from, to] : steps) {
    const std::string_view part = bytes(from, to);
    switch (best[to].kind) {
      case Step::Clip: endRun(); plan.clips.emplace_back(part); break;
      case Step::Number: {
        endRun();
        size_t next = to;
        while (next < n && cs[next].cp == ' ') ++next;
        for (const std::string& w : SpeechPlan::NumberWords(part, next < n && IsMeasureWord(cs[next].cp))) {
          if (index.count(w)) plan.clips.push_back(w);
          else plan.missing.push_back(w);
        }
        break;
      }
      case Step::Symbol: {
        endRun();
        const std::string w = SymbolWord(cs[from].cp);
        (index.count(w) ? plan.clips : plan.missing).push_back(w);
        break;
      }
      case Step::Missing: run.append(part); break;
      default: endRun(); break;
    }
  }
  endRun();
}

}  // namespace

std::vector<std::string> SpeechPlan::NumberWords(std::string_view digits, bool countsSomething) {
  std::vector<std::string> out;
  // An address (127.0.0.1) is read as it is written: digit by digit, 點 at each dot.
  if (std::count(digits.begin(), digits.end(), '.') > 1) {
    for (char c : digits) out.push_back(c == '.' ? "點" : kDigits[c - '0']);
    return out;
  }
  if (const size_t dot = digits.find('.'); dot != std::string_view::npos) {
    // The whole part is read as a plain number, so 2.5 before a measure word is still 二點五.
    out = NumberWords(digits.substr(0, dot), false);
    out.push_back("點");
    for (char c : digits.substr(dot + 1)) out.push_back(kDigits[c - '0']);
    return out;
  }
  if (digits.empty()) return out;
  // An id or a code, not an amount: digit by digit.
  if (digits.size() > 4 || (digits.size() > 1 && digits[0] == '0')) {
    for (char c : digits) out.push_back(kDigits[c - '0']);
    return out;
  }
  // At most four digits get here, so stoi cannot overflow.
  const int v = std::stoi(std::string(digits));
  if (v == 2 && countsSomething) return {"兩"};
  if (v <= 100) return {Numeral(v)};
  // For example, 215 gives 二, 百, 一, 十五 and 1005 gives 一, 千, 零, 五.
  const int thousands = v / 1000, hundreds = v / 100 % 10, rest = v % 100;
  if (thousands) out.insert(out.end(), {kDigits[thousands], "千"});
  if (hundreds) out.insert(out.end(), {kDigits[hundreds], "百"});
  if (rest == 0) return out;
  if (rest < 10 || !hundreds) out.push_back("零");  // 一百零五, 一千零二十
  if (rest >= 10 && rest < 20) out.push_back("一");  // 一百一十五
  out.push_back(Numeral(rest));
  return out;
}

SpeechPlan SpeechPlan::Make(std::string_view text, const std::map<std::string, std::string>& index,
                            const std::vector<std::string>& quiet) {
  SpeechPlan plan;
  if (index.count(std::string(text))) {
    plan.clips.emplace_back(text);
    return plan;
  }
  std::set<std::string_view> said;
  for (size_t from = 0; from <= text.size();) {
    size_t to = text.find('\n', from);
    if (to == std::string_view::npos) to = text.size();
    const std::string_view line = text.substr(from, to - from);
    from = to + 1;
    // A line that repeats is said once; a trailing newline leaves an empty line, skipped here.
    if (line.empty() || !said.insert(line).second) continue;
    if (index.count(std::string(line))) plan.clips.emplace_back(line);
    else PlanLine(line, index, quiet, plan);
  }
  return plan;
}

}  // namespace shell
