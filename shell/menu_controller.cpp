/*
 * Drives the main menu: one of five screens is current, and a short lock follows each change.
 * Start takes the login from the context object, builds the buttons and then picks the first
 * screen. Screen changes pass through TryChangeMenuState, which sets the state, starts the fades
 * and renews the lock. The routine, kind and level chosen are stored on the context, which
 * outlives this scene, and choosing the level starts the game. Update advances the clock that the
 * lock is measured on.
 */
#include "shell/menu_controller.h"

#include "platform/ui/access_options.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/login_controller.h"
#include "shell/menu_choose_game_btn.h"
#include "shell/scene_helper.h"

namespace {
using MC = MenuController;
const auto reg = ds::Register<MC>("MenuController")
                     .Field("menuState", &MC::menuState)
                     .Field("myCanvas", &MC::myCanvas)
                     .Field("SubMenuBtn", &MC::SubMenuBtn)
                     .Field("selectionUIParent", &MC::selectionUIParent)
                     .Field("subSelectionUIParent", &MC::subSelectionUIParent)
                     .Field("gameParent", &MC::gameParent)
                     .Field("gameSubParent", &MC::gameSubParent)
                     .Field("GameBtn", &MC::GameBtn)
                     .Field("GameSubBtn", &MC::GameSubBtn)
                     .Field("BackBtn", &MC::BackBtn)
                     .Field("userNameTxt", &MC::userNameTxt)
                     .Field("passwardTxt", &MC::passwardTxt)
                     .Field("wramingTxt", &MC::wramingTxt)
                     .Field("nameTxt", &MC::nameTxt)
                     .Field("idTxt", &MC::idTxt)
                     .Field("loginBtn", &MC::loginBtn)
                     .Field("loginBtnTxt", &MC::loginBtnTxt)
                     .Method("ChangeMenuState", &MC::ChangeMenuState)
                     .Method("Back", &MC::Back)
                     .Method("ChangeGame", &MC::ChangeGame)
                     .Method("ChangeGameType", &MC::ChangeGameType)
                     .Method("ChangeLevel", &MC::ChangeLevel)
                     .Method("GotoAR", &MC::GotoAR)
                     .Method("ChooseCat", &MC::ChooseCat)
                     .Method("Login", &MC::Login)
                     .Method("Logout", &MC::Logout)
                     .Method("GuestLogin", &MC::GuestLogin);

// Screen k of myCanvas belongs to the state numbered k, so this bounds both the states and the
// fades.
constexpr int kScreens = 5;

// Null when the template or parent is missing or the copy has no MenuChooseGameBtn, so callers
// must test the result.
MenuChooseGameBtn* Spawn(const std::shared_ptr<ds::Prefab>& tmpl, ds::Object* parent) {
  if (!tmpl || !tmpl->Root() || !parent) return nullptr;
  ds::Object* o = ds::Instantiate(tmpl->Root(), parent);
  return o ? o->GetComponent<MenuChooseGameBtn>() : nullptr;
}

void Caption(MenuChooseGameBtn* b, const std::string& text) {
  if (b && b->nameTxt) b->nameTxt->text = text;
}

}  // namespace

const char* MenuController::StateName(MenuState s) {
  switch (s) {
    case MenuState::Login: return "Login";
    case MenuState::Menu: return "Menu";
    case MenuState::Game: return "Game";
    case MenuState::GameSub: return "GameSub";
    case MenuState::GameLevel: return "GameLevel";
  }
  return "?";
}

void MenuController::Awake() {
  Instate = this;
  if (ds::Object* o = ds::Find("SceneHelper")) sceneHelper = o->GetComponent<SceneHelper>();
  if (!sceneHelper) ds::Debug::Log("Menu: no object 'SceneHelper' with a SceneHelper; games cannot be started");
}

void MenuController::Start() {
  if (sceneHelper) loginController = sceneHelper->GetComponent<LoginController>();
  // Must come before CaptionMiniGame below, which writes on a button made here.
  BuildButtons();
  if (sceneHelper && sceneHelper->isGame) {
    ChangeMenuState(static_cast<int>(MenuState::GameSub));
    // The routine was chosen in an earlier menu, so the new button has to be captioned again from
    // the context.
    CaptionMiniGame(sceneHelper->chapter);
    ds::Debug::Log(StateName(menuState));
    // Cleared once used, or a later menu would also open on the game-kind screen.
    sceneHelper->isGame = false;
  } else {
    const bool loggedIn = loginController && loginController->isLogin;
    ChangeMenuState(static_cast<int>(loggedIn ? MenuState::Menu : MenuState::Login));
  }
}

void MenuController::BuildButtons() {
  // The listeners hold this reference and test it at each press, so a press after the menu is gone
  // does nothing.
  const ds::Ref<MenuController> self(this);
  auto spawnBack = [&](ds::Object* parent) {
    if (!BackBtn || !BackBtn->Root() || !parent) return;
    ds::Object* o = ds::Instantiate(BackBtn->Root(), parent);
    ds::Button* b = o ? o->GetComponentInChildren<ds::Button>(true) : nullptr;
    // The template cannot name this scene's menu, so the press is wired here.
    if (b) b->onClick.AddListener([self] {
      if (self) self->Back();
    });
  };
  for (int i = 1; i <= static_cast<int>(gameTitleName.size()); ++i) {
    if (MenuChooseGameBtn* b = Spawn(GameBtn, gameParent.Get())) {
      Caption(b, gameTitleName[static_cast<size_t>(i - 1)]);
      // MenuButtonPicture reads this number in its Start, so it is set straight after the copy is
      // made.
      b->chpater = i;
    }
  }
  spawnBack(gameParent.Get());
  for (int i = 0; i <= 1; ++i) {
    MenuChooseGameBtn* b = Spawn(GameSubBtn, gameSubParent.Get());
    if (!b) continue;
    b->noOfGame = i;
    // The step activity has a fixed caption; the mini-game's depends on the routine, so its button
    // is kept for CaptionMiniGame.
    if (i == 0) Caption(b, kStepActivityCaption);
    else myGame2TypeBtn = b;
  }
  spawnBack(gameSubParent.Get());
}

void MenuController::Update() {
  if (SubMenuBtn) SubMenuBtn->SetActive(menuState != MenuState::Login);
  const LoginController* login = loginController.Get();
  // Written into the labels' own storage: an idle frame allocates nothing.
  if (nameTxt) nameTxt->text.assign("用戶: ").append(login ? login->name : "");
  if (idTxt) idTxt->text.assign("學生編號: ").append(login ? login->student_id : "");
  // gameTime is the menu's own clock and waitTime the moment on it when the lock ends. If the wrap
  // came at gameTime 100.2 with waitTime 100.7, they would become 0 and 0.5: still half a second
  // to go.
  if (gameTime < kClockWrap) {
    gameTime += ds::Time::deltaTime;
  } else {
    // A running lock keeps what is left of it; an expired one stays expired.
    waitTime -= gameTime;
    gameTime = 0;
  }
}

void MenuController::ChangeMenuState(int i) { TryChangeMenuState(i); }

// Returns false inside the lock, with nothing changed. LoginController's guest login and logout
// depend on that answer to leave the account alone as well.
bool MenuController::TryChangeMenuState(int i) {
  if (!ScreenChangeFree()) return false;
  // A number outside the range keeps the current screen, yet still renews the lock and returns
  // true.
  if (i >= 0 && i < kScreens) menuState = static_cast<MenuState>(i);
  // The fades read menuState, so the state must be set first.
  FadeScreens();
  waitTime = gameTime + kLockSeconds;
  return true;
}

// Back means one state number down, so the order of the MenuState values matters.
void MenuController::Back() { ChangeMenuState(static_cast<int>(menuState) - 1); }

void MenuController::ChangeGame(int id) {
  // Tested before the chapter is stored, so a press that is turned down leaves the context's
  // routine as it was.
  if (!GameChoiceOpen()) return;
  if (sceneHelper) sceneHelper->chapter = id;
  ChangeMenuState(static_cast<int>(MenuState::GameSub));
  CaptionMiniGame(id);
}

void MenuController::ChangeGameType(int id) {
  if (!GameChoiceOpen()) return;
  if (sceneHelper) sceneHelper->gameID = id;
  ChangeMenuState(static_cast<int>(MenuState::GameLevel));
}

void MenuController::ChangeLevel(bool easy) {
  if (!GameChoiceOpen() || !sceneHelper) return;
  sceneHelper->isEasy = easy;
  sceneHelper->ChangeScene();
  // The flag stays on the context until the next menu's Start reads it, which brings the child
  // back to the game-kind screen.
  sceneHelper->isGame = true;
}

void MenuController::GotoAR() { ds::SceneManager::LoadScene("AR"); }

void MenuController::ChooseCat(int catID) {
  if (selectionUIParent) selectionUIParent->SetActive(false);
  if (!subSelectionUIParent) return;
  subSelectionUIParent->SetActive(true);
  // catID counts from 0; a number that matches no child hides them all.
  for (int k = 0; k < subSelectionUIParent->childCount(); ++k) subSelectionUIParent->GetChild(k)->SetActive(k == catID);
}

void MenuController::Login() {
  if (loginController) loginController->Login();
}

void MenuController::Logout() {
  if (loginController) loginController->Logout();
}

// Guest login and logout call back into TryChangeMenuState, so the screen lock holds for them too.
void MenuController::GuestLogin() {
  if (loginController) loginController->GuestLogin();
}

void MenuController::CaptionMiniGame(int chapterNo) {
  // Routine 2 takes gameName[1]; a number without a name leaves the old caption standing.
  if (chapterNo < 1 || chapterNo > static_cast<int>(gameName.size())) return;
  Caption(myGame2TypeBtn.Get(), gameName[static_cast<size_t>(chapterNo - 1)]);
}

void MenuController::FadeScreens() {
  for (int k = 0; k < kScreens && k < static_cast<int>(myCanvas.size()); ++k) {
    const ds::Ref<ds::CanvasGroup>& cg = myCanvas[static_cast<size_t>(k)];
    if (!cg) continue;
    const bool show = k == static_cast<int>(menuState);
    if (!show && !cg->gameObject()->activeSelf()) continue;  // already hidden
    // A new fade replaces one still running on the same screen.
    if (fades_[static_cast<size_t>(k)]) StopTask(fades_[static_cast<size_t>(k)]);
    // The task id is kept so that the next change can stop this fade; two opposite fades on one
    // screen would pull its alpha both ways.
    fades_[static_cast<size_t>(k)] = StartTask(show ? FadeIn(cg) : FadeOut(cg));
  }
}

// A screen fading out takes no pointer events and no Enter: only the screen
// being shown is pressable, wherever the two overlap.
void MenuController::SetPressable(ds::CanvasGroup& cg, bool on) {
  cg.blocksRaycasts = on;
  cg.interactable = on;
}

// Starts from the alpha it finds, so a screen caught halfway through fading out brightens from
// there. The reference is tested again after each frame because the screen may be gone by then.
ds::Task MenuController::FadeIn(ds::Ref<ds::CanvasGroup> cg) {
  if (!cg) co_return;
  SetPressable(*cg, true);
  cg->gameObject()->SetActive(true);
  while (cg && cg->alpha < 1) {
    // With reduced motion the step is 1, so the screen is fully shown in the first pass.
    cg->alpha += ds::AccessOptions::Get().reducedMotion ? 1 : kFadeRate * ds::Time::deltaTime;
    // The last fifth is skipped: 0.78 plus a step of 0.04 gives 0.82, which becomes 1 and ends the
    // fade.
    if (cg->alpha > 0.8f) cg->alpha = 1;
    if (cg->alpha >= 1) co_return;
    co_await ds::NextFrame();
  }
}

ds::Task MenuController::FadeOut(ds::Ref<ds::CanvasGroup> cg) {
  // Presses are cut off at once, while the picture is still fading.
  if (cg) SetPressable(*cg, false);
  for (;;) {
    if (!cg) co_return;
    if (cg->alpha <= 0) {
      // Reached one frame after alpha drops to 0. FadeScreens then skips this screen as already
      // hidden until it is shown again.
      cg->gameObject()->SetActive(false);
      co_return;
    }
    cg->alpha -= ds::AccessOptions::Get().reducedMotion ? 1 : kFadeRate * ds::Time::deltaTime;
    // Mirrors the jump in FadeIn: 0.22 less 0.04 gives 0.18, which becomes 0.
    if (cg->alpha < 0.2f) cg->alpha = 0;
    co_await ds::NextFrame();
  }
}
