#pragma once
// Choices the teacher makes for the games, kept in the settings store.
// Variants: two scenes that play one routine's content in two ways; the
// menu's mini-game button opens the chosen one (the game id stays the
// routine's). Extra practice: scenes that no menu entry opens. Only scenes
// listed in content/scenes/index.json are offered; add rows here as the
// scenes are made.
#include <string>
#include <vector>

namespace shell {

struct GameVariant {
  const char* scene;
  const char* label;  // what the teacher reads
};

struct VariantChoice {
  int chapter;  // routine 1 to 9
  const char* routine;
  std::vector<GameVariant> variants;  // the first is the default
};

struct ExtraPractice {
  const char* scene;
  const char* label;
};

class GameVariants {
 public:
  static const std::vector<VariantChoice>& Choices();
  static const std::vector<ExtraPractice>& Practice();
  static std::string SettingsKey(int chapter);  // "gameVariant.<chapter>"

  // The variants of a routine whose scene is in the scene list (in table order).
  static std::vector<GameVariant> Available(int chapter);
  // The scene the mini-game of `chapter` opens: the stored choice when it is
  // a variant of that routine and its scene is listed, else `fallback`.
  static std::string SceneFor(int chapter, const std::string& fallback);
  // False (nothing stored) when `scene` is no listed variant of the routine.
  static bool Choose(int chapter, const std::string& scene);
  static std::vector<ExtraPractice> AvailablePractice();
  static bool Listed(const std::string& scene);
};

}  // namespace shell
