// The teacher's settings: the way in, the server address and its effect on
// the next login and upload, the outbox counts, the game variants.
#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/audio/audio_mix.h"
#include "platform/backend/headless/runner.h"
#include "platform/ui/access_options.h"
#include "shell/access_settings.h"
#include "shell/game_variants.h"
#include "shell/teacher_question.h"
#include "shell/teacher_settings_controller.h"
#include "support/network_frames.h"
#include "tests/shell/school_server.h"
#include "tests/shell/scripted_server.h"
#include "tests/shell/shell_test.h"

namespace {

using namespace dstest;
using shell::GameVariants;
using shell::ServerConfig;

// Drives the teacher's settings scene by button labels and typed text, then checks what changed
// outside it: the stored server address, the records waiting for upload and the scene a routine
// opens. SetUp() clears both overrides of the address, so a test either stores one or sets its
// own. List() has to run before OpenSettings(), because the base fixture lists only Opening and
// Main. Controllers such as the uploader are reached through their static instances, also after
// the settings scene has replaced Main.
class TeacherSettings : public ShellTest {
 protected:
  // The base SetUp() points the server config at a closed port, so the address can only be cleared
  // after it has run.
  void SetUp() override {
    ShellTest::SetUp();
    ServerConfig::SetBaseUrl("");  // no --server: the stored address counts
    unsetenv(ServerConfig::kEnvironmentVariable);
  }
  // Replaces the whole scene list instead of adding to it: List({}) leaves just the three scenes
  // named here, whatever an earlier call had put in.
  static void List(std::vector<std::string> more) {
    std::vector<std::string> names = {"Opening", "Main", "TeacherSettings"};
    names.insert(names.end(), more.begin(), more.end());
    ds::SceneManager::SetSceneList(names);
  }
  // The settings scene with the sum answered.
  void OpenSettings() {
    ASSERT_TRUE(ds::SceneManager::LoadNow(TeacherSettingsController::kSceneName));
    Step(2);
    // The answer is read from the question component itself, so the helper works for whatever sum
    // the scene shows.
    auto* q = ds::Find("Canvas")->GetComponent<TeacherQuestion>();
    Type("Canvas/Gate/Answer", std::to_string(q->Answer()));
    ClickText("確定");
    ASSERT_TRUE(Shown("Settings"));
  }
  // Returns the runner's exit code and puts its output in out. A script that doesn't parse gives
  // -1 and leaves out as it was.
  int RunScript(const std::string& name, const std::vector<std::pair<std::string, std::string>>& put,
                std::string& out) {
    std::ifstream in(DS_SOURCE_DIR "/tests/playscripts/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // The search starts from the beginning after each replacement, so a replacement text must not
    // contain its own placeholder or the loop would never end.
    for (const auto& [from, to] : put)
      for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    std::vector<std::string> errors;
    const auto script = ds::Playscript::Parse(name, text, errors);
    if (!errors.empty()) return -1;
    std::ostringstream o;
    ds::Runner runner(o);
    // Replies come over real sockets; without real time the script's frames could be used up
    // before one arrives.
    dstest::FramesTakeRealTimeWhileTheNetworkWorks(runner);
    const int rc = runner.Run(script);
    out = o.str();
    return rc;
  }
};

// Two real servers: the stored address points at the first; the teacher
// tests and stores the second; the next login and upload go there.
TEST_F(TeacherSettings, ChangingTheAddressSendsTheNextLoginAndRecordToTheNewServer) {
  SchoolServer a(dir + "/a"), b(dir + "/b");
  std::filesystem::create_directories(dir + "/a");
  std::filesystem::create_directories(dir + "/b");
  // Both servers know the same user name and password but give different student ids, so the id
  // after login tells which server answered.
  ASSERT_TRUE(a.AddStudent("amy", "SA", "Amy A", "pw-amy-1"));
  ASSERT_TRUE(b.AddStudent("amy", "SB", "Amy B", "pw-amy-1"));
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());
  // Store() returns an error text; an empty one means the address was taken.
  ASSERT_EQ(ServerConfig::Store(a.Base()), "");
  List({});
  LoadMain();
  std::string out;
  EXPECT_EQ(RunScript("teacher_address_change.play", {{"SERVER_B", b.Base()}}, out), 0) << out;
  EXPECT_EQ(ds::Settings::GetString(ServerConfig::kSettingsKey), b.Base());
  EXPECT_EQ(Login()->student_id, "SB");
  // The record is written by hand in place of a played game, with the id the second server gave
  // out.
  Context()->log = "G01,SB,0,3,4.5,0:0:T";
  Context()->Upload();
  ASSERT_TRUE(StepUntil([] { return Uploader()->Outbox().Empty() && !Uploader()->Retrying(); }));
  EXPECT_EQ(b.Records(), std::vector<std::string>{"G01,SB,0,3,4.5,0:0:T"});
  EXPECT_TRUE(a.Records().empty());
}

// The verdict in words; what the transport or the server said goes to the log.
TEST_F(TeacherSettings, TheConnectionTestSaysWhetherASchoolServerAnswered) {
  struct Case {
    ScriptedServer::Reply reply;
    const char* shown;
    const char* logged;
  };
  const Case cases[] = {{{200, "A", 0}, "連線成功：學校伺服器有回應", "a school server answered"},
                        {{200, "<html>", 0}, "有回應，但唔似學校伺服器（回覆唔啱）", "HTTP 200: <html>"},
                        {{204, "", 0}, "有回應，但唔似學校伺服器（回覆唔啱）", "HTTP 204, empty reply"},
                        {{302, "", 0}, "有回應，但唔似學校伺服器（佢叫我哋轉去第二個地址）", "HTTP 302"},
                        {{404, "not here", 0}, "有回應，但唔似學校伺服器（搵唔到登入頁）", "HTTP 404: not here"},
                        {{500, "", 0}, "有回應，但唔似學校伺服器（伺服器出錯）", "HTTP 500"}};
  List({});
  OpenSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    ScriptedServer server;
    server.SetLogin(c.reply);
    ds::Find("Canvas/Settings/Address")->GetComponent<ds::InputField>()->SetText(server.Base());
    ClickText("測試連線");
    ASSERT_TRUE(Settle());
    Step(2);
    EXPECT_EQ(TextOf("Settings/AddressMessage"), c.shown);
    EXPECT_TRUE(ds::Debug::Contains("Teacher settings: connection test of " + server.Base() + ": " + c.logged))
        << ds::Debug::Lines().back();
    ASSERT_EQ(server.Requests("/Testing/Login2.php").size(), 1u);
    EXPECT_EQ(server.Requests()[0].body, "username=&pw=");
  }
  ds::Find("Canvas/Settings/Address")->GetComponent<ds::InputField>()->SetText(
      "http://127.0.0.1:" + std::to_string(ClosedPort()));
  ClickText("測試連線");
  ASSERT_TRUE(Settle());
  Step(2);
  EXPECT_EQ(TextOf("Settings/AddressMessage"), "連唔到伺服器（伺服器冇開或者連接埠唔啱）");
  EXPECT_TRUE(ds::Debug::Contains("onnect")) << ds::Debug::Lines().back();  // the transport's own words
  EXPECT_EQ(ds::Settings::GetString(ServerConfig::kSettingsKey), "");  // a test stores nothing
}

// 儲存地址 tests the address first: a school server's is stored at once;
// any other is not, until the teacher presses 照樣儲存 for that address.
TEST_F(TeacherSettings, AnAddressWhoseTestFailedIsStoredOnlyWhenTheTeacherConfirmsIt) {
  ScriptedServer portal, school;
  portal.AnswerEverything({200, "<html><body>請先登入</body></html>", 0});
  List({});
  OpenSettings();
  auto* field = ds::Find("Canvas/Settings/Address")->GetComponent<ds::InputField>();
  ds::Object* confirm = ds::Find("Canvas")->FindChild("Settings/ConfirmSaveBtn");
  ASSERT_NE(confirm, nullptr);
  EXPECT_FALSE(confirm->activeSelf());
  field->SetText(portal.Base());
  ClickText("儲存地址");
  ASSERT_TRUE(Settle());
  Step(2);
  EXPECT_EQ(TextOf("Settings/AddressMessage"), "未儲存：有回應，但唔似學校伺服器（回覆唔啱）");
  EXPECT_EQ(ds::Settings::GetString(ServerConfig::kSettingsKey), "");
  EXPECT_TRUE(confirm->activeSelf());
  ClickText("儲存地址");  // asked again, it tests again and still does not store
  ASSERT_TRUE(Settle());
  Step(2);
  EXPECT_EQ(portal.Requests("/Testing/Login2.php").size(), 2u);
  EXPECT_EQ(ds::Settings::GetString(ServerConfig::kSettingsKey), "");
  // Another address typed: the question is gone with it.
  field->SetText(school.Base());
  Step();
  EXPECT_FALSE(confirm->activeSelf());
  ds::Find("Canvas")->GetComponent<TeacherSettingsController>()->ConfirmSave();  // as a stray call would
  EXPECT_EQ(ds::Settings::GetString(ServerConfig::kSettingsKey), "");
  // Back to the failed one, asked and confirmed.
  field->SetText(portal.Base());
  ClickText("儲存地址");
  ASSERT_TRUE(Settle());
  Step(2);
  ClickText("照樣儲存");
  EXPECT_EQ(ds::Settings::GetString(ServerConfig::kSettingsKey), portal.Base());
  EXPECT_EQ(TextOf("Settings/AddressMessage"), TeacherSettingsController::kStoredAnyway);
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_TRUE(ds::Debug::Contains("stored though no school server answered its test"));
  // A school server's address is stored by the one press.
  field->SetText(school.Base() + "/");
  ClickText("儲存地址");
  ASSERT_TRUE(Settle());
  Step(2);
  EXPECT_EQ(ds::Settings::GetString(ServerConfig::kSettingsKey), school.Base());
  EXPECT_EQ(TextOf("Settings/AddressMessage"), "已儲存，下次登入同傳送紀錄會用呢個地址");
  EXPECT_FALSE(confirm->activeSelf());
}

// Every text the teacher screen shows is in words: no transport message, no
// status, no server's own reply, no option name. Addresses (the field, the
// one in use, the example) and record ids are what they are.
TEST_F(TeacherSettings, TheScreenShowsNoTechnicalDetailOnlyWords) {
  ScriptedServer server;
  server.ReplyForGame("G01", {400, "missing field(s): level, score", 0});
  server.SetLogin({404, "Not Found", 0});
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort());
  ServerConfig::SetBaseUrl(closed);  // as --server
  StoreAccount("S1|Amy");
  List({"ChangeClothes", "ChangeClothes_Select"});
  LoadMain();
  Step(2);
  // A refused record, its answer in English.
  ServerConfig::SetBaseUrl(server.Base());
  server.SetLogin({200, "A", 0});
  Context()->log = "G01,S1,0,1,2,x";
  Context()->Upload();
  for (int i = 0; i < 200 && Uploader()->Refused().Empty(); ++i) {
    ds::World::Get().Step(1.0);
    if (ds::Http::InFlight() > 0) {
      ASSERT_TRUE(Settle());
    }
  }
  ASSERT_EQ(Uploader()->Refused().Size(), 1u);
  ServerConfig::SetBaseUrl(closed);
  server.SetLogin({404, "Not Found", 0});
  OpenSettings();
  Step();
  const auto shown = [&] {
    std::vector<std::string> texts;
    for (const ds::Text* t : ds::Find("Canvas")->GetComponentsInChildren<ds::Text>())
      if (!t->text.empty()) texts.push_back(t->text);
    return texts;
  };
  const auto latinWords = [&](std::string text) {
    for (const std::string& a : {closed, server.Base(), std::string("https://"), std::string("http://")})
      for (size_t at; !a.empty() && (at = text.find(a)) != std::string::npos;) text.erase(at, a.size());
    return std::regex_search(text, std::regex("[A-Za-z]{2,}"));
  };
  auto* field = ds::Find("Canvas/Settings/Address")->GetComponent<ds::InputField>();
  const auto expectWords = [&](const char* where) {
    for (const std::string& t : shown()) EXPECT_FALSE(latinWords(t)) << where << ": " << t;
  };
  expectWords("opened");
  EXPECT_EQ(TextOf("Settings/RefusedList"), "被拒絕：G01（學生 S1，資料唔啱）");
  EXPECT_TRUE(ds::Debug::Contains("missing field(s): level, score"));
  EXPECT_TRUE(ds::Debug::Contains("the address in effect comes from --server"));
  for (const std::string& address : {closed, server.Base()}) {
    field->SetText(address);
    for (const char* button : {"測試連線", "儲存地址"}) {
      ClickText(button);
      ASSERT_TRUE(Settle());
      Step(2);
      expectWords(button);
    }
  }
  EXPECT_TRUE(ds::Debug::Contains("HTTP 404: Not Found"));
  ClickText("輔助功能設定");
  Step(2);
  expectWords("the access panel");
}

TEST_F(TeacherSettings, TheScreenCountsWaitingAndRefusedRecordsAndSendsThemAgain) {
  ScriptedServer server;
  server.ReplyForGame("G01", {400, "no", 0});
  ServerConfig::SetBaseUrl(server.Base());
  StoreAccount("S1|Amy");
  List({});
  LoadMain();
  Step(2);
  Context()->log = "G01,S1,0,1,2,x";
  Context()->Upload();
  for (int i = 0; i < 200 && Uploader()->Refused().Empty(); ++i) {
    ds::World::Get().Step(1.0);
    if (ds::Http::InFlight() > 0) {
      ASSERT_TRUE(Settle());
    }
  }
  ASSERT_EQ(Uploader()->Refused().Size(), 1u);
  OpenSettings();
  Step();
  EXPECT_EQ(TextOf("Settings/Outbox"), "未傳送嘅紀錄：0 個　　被伺服器拒絕嘅紀錄：1 個");
  EXPECT_EQ(TextOf("Settings/RefusedList"), "被拒絕：G01（學生 S1，資料唔啱）");
  server.ClearGameReplies();
  ClickText("再傳送");
  EXPECT_EQ(TextOf("Settings/OutboxMessage"), "再傳送緊 1 個紀錄");
  ASSERT_TRUE(StepUntil([] { return Uploader()->Outbox().Empty() && !Uploader()->Retrying(); }));
  Step();
  EXPECT_EQ(TextOf("Settings/Outbox"), "未傳送嘅紀錄：0 個　　被伺服器拒絕嘅紀錄：0 個");
  EXPECT_EQ(TextOf("Settings/RefusedList"), "");
}

// The variants: only scenes in the list are offered; the choice is stored
// and ChangeScene() opens it with the routine's own game id.
TEST_F(TeacherSettings, AChosenVariantIsWhatTheMiniGameButtonOpens) {
  // With no variant scene listed there is nothing to offer, Choose() fails and the routine keeps
  // its default scene.
  List({});
  EXPECT_TRUE(GameVariants::Available(2).empty());
  EXPECT_FALSE(GameVariants::Choose(2, "ChangeClothes_Select"));
  EXPECT_EQ(SceneHelper::SceneFor(2, 1), "ChangeClothes");
  EXPECT_TRUE(GameVariants::AvailablePractice().empty());

  List({"ChangeClothes", "ChangeClothes_Select", "Get Off Game", "GetOffJourney", "SortingGame"});
  OpenSettings();
  EXPECT_EQ(TextOf("Settings/VariantsNote"), "");
  ClickText("穿外套：衣櫃揀衫");
  EXPECT_EQ(ds::Settings::GetString(GameVariants::SettingsKey(2)), "ChangeClothes_Select");
  EXPECT_NE(ds::ui::TopmostHittableWithLabel("穿外套：衣櫃揀衫（用緊）"), nullptr);
  EXPECT_EQ(SceneHelper::SceneFor(2, 1), "ChangeClothes_Select");
  EXPECT_EQ(SceneHelper::RealidFor(2, 1), 10);  // still G11
  // GetOffJourney is listed too, but being listed is not enough: nothing was chosen for routine 8,
  // so it keeps its default.
  EXPECT_EQ(SceneHelper::SceneFor(8, 1), "Get Off Game");
  EXPECT_EQ(SceneHelper::SceneFor(2, 0), "AllSortingGame");
  EXPECT_FALSE(GameVariants::Choose(2, "GetOffJourney"));  // another routine's scene

  // A stored choice whose scene left the list falls back to the default.
  List({"ChangeClothes"});
  // The stored choice is still in the settings; SceneFor() checks it against the current list when
  // it is called.
  EXPECT_EQ(SceneHelper::SceneFor(2, 1), "ChangeClothes");

  List({"SortingGame"});
  OpenSettings();
  ClickText("步驟排序練習");
  EXPECT_TRUE(ds::Debug::Contains("Going to scene SortingGame"));
}

// Every number a teacher can choose reaches the engine as that number.
TEST_F(TeacherSettings, EveryNumberChoiceReachesTheEngine) {
  const std::vector<std::pair<std::string, float* (*)()>> numbers = {
      {"access.scanSeconds", [] { return &ds::AccessOptions::Get().scanSeconds; }},
      {"access.voiceVolume", [] { return &ds::AudioMix::voice; }},
      {"access.effectsVolume", [] { return &ds::AudioMix::effects; }},
  };
  for (const auto& [key, engine] : numbers) {
    const auto& all = shell::AccessSettings::All();
    const auto s = std::find_if(all.begin(), all.end(), [&](const auto& a) { return a.key == key; });
    ASSERT_NE(s, all.end()) << key;
    for (const auto& c : s->choices) {
      shell::AccessSettings::Set(*s, c.value);
      EXPECT_FLOAT_EQ(*engine(), std::stof(c.value)) << key << " = " << c.value;
    }
    shell::AccessSettings::Set(*s, s->choices.front().value);
  }
}

}  // namespace
