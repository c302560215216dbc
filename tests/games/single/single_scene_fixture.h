#pragma once
// A single-scene game on the real content, reached as from the menu: the
// game context (with login and uploader) is made the way the menu scene
// carries it, then the routine's mini-game is opened through the context.
// Optionally a real school server on 127.0.0.1 takes the records.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "shell/data_controller.h"
#include "shell/login_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"
#include "support/child_process.h"
#include "support/game_actions.h"

namespace single_test {

using dstest::At;
using dstest::Click;
using dstest::Press;
using dstest::Release;
using dstest::Step;
using dstest::Wait;

class SingleSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    ds::Screen::SetSize(1920, 1080);
    char tmpl[] = "/tmp/ds-single-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dataDir = tmpl;
    ds::DataDir::Set(dataDir);
    ds::Settings::Open(dataDir);
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
  }
  void TearDown() override {
    Clean();
    ds::Http::Reset();
    server.reset();  // killed by its id
    shell::ServerConfig::SetBaseUrl("");
    std::filesystem::remove_all(dataDir);
  }
  static void Clean() {
    ds::World::Get().Reset();
    ds::Ui::Reset();
    ds::SceneManager::Reset();
    ds::Time::Reset();
    ds::Debug::ClearLines();
  }

  // The menu scene's context object. `account` is a stored login
  // ("S1|Amy"), "guest" for a guest, or empty for nobody.
  SceneHelper* MakeContext(const std::string& account = "") {
    if (!account.empty() && account != "guest") ds::Settings::SetString(LoginController::kAccountKey, account);
    ds::Object* o = ds::World::Get().Create("SceneHelper");
    auto* context = o->AddComponent<SceneHelper>();
    o->AddComponent<LoginController>();
    o->AddComponent<DataController>();
    Step();
    if (account == "guest") LoginController::instate->GuestLogin();
    return context;
  }
  // Opens routine `chapter`'s mini-game as the menu does.
  void OpenMiniGame(SceneHelper* context, int chapter, bool easy, uint64_t seed = 1) {
    context->chapter = chapter;
    context->gameID = 1;
    context->isEasy = easy;
    ds::Random::InitState(seed);
    context->ChangeScene();
    Step(3);  // the load, Start, a layout
  }
  // The scene on its own, without a context.
  void LoadAlone(const std::string& scene, uint64_t seed = 1) {
    ds::Random::InitState(seed);
    ASSERT_TRUE(ds::SceneManager::LoadNow(scene));
    Step(3);
  }
  static ds::Object* Obj(const std::string& path) { return ds::Find(path); }

  // A school server on loopback with an empty store; the app posts to it.
  void StartServer() {
    db = dataDir + "/school.db";
    server = std::make_unique<dstest::ChildProcess>();
    ASSERT_TRUE(server->Start({DS_SERVER_EXE, "serve", "--db", db, "--port", "0"}, dataDir));
    const std::string line = server->WaitForLine("listening on http://");
    ASSERT_FALSE(line.empty()) << "no address printed; stderr: " << server->Err();
    shell::ServerConfig::SetBaseUrl(line.substr(std::string("listening on ").size()));
  }
  // Every record the server stored, one line each.
  std::string Records() {
    dstest::ChildProcess tool;
    if (!tool.Start({DS_SERVER_EXE, "records", "--db", db}, dataDir)) return "could not start";
    EXPECT_EQ(tool.Wait(), 0) << tool.Err();
    return tool.Out();
  }
  // Frames (with a little real time for the server) until `done`.
  static bool StepUntilReal(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  static bool OutboxEmpty() { return DataController::instate && DataController::instate->Outbox().Empty(); }

  std::string dataDir;
  std::string db;
  std::unique_ptr<dstest::ChildProcess> server;
};

}  // namespace single_test
