/*
 * Keeps the tables of alternative and extra scenes, and reads and writes the chosen scene for each
 * routine. Choose and SceneFor both go through Available, so a choice is checked against the table
 * and the scene list when it is stored and again when it is used.
 */
#include "shell/game_variants.h"

#include "platform/core/scene_manager.h"
#include "platform/store/settings.h"

namespace shell {

const std::vector<VariantChoice>& GameVariants::Choices() {
  // Built on the first call and kept for the run, so the returned reference stays valid.
  static const std::vector<VariantChoice> table = {
      {2, "穿外套", {{"ChangeClothes", "拖拉著衫"}, {"ChangeClothes_Select", "衣櫃揀衫"}}},
      {8, "坐小巴", {{"Get Off Game", "聽站落車"}, {"GetOffJourney", "小巴旅程"}}},
  };
  return table;
}

const std::vector<ExtraPractice>& GameVariants::Practice() {
  static const std::vector<ExtraPractice> table = {
      {"SortingGame", "步驟排序練習"},
  };
  return table;
}

std::string GameVariants::SettingsKey(int chapter) { return "gameVariant." + std::to_string(chapter); }

bool GameVariants::Listed(const std::string& scene) { return ds::SceneManager::IndexOf(scene) >= 0; }

std::vector<GameVariant> GameVariants::Available(int chapter) {
  std::vector<GameVariant> out;
  // A routine without a row here gives an empty list, which makes Choose return false and SceneFor
  // return its fallback.
  for (const auto& c : Choices())
    if (c.chapter == chapter)
      for (const auto& v : c.variants)
        if (Listed(v.scene)) out.push_back(v);
  return out;
}

std::string GameVariants::SceneFor(int chapter, const std::string& fallback) {
  const std::string key = SettingsKey(chapter);
  if (!ds::Settings::HasKey(key)) return fallback;
  const std::string chosen = ds::Settings::GetString(key);
  // A stored scene that is no longer offered gives the fallback; the setting itself is left as it
  // is.
  for (const auto& v : Available(chapter))
    if (chosen == v.scene) return chosen;
  return fallback;
}

bool GameVariants::Choose(int chapter, const std::string& scene) {
  for (const auto& v : Available(chapter))
    if (scene == v.scene) {
      ds::Settings::SetString(SettingsKey(chapter), scene);
      return true;
    }
  return false;
}

std::vector<ExtraPractice> GameVariants::AvailablePractice() {
  std::vector<ExtraPractice> out;
  for (const auto& p : Practice())
    if (Listed(p.scene)) out.push_back(p);
  return out;
}

}  // namespace shell
