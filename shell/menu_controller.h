#pragma once
// The menu scene "Main": five screens (login, main menu, routines, game
// kind, difficulty) that fade in and out, at most one change a second; the
// catalogue of the nine routines; the hand-over of the choice to the game
// context; the entry to the picture book.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "shell/menu_choose_game_btn.h"

namespace ds {
class Button;
class CanvasGroup;
class InputField;
class Text;
}  // namespace ds
class LoginController;
class MenuController;
class SceneHelper;

// Game ids of the game records, by realid: the nine step activities, then
// the nine mini-games ("/" for the two that hand over no record).
inline const std::array<std::string, 18> kGameRealid = {"G01", "G02", "G03", "G04", "G05", "G06",
                                                        "G07", "G08", "G09", "G10", "G11", "G12",
                                                        "G13", "/",   "G14", "G15", "G16", "/"};

// The menu's single instance. Games read the id table through it from their
// own scenes, after the menu is gone, so the table belongs to the class:
// `MenuController::Instate.gameRealid[realid]` never touches a destroyed menu.
class MenuInstance : public ds::Ref<MenuController> {
 public:
  using ds::Ref<MenuController>::Ref;
  static inline const std::array<std::string, 18>& gameRealid = kGameRealid;
};

class MenuController : public ds::Component {
 public:
  enum class MenuState { Login = 0, Menu = 1, Game = 2, GameSub = 3, GameLevel = 4 };

  MenuState menuState = MenuState::Login;
  std::vector<ds::Ref<ds::CanvasGroup>> myCanvas;  // screen k shows state k
  ds::Ref<ds::Object> SubMenuBtn;
  ds::Ref<ds::Object> selectionUIParent;
  ds::Ref<ds::Object> subSelectionUIParent;
  ds::Ref<LoginController> loginController;
  ds::Ref<SceneHelper> sceneHelper;
  ds::Ref<ds::Object> gameParent;
  ds::Ref<ds::Object> gameSubParent;
  std::shared_ptr<ds::Prefab> GameBtn;
  std::shared_ptr<ds::Prefab> GameSubBtn;
  std::shared_ptr<ds::Prefab> BackBtn;
  ds::Ref<ds::InputField> userNameTxt;
  ds::Ref<ds::InputField> passwardTxt;
  ds::Ref<ds::Text> wramingTxt;
  ds::Ref<ds::Text> nameTxt;
  ds::Ref<ds::Text> idTxt;
  ds::Ref<ds::Button> loginBtn;  // dimmed and dead while a login is under way
  ds::Ref<ds::Text> loginBtnTxt;

  static inline MenuInstance Instate;
  static inline const std::array<std::string, 18>& gameRealid = kGameRealid;
  static inline const std::array<std::string, 9> gameTitleName = {
      "我要刷牙", "穿外套", "綁鞋帶", "男生小便", "女生小便", "廁所大便", "在洗碗盆前洗碗", "坐小巴", "去快餐店點餐"};
  static inline const std::array<std::string, 9> gameName = {
      "刷牙用品大搜查", "四季時裝 Show", "穿對鞋子了嗎", "我會小便", "我會拉廁紙",
      "廁所分類",       "洗碗用品大搜查", "唔該有落",     "我會點餐"};
  static constexpr const char* kStepActivityCaption = "步驟你要知";
  static constexpr float kClockWrap = 9999;
  static constexpr float kLockSeconds = 1;
  static constexpr float kFadeRate = 1.2f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ChangeMenuState(int i);
  // The screen change, if the one-second lock allows it; true when it was
  // taken. A button that also changes state changes it only then, so state
  // and screen never disagree.
  bool TryChangeMenuState(int i);
  bool ScreenChangeFree() const { return gameTime >= waitTime; }
  void Back();
  void ChangeGame(int id);
  void ChangeGameType(int id);
  void ChangeLevel(bool easy);
  void GotoAR();
  void ChooseCat(int catID);
  void Login();
  void Logout();
  void GuestLogin();

  static const char* StateName(MenuState s);
  float GameTime() const { return gameTime; }
  float WaitTime() const { return waitTime; }
  MenuChooseGameBtn* MiniGameButton() const { return myGame2TypeBtn.Get(); }

 private:
  void BuildButtons();
  void FadeScreens();
  static void SetPressable(ds::CanvasGroup& cg, bool on);
  ds::Task FadeIn(ds::Ref<ds::CanvasGroup> cg);
  ds::Task FadeOut(ds::Ref<ds::CanvasGroup> cg);
  bool GameChoiceOpen() const { return gameTime > waitTime; }
  void CaptionMiniGame(int chapterNo);

  ds::Ref<MenuChooseGameBtn> myGame2TypeBtn;
  float gameTime = 0;
  float waitTime = 0;
  std::array<ds::TaskId, 5> fades_{};  // one fade per screen at a time
};
