#include "server/answer_content.h"

#include <nlohmann/json.hpp>

namespace dsserver {
namespace {

using nlohmann::json;

struct RecordFile {
  const char* name;
  const char* text;
};
const RecordFile kFiles[] = {
#include "answer_records.inc"
};

// A record file's records by id, so "#id" references can be followed.
class Records {
 public:
  explicit Records(const json& file) {
    for (const auto& r : file.at("records")) byId_[r.at("id").get<std::string>()] = &r;
  }
  const json& operator[](const std::string& id) const { return *byId_.at(id); }
  const json& Ref(const json& ref) const { return (*this)[ref.get<std::string>().substr(1)]; }

 private:
  std::map<std::string, const json*> byId_;
};

AnswerContent::Level MakeLevel(const char* name, int mostStars, int entries) {
  AnswerContent::Level l;
  l.name = name;
  l.mostStars = mostStars;
  l.entries = entries;
  return l;
}

void NameThings(const Records& all, const json& refs, std::map<long, std::string>& out, const char* field = "name") {
  for (const auto& ref : refs) {
    const json& r = all.Ref(ref);
    out[r.at("answerNo").get<long>()] = r.at(field).get<std::string>();
  }
}

}  // namespace

const AnswerContent& AnswerContent::Get() {
  static const AnswerContent content;
  return content;
}

const AnswerContent::Game* AnswerContent::Find(const std::string& gameId) const {
  auto it = games_.find(gameId);
  return it == games_.end() ? nullptr : &it->second;
}

AnswerContent::AnswerContent() {
  std::map<std::string, json> files;
  try {
    for (const auto& f : kFiles) files[f.name] = json::parse(f.text, nullptr, true, true);

    // The step activities G01 to G09, routine by routine.
    {
      const json& file = files.at("SortingAllLevel");
      const Records all(file);
      int n = 0;
      for (const auto& ref : all["all"].at("sortingLevels")) {
        Game g;
        std::string list = all.Ref(ref).at("itemList").get<std::string>();
        for (size_t at = 0; at <= list.size();) {
          const size_t comma = std::min(list.find(',', at), list.size());
          g.steps.push_back(list.substr(at, comma - at));
          at = comma + 1;
        }
        const int steps = static_cast<int>(g.steps.size());
        g.levels = {{"0", MakeLevel("容易", steps, steps)}, {"1", MakeLevel("困難", steps, steps)}};
        ++n;
        games_[(n < 10 ? "G0" : "G") + std::to_string(n)] = std::move(g);
      }
    }
    // The searches: the level field is the level played, 0 the hard one.
    for (const auto& [id, file] : {std::pair{"G10", "find_treasure"}, std::pair{"G15", "find_treasure_1"}}) {
      const Records all(files.at(file));
      Game g;
      const json& levels = all["levels"].at("levels");
      for (size_t i = 0; i < levels.size() && i < 2; ++i) {
        NameThings(all, levels[i].at("items"), g.things);
        const int answers = levels[i].at("anwserNumber").get<int>();
        g.levels[std::to_string(i)] = MakeLevel(i == 0 ? "困難" : "容易", answers, answers);
      }
      games_[id] = std::move(g);
    }
    // Dress for the weather: one entry and at most one star per level.
    {
      const Records all(files.at("change_clothes"));
      const json& levels = all["levels"];
      Game g;
      const int easy = static_cast<int>(levels.at("easyLevels").size());
      const int hard = static_cast<int>(levels.at("hardLevels").size());
      g.levels = {{"0", MakeLevel("容易", easy, easy)}, {"1", MakeLevel("困難", hard, hard)}};
      for (const char* set : {"easyLevels", "hardLevels"})
        for (const auto& level : levels.at(set)) {
          // The game's weather codes: 0 hot, 1 cool, 2 cold.
          const std::string weather = all.Ref(level.at("weather")).at("name").get<std::string>();
          const long code = weather.find("熱") != std::string::npos   ? 0
                            : weather.find("凍") != std::string::npos ? 2
                            : weather.find("涼") != std::string::npos ? 1
                                                                      : -1;
          if (code >= 0) g.things[code] = weather;
        }
      games_["G11"] = std::move(g);
    }
    // Shoes: a girl (by her outfit) and the shoe she got.
    {
      const Records all(files.at("change_shoes"));
      Game g;
      for (const char* level : {"easy", "hard"}) {
        const json& l = all[level];
        NameThings(all, l.at("questionGirls"), g.askers, "clothName");
        NameThings(all, l.at("answers"), g.things);
        const int girls = static_cast<int>(l.at("questionGirls").size());
        g.levels[std::to_string(l.at("number").get<int>())] = MakeLevel(level == std::string("easy") ? "容易" : "困難", girls, girls);
      }
      games_["G12"] = std::move(g);
    }
    // The toilet visit scores its aim, 0 to 4 stars, and writes no answers.
    {
      Game g;
      g.levels = {{"0", MakeLevel("容易", 4, 0)}, {"1", MakeLevel("困難", 4, 0)}};
      games_["G13"] = std::move(g);
    }
    // The toilet queue: every child filed is an entry.
    {
      const Records all(files.at("toilet_game"));
      const json& levels = all["levels"].at("levels");
      Game g;
      for (size_t i = 0; i < levels.size() && i < 2; ++i) {
        NameThings(all, levels[i].at("items"), g.things);
        for (const auto& ref : levels[i].at("items")) {
          const json& child = all.Ref(ref);
          g.girls[child.at("answerNo").get<long>()] = child.at("isGirlOrBoy").get<bool>();
        }
        const int children = static_cast<int>(levels[i].at("items").size());
        Level l = MakeLevel(i == 0 ? "容易" : "困難", children, children);
        l.signPairs = static_cast<int>(levels[i].at("gentsIcon").size());
        g.levels[std::to_string(i)] = l;
      }
      games_["G14"] = std::move(g);
    }
    // Both minibus games: one entry per stage, whose destination is known.
    {
      const Records all(files.at("get_off"));
      Game g;
      for (const char* level : {"easy", "hard"}) {
        const json& l = all[level];
        NameThings(all, l.at("questions"), g.things);
        NameThings(all, l.at("answers"), g.things);
        const int stages = static_cast<int>(l.at("questions").size());
        Level made = MakeLevel(level == std::string("easy") ? "容易" : "困難", stages, stages);
        for (const auto& ref : l.at("questions")) made.questions.push_back(all.Ref(ref).at("answerNo").get<long>());
        g.levels[std::to_string(l.at("number").get<int>())] = made;
      }
      games_["G16"] = std::move(g);
    }
  } catch (const std::exception& e) {
    // The files are checked when the content is made; this is a build of
    // content the server does not understand.
    problem_ = e.what();
    games_.clear();
  }
}

}  // namespace dsserver
