#pragma once
// The real app shell on the real content: a fresh data folder, the menu
// scene loaded from content/, pointer presses and typing through the event
// system, frames stepped as the app does. While a request is out, frames
// keep real time (one frame's worth of wall time each), as on a device.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/backend/headless/ui_actions.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "shell/data_controller.h"
#include "shell/login_controller.h"
#include "shell/menu_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"
#include "support/closed_port.h"
#include "support/game_actions.h"
#include "support/world_fixture.h"

namespace dstest {

using State = MenuController::MenuState;

class ShellTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ds::Ui::Reset();
    ds::Screen::SetSize(1920, 1080);
    char tmpl[] = "/tmp/ds-shell-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    dataDir = dir + "/data";
    ds::DataDir::Set(dataDir);
    ds::Settings::Open(dataDir);
    shell::ServerConfig::SetBaseUrl("http://127.0.0.1:" + std::to_string(ClosedPort()));
    InstallContent();
    StartPolling();
    RealTimeWhile() = [] { return ds::Http::InFlight() > 0; };
  }
  void TearDown() override {
    RealTimeWhile() = nullptr;
    ds::Http::Reset();
    ds::Ui::Reset();
    WorldTest::TearDown();
    shell::ServerConfig::SetBaseUrl("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The HTTP client adds its poll phase with its first request; make that
  // happen here, between frames.
  static void StartPolling() {
    static bool done = false;
    if (done) return;
    done = true;
    auto r = ds::Http::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    for (int i = 0; i < 2000 && !r->IsDone(); ++i) {
      ds::Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // The real content, with only the shell's two scenes listed: the game
  // scenes come and go with the games, and a load of one shows in the log.
  static void InstallContent() {
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
    ds::SceneManager::SetSceneList({"Opening", "Main"});
  }

  void UseServer(const std::string& base) { shell::ServerConfig::SetBaseUrl(base); }

  void LoadMain() { ASSERT_TRUE(ds::SceneManager::LoadNow("Main")); }
  // Main loaded and its opening fade and lock over.
  void OpenMenu() {
    LoadMain();
    Step(70);
  }
  // The app ended and started again on the same data folder (the outbox and
  // the settings are read back from disk).
  void Restart(bool loadMain = true) {
    ds::Http::Reset();
    ds::World::Get().Reset();
    ds::SceneManager::Reset();
    ds::Ui::Reset();
    ds::Settings::Open(dataDir);
    InstallContent();
    if (loadMain) LoadMain();
  }

  static void Step(int frames = 1, double dt = kFrame) { dstest::Step(frames, dt); }
  static bool StepUntil(const std::function<bool()>& done, double seconds = 15, double dt = kFrame) {
    return dstest::StepUntil(done, seconds, dt);
  }
  // Frames until nothing is in flight.
  static bool Settle(double seconds = 15) {
    return StepUntil([] { return ds::Http::InFlight() == 0; }, seconds);
  }

  static MenuController* Menu() { return MenuController::Instate.Get(); }
  static LoginController* Login() { return LoginController::instate.Get(); }
  static SceneHelper* Context() { return SceneHelper::sc.Get(); }
  static DataController* Uploader() { return DataController::instate.Get(); }
  static State MenuState() { return Menu() ? Menu()->menuState : static_cast<State>(-1); }

  // A press and release at the centre of an active object (two frames).
  static void Click(const std::string& path) { dstest::Click(path); }
  static void ClickText(const std::string& text) { dstest::ClickText(text); }
  static void PressAndRelease(ds::Object* o) { dstest::Tap(dstest::At(o)); }
  static void Type(const std::string& path, const std::string& text) { dstest::Type(path, text); }
  static void FillLogin(const std::string& user, const std::string& pw) {
    Type("Canvas/Login/UserName", user);
    Type("Canvas/Login/PassWord", pw);
  }
  static bool Shown(const std::string& screen) {
    ds::Object* o = ds::World::Get().Find("Canvas");
    ds::Object* s = o ? o->FindChild(screen) : nullptr;
    return s && s->activeSelf();
  }
  static float Alpha(const std::string& screen) {
    ds::Object* s = ds::World::Get().Find("Canvas")->FindChild(screen);
    return s->GetComponent<ds::CanvasGroup>()->alpha;
  }
  static std::string TextOf(const std::string& path) {
    ds::Object* o = ds::World::Get().Find("Canvas")->FindChild(path);
    const ds::Text* t = o ? o->GetComponent<ds::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  static int CountLog(const std::string& part) {
    int n = 0;
    for (const auto& l : ds::Debug::Lines())
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }
  static int SceneHelperObjects() {
    int n = 0;
    for (const auto& r : ds::World::Get().roots())
      if (r->name == "SceneHelper" && !r->IsDestroyed()) ++n;
    return n;
  }
  void StoreAccount(const std::string& entry) { ds::Settings::SetString(LoginController::kAccountKey, entry); }
  std::string OutboxFile() const { return dataDir + "/" + shell::RecordOutbox::kFileName; }

  std::string dir, dataDir;
};

}  // namespace dstest
