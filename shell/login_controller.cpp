#include "shell/login_controller.h"

#include "platform/store/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/log_text.h"
#include "shell/menu_controller.h"
#include "shell/server_config.h"

namespace {
const auto reg = ds::Register<LoginController>("LoginController")
                     .Field("username", &LoginController::username)
                     .Field("warming", &LoginController::warming)
                     .Field("name", &LoginController::name)
                     .Field("student_id", &LoginController::student_id)
                     .Field("isLogin", &LoginController::isLogin)
                     .Field("isGuest", &LoginController::isGuest)
                     .Method("Login", &LoginController::Login)
                     .Method("GuestLogin", &LoginController::GuestLogin)
                     .Method("Logout", &LoginController::Logout);

constexpr int kMenu = static_cast<int>(MenuController::MenuState::Menu);
constexpr int kLogin = static_cast<int>(MenuController::MenuState::Login);

bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace

void LoginController::Awake() {
  if (instate && instate.Get() != this) return;  // a copy that its object removes
  instate = this;
  loginLink = shell::ServerConfig::Url(kLoginPath);
  shell::ServerConfig::WarnIfUnsafe();
  if (ds::Settings::HasKey(kAccountKey) && !ds::Settings::GetString(kAccountKey).empty()) AutoLogin();
}

bool LoginController::ParseAccount(const std::string& entry, std::string& studentId, std::string& displayName) {
  if (entry.size() > kMaxAccountBytes) return false;
  const auto bar = entry.find('|');
  if (bar == std::string::npos) return false;
  std::string id = entry.substr(0, bar);
  if (id.empty() || id.find(',') != std::string::npos || HasControl(id)) return false;
  const auto next = entry.find('|', bar + 1);
  studentId = std::move(id);
  displayName = entry.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
  return true;
}

void LoginController::AutoLogin() {
  std::string id, shownName;
  if (!ParseAccount(ds::Settings::GetString(kAccountKey), id, shownName)) {
    ds::Debug::Log("Stored login is not a usable account entry; nobody is logged in and it is cleared");
    ds::Settings::SetString(kAccountKey, "");
    return;
  }
  // The stored entry is trusted until the user logs out: no request.
  student_id = id;
  name = shownName;
  isLogin = true;
  isGuest = false;
}

void LoginController::UIController() {
  MenuController* menu = MenuController::Instate.Get();
  if (!menu) return;  // the menu scene is not loaded
  if (const ds::InputField* f = menu->userNameTxt.Get()) username = f->text;
  if (const ds::InputField* f = menu->passwardTxt.Get()) passward = f->text;
  if (ds::Text* t = menu->wramingTxt.Get()) t->text = warming;
  // A login under way says so and cannot be pressed again.
  const bool busy = RequestUnderWay();
  if (ds::Button* b = menu->loginBtn.Get()) {
    b->interactable = !busy;
    if (ds::CanvasGroup* g = b->GetComponent<ds::CanvasGroup>()) g->alpha = busy ? kBusyAlpha : 1.0f;
  }
  if (ds::Text* t = menu->loginBtnTxt.Get()) t->text = busy ? kCaptionBusy : kCaptionIdle;
}

void LoginController::Login() {
  if (isLogin) return;
  if (username.empty() || passward.empty()) {
    warming = kMessageEmpty;
    return;
  }
  isLogin = true;
  warming = "";  // an earlier refusal is not this attempt's answer
  StartTask(LoginProcess(++attempt_));
}

ds::Task LoginController::LoginProcess(uint64_t attempt) {
  loginLink = shell::ServerConfig::Url(kLoginPath);  // the teacher may have changed it
  auto req = ds::Http::PostForm(loginLink, {{"username", username}, {"pw", passward}});
  request_ = req;
  co_await *req;
  if (attempt != attempt_) co_return;  // the user logged out meanwhile
  request_.reset();
  if (!req->Succeeded()) {
    // An error page is no login, whatever its body says.
    ds::Debug::Log("Login failed: " + req->Error() +
                   (req->Text().empty() ? "" : " (reply: " + shell::LogText(req->Text()) + ")"));
    warming = kMessageNoServer;
    isLogin = false;
    co_return;
  }
  const std::string reply = req->Text();
  ds::Debug::Log(shell::LogText(reply));
  if (reply == "A" || reply == "C") {
    warming = kMessageRefused;
    isLogin = false;
    co_return;
  }
  std::string id, shownName;
  if (!ParseAccount(reply, id, shownName)) {
    warming = kMessageBadReply;
    isLogin = false;
    co_return;
  }
  warming = "";
  ds::Settings::SetString(kAccountKey, reply);
  CleanText();
  ParseAccount(ds::Settings::GetString(kAccountKey), student_id, name);
  isGuest = false;
  if (MenuController* menu = MenuController::Instate.Get()) menu->ChangeMenuState(kMenu);
  StartTask(ShowMenuWhenFree(attempt));
}

// A reply that lands inside the menu's one-second lock would leave a
// logged-in child on the login form with a login button that does nothing:
// the change to the main menu is tried again until the lock frees.
ds::Task LoginController::ShowMenuWhenFree(uint64_t attempt) {
  // The menu still on the login form for this login, or null.
  const auto waiting = [this, attempt]() -> MenuController* {
    MenuController* menu = MenuController::Instate.Get();
    const bool onLogin = menu && static_cast<int>(menu->menuState) == kLogin;
    return onLogin && isLogin && attempt == attempt_ ? menu : nullptr;
  };
  while (waiting()) {
    co_await ds::NextFrame();
    if (MenuController* menu = waiting()) menu->ChangeMenuState(kMenu);
  }
}

// Both change the account and the screen: inside the menu's lock they do
// nothing at all, so the screen never shows someone who is not logged in.
void LoginController::GuestLogin() {
  if (MenuController* menu = MenuController::Instate.Get(); menu && !menu->TryChangeMenuState(kMenu)) return;
  isGuest = true;
  student_id = kGuestId;
  name = kGuestName;
}

void LoginController::Logout() {
  if (MenuController* menu = MenuController::Instate.Get(); menu && !menu->TryChangeMenuState(kLogin)) return;
  ds::Settings::SetString(kAccountKey, "");
  isLogin = false;
  isGuest = false;
  ++attempt_;
  if (request_) {
    auto req = std::move(request_);
    req->Abort();
  }
}

void LoginController::CleanText() {
  MenuController* menu = MenuController::Instate.Get();
  if (!menu) return;
  if (ds::InputField* f = menu->userNameTxt.Get()) f->SetText("");
  if (ds::InputField* f = menu->passwardTxt.Get()) f->SetText("");
}
