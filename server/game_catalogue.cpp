/*
 * Turns the compact answer detail of a stored record into sentences, doubts and mistake phrases
 * for teachers. ParseEntries splits the detail into two numbers and a mark; what the numbers mean
 * depends on the kind the Games table gives the game, and their names come from AnswerContent by
 * game and level. Explain and Mistakes word an unknown number as unknown and carry on, while
 * Doubts uses DetailKnown to hold the detail against the content. The routine table at the end
 * ties menu positions to game ids.
 */
#include "server/game_catalogue.h"

#include <charconv>
#include <map>

#include "server/answer_content.h"

namespace dsserver {
namespace {

// The kind decides how an entry's two numbers are read, so a new kind needs a case in DetailKnown,
// Explain and Mistakes.
struct Game {
  const char* name;
  enum Kind { Steps, Search, Dress, Shoes, NoDetail, Queue, Minibus } kind;
};

const std::map<std::string, Game>& Games() {
  static const std::map<std::string, Game> games = {
      {"G01", {"我要刷牙（步驟排序）", Game::Steps}},
      {"G02", {"穿外套（步驟排序）", Game::Steps}},
      {"G03", {"綁鞋帶（步驟排序）", Game::Steps}},
      {"G04", {"男生小便（步驟排序）", Game::Steps}},
      {"G05", {"女生小便（步驟排序）", Game::Steps}},
      {"G06", {"廁所大便（步驟排序）", Game::Steps}},
      {"G07", {"在洗碗盆前洗碗（步驟排序）", Game::Steps}},
      {"G08", {"坐小巴（步驟排序）", Game::Steps}},
      {"G09", {"去快餐店點餐（步驟排序）", Game::Steps}},
      {"G10", {"刷牙用品大搜查", Game::Search}},
      {"G11", {"四季時裝 Show", Game::Dress}},
      {"G12", {"穿對鞋子了嗎", Game::Shoes}},
      {"G13", {"我會小便", Game::NoDetail}},
      {"G14", {"廁所分類", Game::Queue}},
      {"G15", {"洗碗用品大搜查", Game::Search}},
      {"G16", {"唔該有落", Game::Minibus}},
  };
  return games;
}

// The whole text must be the number: "12" and "-1" pass, while "12x", "+3", " 3" and a value too
// big for long fail. *out is written only on success.
bool IsInt(const std::string& s, long* out = nullptr) {
  long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
  if (out) *out = v;
  return true;
}

bool IsNumber(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads negative numbers and NaN; the v >= 0 test turns both away.
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && v >= 0;
}

// For Steps, a is the slot and b the step put in it. Search uses b alone, the thing picked. Dress
// has weather and warmth, Shoes the girl and the shoes, Queue the sign and the person, Minibus two
// places.
struct Entry {
  long a = 0, b = 0;
  bool right = false;
};

// "a:b:T|a:b:F"; false when any entry is not in that form.
bool ParseEntries(const std::string& data, std::vector<Entry>* out) {
  // Empty data is valid and gives no entries. After a false return, *out may still hold the
  // entries read before the bad one.
  out->clear();
  if (data.empty()) return true;
  size_t pos = 0;
  // Reaching pos == size is allowed, so a trailing "|" yields an empty last entry and fails.
  // "0:0:T|1:2:F" gives {0, 0, right} and {1, 2, wrong}.
  while (pos <= data.size()) {
    size_t end = data.find('|', pos);
    if (end == std::string::npos) end = data.size();
    const std::string e = data.substr(pos, end - pos);
    const size_t c1 = e.find(':');
    // A missing first colon makes c2 npos too, so the one test below covers both.
    const size_t c2 = c1 == std::string::npos ? c1 : e.find(':', c1 + 1);
    Entry entry;
    if (c2 == std::string::npos || !IsInt(e.substr(0, c1), &entry.a) ||
        !IsInt(e.substr(c1 + 1, c2 - c1 - 1), &entry.b) || (e.substr(c2 + 1) != "T" && e.substr(c2 + 1) != "F"))
      return false;
    // The third part was compared whole, so "1:2:T:5" has already failed and this is exactly T or
    // F.
    entry.right = e.substr(c2 + 1) == "T";
    out->push_back(entry);
    pos = end + 1;
  }
  return true;
}

std::string Mark(bool right) { return right ? "正確" : "錯誤"; }
std::string N(long v) { return std::to_string(v); }

// A name from the content, or the number and a mark that it is unknown.
std::string Named(const std::map<long, std::string>& names, long n, const char* what) {
  auto it = names.find(n);
  return it != names.end() ? it->second : std::string(what) + " " + N(n) + "（不明）";
}
std::string StepName(const AnswerContent::Game& g, long i) {
  // Steps count from 0 in the data and from 1 on the page: an unknown step 7 is shown as step 8.
  return i >= 0 && i < static_cast<long>(g.steps.size()) ? "「" + g.steps[static_cast<size_t>(i)] + "」"
                                                           : "第 " + N(i + 1) + " 步（不明）";
}

const AnswerContent::Level* LevelOf(const AnswerContent::Game* g, const std::string& level) {
  // Takes null, so callers can pass on what Find returned without a test of their own.
  if (!g) return nullptr;
  auto it = g->levels.find(level);
  return it == g->levels.end() ? nullptr : &it->second;
}

// Whether every number of the detail is one the content knows, and there
// are as many entries as a whole game writes.
bool DetailKnown(Game::Kind kind, const AnswerContent::Game& g, const AnswerContent::Level& level,
                 const std::vector<Entry>& entries) {
  if (static_cast<int>(entries.size()) != level.entries) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    switch (kind) {
      case Game::Steps: {
        const long n = static_cast<long>(g.steps.size());
        // Slots must come in order with none missing, and the mark must agree with the numbers. At
        // index 1, "1:1:T" and "1:2:F" pass, while "1:2:T" and "2:2:T" do not.
        if (e.a != static_cast<long>(i) || e.b < 0 || e.b >= n || e.right != (e.a == e.b)) return false;
        break;
      }
      case Game::Search:
        // The mark is taken as stored here, as for Dress and Shoes; nothing in this check works it
        // out from the content.
        if (!g.things.count(e.b)) return false;
        break;
      case Game::Dress:
        if (!g.things.count(e.a) || e.b < 0 || e.b > 3) return false;
        break;
      case Game::Shoes:
        if (!g.askers.count(e.a) || !g.things.count(e.b)) return false;
        break;
      case Game::Queue:
        // Even signs are the boys' toilet and odd ones the girls'. With two sign pairs a runs from
        // 0 to 3, and a girl sent to sign 3 must be marked right. The count test comes before
        // at(), which would throw for an unknown person.
        if (e.a < 0 || e.a >= 2 * level.signPairs || !g.girls.count(e.b) || e.right != (g.girls.at(e.b) == (e.a % 2 == 1)))
          return false;
        break;
      case Game::Minibus: {
        // Needs a question for each entry, so the content's entry count and its questions must
        // agree for this kind.
        const long to = level.questions[i];
        // One of the two places must be the destination, and the mark is right only when both are.
        // For destination 4, "4:4:T", "4:2:F" and "2:4:F" pass, but "2:2:T" fails.
        if ((e.a != to && e.b != to) || !g.things.count(e.a) || !g.things.count(e.b) || e.right != (e.a == e.b))
          return false;
        break;
      }
      case Game::NoDetail:
        break;
    }
  }
  return true;
}

}  // namespace

bool GameCatalogue::Known(const std::string& gameId) { return Games().count(gameId) != 0; }

std::string GameCatalogue::Name(const std::string& gameId) {
  auto it = Games().find(gameId);
  return it == Games().end() ? gameId : it->second.name;
}

std::string GameCatalogue::Level(const std::string& gameId, const std::string& level) {
  const auto* l = LevelOf(AnswerContent::Get().Find(gameId), level);
  return l ? l->name : level;
}

int GameCatalogue::MostStars(const std::string& gameId, const std::string& level) {
  const auto* l = LevelOf(AnswerContent::Get().Find(gameId), level);
  return l ? l->mostStars : -1;
}

std::vector<std::string> GameCatalogue::Explain(const Record& r) {
  auto it = Games().find(r.gameId);
  // Asked before parsing, so whatever such a game stored is never reported as malformed.
  if (it != Games().end() && it->second.kind == Game::NoDetail) return {"這個遊戲不記錄每題答案。"};
  std::vector<Entry> entries;
  if (!ParseEntries(r.data, &entries)) return {"答案記錄的格式無法辨認：" + r.data};
  if (entries.empty()) return {"沒有答案記錄。"};
  // A game missing from the table is treated as NoDetail, and its entries come out below as bare
  // numbers.
  const Game::Kind kind = it == Games().end() ? Game::NoDetail : it->second.kind;
  // Stands in for a game without content: every name lookup misses and the text says the number is
  // unknown.
  static const AnswerContent::Game kNothing;
  const AnswerContent::Game* found = AnswerContent::Get().Find(r.gameId);
  const AnswerContent::Game& g = found ? *found : kNothing;
  const AnswerContent::Level* level = LevelOf(found, r.level);
  std::vector<std::string> out;
  if (kind == Game::Steps) {
    // The summary names the step that belongs in each wrong slot, not the one the child put there.
    std::string wrong;
    for (const auto& e : entries)
      if (!e.right) wrong += (wrong.empty() ? "" : "、") + StepName(g, e.a);
    out.push_back(wrong.empty() ? "所有步驟次序正確。" : "次序錯了的步驟：" + wrong + "。");
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    switch (kind) {
      case Game::Steps:
        // "1:2:F" says that slot 2 holds the third step and should hold the second.
        out.push_back("第 " + N(e.a + 1) + " 格放了" + StepName(g, e.b) + "：" + Mark(e.right) +
                      (e.right ? "" : "（應是" + StepName(g, e.a) + "）"));
        break;
      case Game::Search:
        out.push_back("揀了" + Named(g.things, e.b, "物品") + (e.right ? "：是要找的物品" : "：不是要找的物品"));
        break;
      case Game::Dress:
        out.push_back("第 " + N(static_cast<long>(i) + 1) + " 關，天氣" + Named(g.things, e.a, "天氣") +
                      "，所穿衣物保暖度合共 " + (e.b >= 3 ? std::string("3 或以上") : N(e.b)) + "：" +
                      (e.right ? "合適" : "不合適"));
        break;
      case Game::Shoes: {
        auto girl = g.askers.find(e.a);
        out.push_back((girl != g.askers.end() ? "穿" + girl->second + "的女孩" : "女孩 " + N(e.a) + "（不明）") + "配上" +
                      Named(g.things, e.b, "鞋子") + "：" + Mark(e.right));
        break;
      }
      case Game::Queue:
        out.push_back(Named(g.things, e.b, "人物") + "排去" + (e.a % 2 == 1 ? "女廁" : "男廁") + "：" + Mark(e.right));
        break;
      case Game::Minibus: {
        // The get-off game writes the stop first, the journey the
        // destination first; the stage's destination tells them apart.
        const long to = level && i < level->questions.size() ? level->questions[i] : e.a;
        // Whichever number is not the destination is the stop. For destination 4, both "4:2" and
        // "2:4" give stop 2; "4:4" gives stop 4.
        const long stop = e.a == to ? e.b : e.a;
        out.push_back("目的地" + Named(g.things, to, "地點") + "，在" + Named(g.things, stop, "地點") + "落車：" +
                      Mark(e.right));
        break;
      }
      case Game::NoDetail:
        out.push_back(N(e.a) + "、" + N(e.b) + "：" + Mark(e.right));
        break;
    }
  }
  return out;
}

std::vector<std::string> GameCatalogue::Doubts(const Record& r, bool knownStudent) {
  // Doubts add up instead of ending at the first, so a teacher sees them together. The checks that
  // need the game's content come last.
  std::vector<std::string> doubts;
  if (!Known(r.gameId)) doubts.push_back("未知的遊戲編號");
  if (!knownStudent) doubts.push_back("沒有這個學生編號的帳戶");
  if (!IsInt(r.level)) doubts.push_back("程度不是整數");
  if (!IsInt(r.score)) doubts.push_back("星數不是整數");
  if (!IsNumber(r.time)) doubts.push_back("時間不是數字");
  std::vector<Entry> entries;
  auto it = Games().find(r.gameId);
  const bool noDetail = it != Games().end() && it->second.kind == Game::NoDetail;
  // A game without detail counts as parsed with its data unread, and the content check below skips
  // it.
  const bool parsed = noDetail || ParseEntries(r.data, &entries);
  if (!parsed) doubts.push_back("答案記錄格式不符");
  if (it == Games().end()) return doubts;
  const AnswerContent::Game* g = AnswerContent::Get().Find(r.gameId);
  const AnswerContent::Level* level = LevelOf(g, r.level);
  if (!level) {
    // A level that is no integer already has its own doubt above, so it gets no second one.
    if (IsInt(r.level)) doubts.push_back("這個遊戲沒有這個程度");
    return doubts;
  }
  long score = 0;
  if (IsInt(r.score, &score) && (score < 0 || score > level->mostStars)) doubts.push_back("星數超出這個遊戲可得的範圍");
  // g is not null here: a level was found, and LevelOf finds none without a game.
  if (parsed && !noDetail && !DetailKnown(it->second.kind, *g, *level, entries))
    doubts.push_back("答案記錄與遊戲內容不符");
  return doubts;
}

std::vector<std::string> GameCatalogue::Mistakes(const Record& r) {
  auto it = Games().find(r.gameId);
  std::vector<Entry> entries;
  // Unknown games and unreadable details give no mistakes, unlike Explain, which words them.
  if (it == Games().end() || !ParseEntries(r.data, &entries)) return {};
  static const AnswerContent::Game kNothing;
  const AnswerContent::Game* found = AnswerContent::Get().Find(r.gameId);
  const AnswerContent::Game& g = found ? *found : kNothing;
  const AnswerContent::Level* level = LevelOf(found, r.level);
  std::vector<std::string> out;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.right) continue;
    switch (it->second.kind) {
      case Game::Steps:
        // Named by the slot's own step whatever was put there, so repeated trouble with one step
        // gives the same phrase and can be counted.
        out.push_back(StepName(g, e.a) + "放錯次序");
        break;
      case Game::Search:
        out.push_back("誤揀了" + Named(g.things, e.b, "物品"));
        break;
      case Game::Dress:
        out.push_back("天氣" + Named(g.things, e.a, "天氣") + "時穿得不合適");
        break;
      case Game::Shoes: {
        auto girl = g.askers.find(e.a);
        out.push_back("給" + (girl != g.askers.end() ? "穿" + girl->second + "的女孩" : "女孩 " + N(e.a) + "（不明）") +
                      "配錯鞋子");
        break;
      }
      case Game::Queue:
        out.push_back(Named(g.things, e.b, "人物") + "排錯廁所");
        break;
      case Game::Minibus: {
        // Uses the level's question as Explain does, and falls back to the first number when the
        // level is unknown or has fewer questions.
        const long to = level && i < level->questions.size() ? level->questions[i] : e.a;
        out.push_back("去" + Named(g.things, to, "地點") + "時落錯車");
        break;
      }
      case Game::NoDetail:
        break;
    }
  }
  return out;
}

namespace {
struct RoutineEntry {
  const char* title;
  const char* stepGame;
  const char* miniGame;  // empty: the mini-game writes no record
};
// The menu's routines and the game ids its scene table gives them.
const RoutineEntry kRoutineTable[GameCatalogue::kRoutines] = {
    {"我要刷牙", "G01", "G10"}, {"穿外套", "G02", "G11"},       {"綁鞋帶", "G03", "G12"},
    {"男生小便", "G04", "G13"}, {"女生小便", "G05", ""},         {"廁所大便", "G06", "G14"},
    {"在洗碗盆前洗碗", "G07", "G15"}, {"坐小巴", "G08", "G16"}, {"去快餐店點餐", "G09", ""},
};
}  // namespace

std::string GameCatalogue::RoutineTitle(int routine) {
  // Routines count from 1 and the table from 0, so routine 1 is row 0. Anything outside 1 to 9
  // gets an empty title.
  return routine >= 1 && routine <= kRoutines ? kRoutineTable[routine - 1].title : "";
}

std::vector<std::string> GameCatalogue::RoutineGames(int routine) {
  if (routine < 1 || routine > kRoutines) return {};
  const RoutineEntry& e = kRoutineTable[routine - 1];
  std::vector<std::string> games = {e.stepGame};
  if (*e.miniGame) games.emplace_back(e.miniGame);
  return games;
}

int GameCatalogue::RoutineOf(const std::string& gameId) {
  // A plain search of the small table: "G16" is the mini-game of the eighth row, so it gives 8.
  for (int i = 1; i <= kRoutines; ++i)
    for (const auto& g : RoutineGames(i))
      if (g == gameId) return i;
  return 0;
}

}  // namespace dsserver
