#pragma once
// The real selection scenes on the real content, played with injected
// pointer events. The game context (with login and uploader) is made here
// the way the menu scene carries it; an optional real school server on
// loopback takes the uploads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "games/selection/clickable_object_view.h"
#include "games/selection/draggable_object_view.h"
#include "games/selection/ft_answers.h"
#include "games/selection/ft_game_controller.h"
#include "games/selection/tg_answers.h"
#include "games/selection/tg_game_controller.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "shell/data_controller.h"
#include "shell/login_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"
#include "support/child_process.h"

namespace selection_test {

using FT = FindTreasure::FTGameController;
using TG = ToiletGame::TGGameController;

inline void Step(int frames = 1) {
  for (int i = 0; i < frames; ++i) ds::World::Get().Step(1.0 / 60);
}
inline void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
inline ds::Vector2 At(const ds::Object* o) { return ds::Ui::ScreenCenter(o); }
inline void Tap(ds::Vector2 p) {
  ds::EventSystem::Get().PointerDown(p);
  Step();
  ds::EventSystem::Get().PointerUp(p);
  Step();
}
inline void Drag(ds::Vector2 from, ds::Vector2 to, int steps = 6) {
  ds::EventSystem::Get().PointerDown(from);
  Step();
  for (int i = 1; i <= steps; ++i) {
    ds::EventSystem::Get().PointerMove(ds::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  ds::EventSystem::Get().PointerUp(to);
  Step();
}
inline void Click(const std::string& path) {
  ds::Object* o = ds::Find(path);
  ASSERT_NE(o, nullptr) << "nothing active at " << path;
  Tap(At(o));
}
inline std::string TextAt(const std::string& path) {
  ds::Object* o = ds::Find(path);
  auto* t = o ? o->GetComponent<ds::Text>() : nullptr;
  return t ? t->text : "<no label at " + path + ">";
}
inline int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}
inline bool Logged(const std::string& part) {
  for (const auto& line : ds::Debug::Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    ds::Screen::SetSize(1920, 1080);
    char tmpl[] = "/tmp/ds-selection-test-XXXXXX";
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

  // A real school server on loopback with a fresh database.
  void StartServer() {
    db = dataDir + "/school.db";
    server = std::make_unique<dstest::ChildProcess>();
    ASSERT_TRUE(server->Start({DS_SERVER_EXE, "serve", "--db", db, "--port", "0"}, dataDir));
    const std::string line = server->WaitForLine("listening on http://");
    ASSERT_FALSE(line.empty()) << "no address printed; stderr: " << server->Err();
    shell::ServerConfig::SetBaseUrl(line.substr(std::string("listening on ").size()));
  }
  std::string Records() {
    dstest::ChildProcess tool;
    if (!tool.Start({DS_SERVER_EXE, "records", "--db", db}, dataDir)) return "could not start";
    EXPECT_EQ(tool.Wait(), 0) << tool.Err();
    return tool.Out();
  }
  static bool StepUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  static bool Delivered() { return DataController::instate && DataController::instate->Outbox().Empty(); }

  // The menu scene's context object: game context, login and uploader.
  // `account` is a stored login ("S1|Amy"); empty: nobody.
  SceneHelper* MakeContext(const std::string& account = "") {
    if (!account.empty()) ds::Settings::SetString(LoginController::kAccountKey, account);
    ds::Object* o = ds::World::Get().Create("SceneHelper");
    auto* context = o->AddComponent<SceneHelper>();
    o->AddComponent<LoginController>();
    o->AddComponent<DataController>();
    return context;
  }
  // The routine's mini-game as the menu starts it, random seeded first.
  void StartFromMenu(SceneHelper* context, int chapter, bool easy, uint64_t seed, const std::string& scene) {
    context->chapter = chapter;
    context->gameID = 1;
    context->isEasy = easy;
    ds::Random::InitState(seed);
    context->ChangeScene();
    Step(3);
    ASSERT_EQ(ds::SceneManager::ActiveSceneName(), scene);
  }
  void LoadAlone(const std::string& scene, uint64_t seed) {
    ds::Random::InitState(seed);
    ASSERT_TRUE(ds::SceneManager::LoadNow(scene));
    Step(3);
  }

  std::string dataDir, db;
  std::unique_ptr<dstest::ChildProcess> server;
};

}  // namespace selection_test
