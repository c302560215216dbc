/*
 * Turns the ids and codes of a stored game record into Chinese text. A constant table gives each
 * game a name and a kind, and the kind, not the id, selects the wording. Explain and Doubts read
 * answer detail through the same strict parser, so they agree on what is unreadable. Apart from
 * the table nothing is kept between calls, so their order does not matter.
 */
#include "server/game_catalogue.h"

#include <charconv>
#include <map>

namespace dsserver {
namespace {

struct Game {
  const char* name;
  enum Kind { Steps, Search, Dress, Shoes, NoDetail, Queue, Minibus } kind;
};

const std::map<std::string, Game>& Games() {
  // Built on the first call and never changed after, so threads can read it without a lock.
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

bool IsInt(const std::string& s, long* out = nullptr) {
  long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be the number: "12a" stops before the end and fails, as do "", " 5" and
  // "+5", while "-3" passes. *out is written only on success.
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
  if (out) *out = v;
  return true;
}

bool IsNumber(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && v >= 0;
}

struct Entry {
  long a = 0, b = 0;
  bool right = false;
};

// "a:b:T|a:b:F"; false when any entry is not in that form.
bool ParseEntries(const std::string& data, std::vector<Entry>* out) {
  out->clear();
  if (data.empty()) return true;
  size_t pos = 0;
  // The <= lets a trailing "|" produce one more, empty entry, which is refused. After a last entry
  // without one, pos is size + 1 and the loop ends.
  while (pos <= data.size()) {
    size_t end = data.find('|', pos);
    if (end == std::string::npos) end = data.size();
    const std::string e = data.substr(pos, end - pos);
    const size_t c1 = e.find(':');
    // Without a first colon npos is passed on; adding 1 to it would wrap to 0 and search from the
    // start.
    const size_t c2 = c1 == std::string::npos ? c1 : e.find(':', c1 + 1);
    Entry entry;
    // For "2:0:T" c1 is 1 and c2 is 3, giving a = 2, b = 0 and the mark "T". The mark is all that
    // follows the second colon, so "2:0:T:1" is refused.
    if (c2 == std::string::npos || !IsInt(e.substr(0, c1), &entry.a) ||
        !IsInt(e.substr(c1 + 1, c2 - c1 - 1), &entry.b) || (e.substr(c2 + 1) != "T" && e.substr(c2 + 1) != "F"))
      return false;
    entry.right = e.substr(c2 + 1) == "T";
    out->push_back(entry);
    pos = end + 1;
  }
  return true;
}

std::string Mark(bool right) { return right ? "正確" : "錯誤"; }
std::string N(long v) { return std::to_string(v); }

}  // namespace

bool GameCatalogue::Known(const std::string& gameId) { return Games().count(gameId) != 0; }

std::string GameCatalogue::Name(const std::string& gameId) {
  auto it = Games().find(gameId);
  return it == Games().end() ? gameId : it->second.name;
}

std::string GameCatalogue::Level(const std::string& gameId, const std::string& level) {
  auto it = Games().find(gameId);
  // The searches write the level played, not the difficulty.
  if (it != Games().end() && it->second.kind == Game::Search) return "第 " + level + " 關";
  if (level == "0") return "容易";
  if (level == "1") return "困難";
  return level;
}

std::vector<std::string> GameCatalogue::Explain(const std::string& gameId, const std::string& data) {
  auto it = Games().find(gameId);
  // Decided before parsing, so whatever such a game stored as detail is never reported as
  // unreadable.
  if (it != Games().end() && it->second.kind == Game::NoDetail) return {"這個遊戲不記錄每題答案。"};
  std::vector<Entry> entries;
  if (!ParseEntries(data, &entries)) return {"答案記錄的格式無法辨認：" + data};
  if (entries.empty()) return {"沒有答案記錄。"};
  std::vector<std::string> out;
  // An unknown game borrows NoDetail, whose case below prints the bare numbers; known games of
  // that kind have already returned.
  const Game::Kind kind = it == Games().end() ? Game::NoDetail : it->second.kind;
  if (kind == Game::Steps) {
    // For "0:0:T|1:2:F|2:1:F" the summary lists 第 2 步、第 3 步, because stored positions count from 0
    // and the text from 1. The second entry then reads 第 2 格放了第 3 步：錯誤.
    std::string wrong;
    for (const auto& e : entries)
      if (!e.right) wrong += (wrong.empty() ? "第 " : "、第 ") + N(e.a + 1) + " 步";
    out.push_back(wrong.empty() ? "所有步驟次序正確。" : "次序錯了的步驟：" + wrong + "。");
  }
  for (const auto& e : entries) {
    switch (kind) {
      case Game::Steps:
        out.push_back("第 " + N(e.a + 1) + " 格放了第 " + N(e.b + 1) + " 步：" + Mark(e.right));
        break;
      case Game::Search:
        out.push_back("第 " + N(e.a + 1) + " 個選擇：物品 " + N(e.b) + (e.right ? "，是要找的物品" : "，不是要找的物品"));
        break;
      case Game::Dress:
        out.push_back("天氣 " + N(e.a) + "，所穿衣物保暖度合共 " + N(e.b) + "：" + (e.right ? "合適" : "不合適"));
        break;
      case Game::Shoes:
        out.push_back("女孩 " + N(e.a) + " 配上鞋子 " + N(e.b) + "：" + Mark(e.right));
        break;
      case Game::Queue:
        out.push_back("題目 " + N(e.a) + "，人物 " + N(e.b) + (e.right ? " 排對了廁所" : " 排錯了廁所"));
        break;
      case Game::Minibus:
        out.push_back("目的地 " + N(e.a) + "，在地點 " + N(e.b) + " 落車：" + Mark(e.right));
        break;
      case Game::NoDetail:
        out.push_back(N(e.a) + "、" + N(e.b) + "：" + Mark(e.right));
        break;
    }
  }
  return out;
}

std::vector<std::string> GameCatalogue::Doubts(const Record& r, bool knownStudent) {
  std::vector<std::string> doubts;
  if (!Known(r.gameId)) doubts.push_back("未知的遊戲編號");
  if (!knownStudent) doubts.push_back("沒有這個學生編號的帳戶");
  if (!IsInt(r.level)) doubts.push_back("程度不是整數");
  if (!IsInt(r.score)) doubts.push_back("星數不是整數");
  if (!IsNumber(r.time)) doubts.push_back("時間不是數字");
  std::vector<Entry> entries;
  auto it = Games().find(r.gameId);
  // An unknown game is not excused: its detail must still parse.
  const bool noDetail = it != Games().end() && it->second.kind == Game::NoDetail;
  if (!noDetail && !ParseEntries(r.data, &entries)) doubts.push_back("答案記錄格式不符");
  return doubts;
}

}  // namespace dsserver
