#pragma once
// The game context: the one object that outlives every scene load. It
// carries the menu's choice into the game scene, takes the finished game's
// record and offers the scene changes every game uses. It sits on the menu
// scene's object "SceneHelper" together with the login controller and the
// uploader; the first such object lives on, later copies remove themselves.
#include <array>
#include <string>

#include "platform/core/engine.h"

class SceneHelper : public ds::Component {
 public:
  bool isGame = false;
  int chapter = 0;
  int realid = 0;
  int gameID = 0;
  bool isEasy = false;
  std::string log;

  static inline ds::Ref<SceneHelper> sc;

  // Mini-game scene of each routine (chapter 1 to 9).
  static inline const std::array<std::string, 9> kMiniGameScenes = {
      "FindTreasure", "ChangeClothes", "Change Shoes Game", "GoToToliet", "ToiletPaperGame",
      "ToiletGame",   "FindTreasure_1", "Get Off Game",     "OrderGame"};
  static constexpr const char* kSortingScene = "AllSortingGame";
  static constexpr int kMenuSceneIndex = 1;

  void Awake() override;

  // Sets realid from chapter and gameID and loads the chosen game's scene.
  void ChangeScene();
  void ChangeScene(const std::string& sceneName);
  static void Back2Menu();
  // Hands log to the uploader when a school account is logged in.
  void Upload();
  std::string GetLogString() const { return log; }

  // The scene ChangeScene() would load for chapter and gameID (the
  // teacher's choice of variant included, shell/game_variants.h).
  static std::string SceneFor(int chapter, int gameID);
  static int RealidFor(int chapter, int gameID);
};
