#pragma once
// A game scene test on the real content: a fresh data folder, the game
// context (with login and uploader) made the way the menu scene carries it,
// and, for the upload tests, a real school server on 127.0.0.1 whose stored
// records can be read back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

namespace dstest {

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    ds::Screen::SetSize(1920, 1080);
    char tmpl[] = "/tmp/ds-game-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dataDir = tmpl;
    ds::DataDir::Set(dataDir);
    ds::Settings::Open(dataDir);
    ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
  }
  void TearDown() override {
    ds::Http::Reset();
    server.reset();  // stopped by its id
    Clean();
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

  // The menu scene's context object: game context, login and uploader.
  // `account` is a stored login ("S1|Amy"), or empty for nobody.
  SceneHelper* MakeContext(const std::string& account = "") {
    if (!account.empty()) ds::Settings::SetString(LoginController::kAccountKey, account);
    ds::Object* o = ds::World::Get().Create("SceneHelper");
    auto* context = o->AddComponent<SceneHelper>();
    o->AddComponent<LoginController>();
    o->AddComponent<DataController>();
    return context;
  }

  // A school server on loopback with an empty store; the app posts to it.
  void StartServer() {
    db = dataDir + "/school.db";
    server = std::make_unique<ChildProcess>();
    ASSERT_TRUE(server->Start({DS_SERVER_EXE, "serve", "--db", db, "--port", "0"}, dataDir));
    const std::string line = server->WaitForLine("listening on http://");
    ASSERT_FALSE(line.empty()) << "no address printed; stderr: " << server->Err();
    shell::ServerConfig::SetBaseUrl(line.substr(std::string("listening on ").size()));
  }
  // Every record the server stored, one line each.
  std::string Records() {
    ChildProcess tool;
    if (!tool.Start({DS_SERVER_EXE, "records", "--db", db}, dataDir)) return "could not start";
    EXPECT_EQ(tool.Wait(), 0) << tool.Err();
    return tool.Out();
  }
  // Frames, each with a little real time for the server, until `done`.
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
  std::unique_ptr<ChildProcess> server;
};

}  // namespace dstest
