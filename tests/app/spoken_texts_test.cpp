// Every text the app builds at run time is heard in full with the committed
// clips: each template the code and the content use, filled with every value
// of its range, leaves no part without a clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "games/qa/change_shoes_game_controller.h"
#include "games/qa/get_off_game_controller.h"
#include "games/qa/sorting_game_controller.h"
#include "games/single/new_get_off_game_controller.h"
#include "games/single/toilet_paper_game_controller.h"
#include "platform/content/json_file.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "shell/access_settings.h"
#include "shell/access_voice.h"
#include "shell/game_record.h"
#include "shell/game_variants.h"
#include "shell/login_controller.h"
#include "shell/record_outbox.h"
#include "shell/server_config.h"
#include "shell/speech_plan.h"
#include "shell/teacher_settings_controller.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
// The committed content of the source tree, fixed at build time through DS_SOURCE_DIR, so the
// tests find it whatever folder they run in.
const std::string kContent = DS_SOURCE_DIR "/content";

// The count goes in through shell::CountText and not std::to_string, so a template is tested with
// whatever wording that helper gives a number.
std::string Fill(std::string_view t, int n) { return shell::ReplaceAll(t, "{0}", shell::CountText(n)); }

// Both ends are included: Range(0, 8) gives nine values. With from above to, the list is empty and
// a row built on it would check nothing.
std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

// Every string of the content's scenes and records, and the Chinese names
// (what "?", "#" and a list's "{0}" are filled with).
struct ContentTexts {
  // Filled from sets, so both lists are sorted and free of duplicates. The second test relies on
  // that order when it joins neighbouring names.
  std::vector<std::string> templates, names;
  // Reads each .json file below the three folders. A missing folder makes the directory iterator
  // throw, which fails the test instead of quietly shrinking the lists. The check on reading is an
  // EXPECT because gtest's ASSERT macros return from the function, which a constructor does not
  // allow; the loop therefore carries on to the next file after a failure.
  ContentTexts() {
    std::set<std::string> t, n;
    for (const char* folder : {"scenes", "records", "prefabs"})
      for (const auto& e : fs::recursive_directory_iterator(kContent + "/" + folder)) {
        if (e.path().extension() != ".json") continue;
        nlohmann::json j;
        std::string error;
        const std::string path = fs::relative(e.path(), kContent).string();
        EXPECT_EQ(ds::ReadJsonFile(path, j, error), ds::JsonFileStatus::Ok) << path << ": " << error;
        Walk(j, "", t, n);
      }
    templates.assign(t.begin(), t.end());
    names.assign(n.begin(), n.end());
  }
  // In UTF-8 the bytes e4 to e9 occur only as the lead byte of a three-byte character, from U+4000
  // to U+9FFF, so one such byte proves an ideograph. Full-width punctuation such as ： starts with
  // another byte and does not count on its own.
  static bool Chinese(const std::string& s) { return s.find_first_of("\xe4\xe5\xe6\xe7\xe8\xe9") != std::string::npos; }
  // Collects strings depth first. key is the nearest object key above the value: an array hands
  // its own key down, so in {"name": ["甲", "乙"]} both strings count as names. One string can land
  // in both sets.
  static void Walk(const nlohmann::json& j, const std::string& key, std::set<std::string>& t, std::set<std::string>& n) {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      if (!Chinese(s)) return;
      // The holes are the ASCII characters; a full-width ？ is plain text and makes no template.
      if (s.find_first_of("*?#") != std::string::npos || s.find("{0}") != std::string::npos) t.insert(s);
      if (key == "name") n.insert(s);
    } else if (j.is_object()) {
      for (const auto& [k, v] : j.items()) Walk(v, k, t, n);
    } else if (j.is_array()) {
      for (const auto& v : j) Walk(v, key, t, n);
    }
  }
};

class SpokenTexts : public dstest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Set after the base class's SetUp, so that this root is the one in force when a test body
    // starts.
    ds::Assets::SetContentRoot(kContent);
  }
  // Says each text as the voice would; names every part left unheard.
  static void ExpectHeard(const std::string& what, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      std::vector<std::string> missing;
      const auto clips = AccessVoice::ClipsFor(text, &missing);
      // missing.front() is evaluated only when the check fails, as gtest skips the streamed
      // message on success, so it never touches an empty vector.
      EXPECT_TRUE(missing.empty()) << what << ": '" << text << "' has no clip for '" << missing.front() << "'";
      // A text that yields neither clips nor missing parts would pass the check above, so silence
      // is tested for separately. The clip names are relative to the content folder, and the next
      // check makes sure each file is really there.
      EXPECT_FALSE(clips.empty()) << what << ": '" << text << "' says nothing";
      for (const std::string& c : clips) EXPECT_TRUE(fs::exists(kContent + "/" + c)) << c;
    }
  }
};

TEST_F(SpokenTexts, EveryTemplateOfTheCodeFilledWithItsRangeIsHeard) {
  using Texts = std::vector<std::string>;
  auto each = [](const std::vector<int>& values, const std::function<std::string(int)>& f) {
    Texts out;
    for (int v : values) out.push_back(f(v));
    return out;
  };
  Texts access;
  for (const auto& s : shell::AccessSettings::All()) {
    access.push_back(s.title);
    for (const auto& c : s.choices) access.push_back(c.label);
  }
  Texts variants;
  for (const auto& c : shell::GameVariants::Choices())
    for (const auto& v : c.variants) {
      // Each variant is said in two forms, plain and with the mark （用緊） after it, and both must be
      // heard.
      variants.push_back(std::string(c.routine) + "：" + v.label);
      variants.push_back(std::string(c.routine) + "：" + v.label + "（用緊）");
    }
  for (const auto& p : shell::GameVariants::Practice()) variants.push_back(p.label);
  Texts refused;  // records the server refused: game, student, its answer
  shell::RecordOutbox outbox;
  const int statuses[] = {400, 401, 403, 404, 409, 413, 422, 0};
  // Traced: n = 1 to 4 builds lists of one to four entries with statuses 400, 401, 403 and 404,
  // then the outbox is emptied; n = 5 to 8 does the same with 409, 413, 422 and 0. The text is
  // taken after every Add, so each list length is covered twice. The loop bound must match the
  // length of statuses.
  for (int n = 1; n <= 8; ++n) {
    shell::OutboxEntry e(shell::RecordOutbox::NewKey(), {"G1" + std::to_string(n), "20240017", "1", "3", "20", "x"});
    e.lastError = "HTTP 400: bad record";
    e.lastStatus = statuses[n - 1];
    outbox.Add(e);
    refused.push_back(TeacherSettingsController::RefusedText(outbox));
    if (outbox.Size() == 4) outbox.Clear();  // every reason, in lists of up to four
  }
  Texts tests;  // the connection test's verdicts, as a test says them and as a save does
  const struct {
    long status;
    const char* text;
    const char* error;
  } replies[] = {{200, "A", ""},  {200, "<html>", ""}, {204, "", ""}, {302, "", "HTTP 302"}, {401, "", "HTTP 401"},
                 {403, "", "HTTP 403"}, {404, "", "HTTP 404"}, {418, "", "HTTP 418"}, {503, "", "HTTP 503"},
                 {0, "", "Could not resolve host: school.example"}, {0, "", "Failed to connect to 127.0.0.1 port 1"},
                 {0, "", "Connection timed out after 10001 milliseconds"},
                 {0, "", "SSL certificate problem: self-signed certificate"}, {0, "", "aborted"}};
  // Each request is finished by hand with a canned status, body and error, so the verdicts do not
  // depend on a real server. Every verdict is checked alone and behind the kNotStored prefix.
  for (const auto& r : replies) {
    ds::HttpRequest req("http://127.0.0.1:1/");
    req.Finish(r.status, r.text, r.error);
    tests.push_back(TeacherSettingsController::JudgeTest(req));
    tests.push_back(TeacherSettingsController::kNotStored + TeacherSettingsController::JudgeTest(req));
  }
  tests.push_back(TeacherSettingsController::kTesting);
  tests.push_back(TeacherSettingsController::kStoredAnyway);
  Texts inEffect;
  // Three states in turn: an address set in the configuration, then the environment variable with
  // that address cleared, then neither. The order matters, since each text must be taken before
  // the next change, and the last unsetenv keeps the variable from reaching later tests in this
  // process.
  shell::ServerConfig::SetBaseUrl("http://127.0.0.1:8765");
  inEffect.push_back(TeacherSettingsController::InEffectText());
  shell::ServerConfig::SetBaseUrl("");
  setenv(shell::ServerConfig::kEnvironmentVariable, "http://127.0.0.1:8765", 1);
  inEffect.push_back(TeacherSettingsController::InEffectText());
  unsetenv(shell::ServerConfig::kEnvironmentVariable);
  inEffect.push_back(TeacherSettingsController::InEffectText());
  Texts sums;  // TeacherQuestion draws both from 11..50
  // 40 by 40 values, 1600 sums.
  for (int a : Range(11, 50))
    for (int b : Range(11, 50)) sums.push_back(std::to_string(a) + " + " + std::to_string(b) + " = ？");
  // One row per kind of text; what names the row in a failure. Small ranges are run through in
  // full, while the counts of records sent again are samples on both sides of 10, 100 and 1000.
  const struct Row {
    const char* what;
    Texts texts;
  } rows[] = {
      {"the bus stop's stars", each(Range(1, 20), [](int n) { return Fill(GetOffGameController::kStars, n); })},
      {"the step ordering's stars", each(Range(1, 20), [](int n) { return Fill(SortingGame::SortingGameController::kResult, n); })},
      {"the shoes' stars", each(Range(1, 20), [](int n) { return Fill(ChangeShoesGameController::kStars, n); })},
      {"the journey's stars", each(Range(1, 20), [](int n) { return Fill(NewGetOffGameController::kStars, n); })},
      {"the clothes' stars (written in place)",
       each(Range(1, 20), [](int n) { return "恭喜你有" + std::to_string(n) + "粒星!"; })},
      {"the paper's squares", each(Range(0, 8), [](int n) { return std::to_string(n) + "格"; })},
      {"the games' fixed lines",
       {GetOffGameController::kWellDone, GetOffGameController::kKeepTrying, GetOffGameController::kNoStar,
        GetOffGameController::kDone, SortingGame::SortingGameController::kFinish, ChangeShoesGameController::kTryAgain,
        ToiletPaperGameController::kGood, ToiletPaperGameController::kTryAgain}},
      {"the teacher gate's sum", sums},
      {"records waiting",
       each(Range(0, 120), [](int n) { return "未傳送嘅紀錄：" + std::to_string(n) + " 個　　被伺服器拒絕嘅紀錄：0 個"; })},
      {"records refused",
       each(Range(0, 120), [](int n) { return "未傳送嘅紀錄：2 個　　被伺服器拒絕嘅紀錄：" + std::to_string(n) + " 個"; })},
      {"records sent again", each({1, 2, 9, 10, 11, 99, 100, 101, 110, 999, 1000, 1234, 9999},
                                  [](int n) { return "再傳送緊 " + std::to_string(n) + " 個紀錄"; })},
      {"the address in use", inEffect},
      {"the connection test", tests},
      {"the refused records", refused},
      {"the student number", {"學生編號: S1", "學生編號: --", "學生編號: 20240017"}},
      {"the login messages",
       {LoginController::kMessageEmpty, LoginController::kMessageRefused, LoginController::kMessageNoServer,
        LoginController::kMessageBadReply, LoginController::kCaptionIdle, LoginController::kCaptionBusy,
        "用戶: " + std::string(LoginController::kGuestName)}},
      {"the address checks",
       {shell::ServerConfig::Check(""), shell::ServerConfig::Check("http://a b"), shell::ServerConfig::Check("ftp://x"),
        shell::ServerConfig::Check("http://u:p@x"), shell::ServerConfig::Check("http://[::1"),
        shell::ServerConfig::Check("http://"), shell::ServerConfig::Check("http://x:99999")}},
      {"the access settings", access},
      {"the game variants and practice", variants},
  };
  for (const Row& r : rows) ExpectHeard(r.what, r.texts);
}

TEST_F(SpokenTexts, EveryTemplateOfTheContentFilledWithItsRangeIsHeard) {
  const ContentTexts content;
  // Without these two checks, empty lists would let the loops below pass with little or nothing
  // tested.
  ASSERT_FALSE(content.templates.empty());
  ASSERT_FALSE(content.names.empty());
  std::vector<std::string> fills;
  for (int n = 0; n <= 20; ++n) fills.push_back(std::to_string(n));
  // Two names A and B give A, A+B, A/B, A,B and B. The last name has no right neighbour, and
  // writing the test as i + 1 < size avoids the wrap-around that size() - 1 would have on an empty
  // list.
  for (size_t i = 0; i < content.names.size(); ++i) {
    fills.push_back(content.names[i]);
    // Lists as the games join them: answers with "+" or "/", a tray with ",".
    if (i + 1 < content.names.size())
      for (const char* sep : {"+", "/", ","}) fills.push_back(content.names[i] + sep + content.names[i + 1]);
  }
  for (const std::string& t : content.templates) {
    std::vector<std::string> filled;
    for (const std::string& f : fills) {
      std::string s = t;
      // All holes of a template get the same fill: 有{0}個* with 3 becomes 有3個3. Mixed fills within
      // one template are not tried.
      for (const char* hole : {"{0}", "*", "?", "#"}) s = shell::ReplaceAll(s, hole, f);
      filled.push_back(s);
    }
    ExpectHeard(t, filled);
  }
}

TEST_F(SpokenTexts, TypedNamesAreLeftOutQuietly) {
  auto* login = ds::World::Get().Create("Login")->AddComponent<LoginController>();
  // ClipsFor takes no login argument, so the test sets the static pointer itself to make this
  // controller the current one.
  LoginController::instate = login;
  std::vector<std::string> missing;
  AccessVoice::ClipsFor("用戶: 陳小明", &missing);
  // The control case: an unknown name must be reported first, or the empty lists below would prove
  // nothing.
  EXPECT_FALSE(missing.empty()) << "a name nobody typed is missing";
  login->name = "陳小明";
  EXPECT_FALSE(AccessVoice::ClipsFor("用戶: 陳小明", &missing).empty());
  // The list still held the name from the call before, so this passes only if ClipsFor clears it.
  // The clips must not be empty either: the caption in front of the name is still said.
  EXPECT_TRUE(missing.empty()) << "the logged-in child's name";
  // Typed into the login form, not logged in yet.
  ds::Object* canvas = ds::World::Get().Create("Canvas");
  canvas->AddComponent<ds::Canvas>();
  ds::Object* field = ds::World::Get().Create("UserName", canvas);
  field->AddComponent<ds::Image>();
  // A different name from the logged-in one, so login->name cannot be what keeps it out of the
  // missing list.
  field->AddComponent<ds::InputField>()->SetText("黃小玲");
  ds::World::Get().Step(1.0 / 60);
  // Only the missing list is checked here: the whole text is the typed name, with no caption
  // around it to say.
  AccessVoice::ClipsFor("黃小玲", &missing);
  EXPECT_TRUE(missing.empty()) << "what a field holds";
}

}  // namespace
