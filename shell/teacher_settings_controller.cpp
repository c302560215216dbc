/*
 * Fills the settings screen once in Start, then refreshes only the record counts in Update, while
 * the buttons drive the rest. Saving and testing both check the typed address first; a test runs
 * as a task that writes its verdict when the reply arrives, and test_ blocks a second one until
 * then. Variant and practice rows are made at run time from the choiceBtn template, and choosing a
 * variant rebuilds its list. A label or panel reference may be unset: its output is then skipped.
 */
#include "shell/teacher_settings_controller.h"

#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/data_controller.h"
#include "shell/game_variants.h"
#include "shell/log_text.h"
#include "shell/login_controller.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"

namespace {
using TS = TeacherSettingsController;
const auto reg = ds::Register<TS>("TeacherSettingsController")
                     .Field("addressField", &TS::addressField)
                     .Field("addressMessage", &TS::addressMessage)
                     .Field("inEffectTxt", &TS::inEffectTxt)
                     .Field("outboxTxt", &TS::outboxTxt)
                     .Field("outboxMessage", &TS::outboxMessage)
                     .Field("refusedTxt", &TS::refusedTxt)
                     .Field("variantsParent", &TS::variantsParent)
                     .Field("variantsNote", &TS::variantsNote)
                     .Field("practiceParent", &TS::practiceParent)
                     .Field("practiceNote", &TS::practiceNote)
                     .Field("choiceBtn", &TS::choiceBtn)
                     .Method("SaveAddress", &TS::SaveAddress)
                     .Method("ClearAddress", &TS::ClearAddress)
                     .Method("TestConnection", &TS::TestConnection)
                     .Method("SendAgain", &TS::SendAgain)
                     .Method("Back", &TS::Back);

constexpr float kRowStep = 88;
constexpr size_t kRefusedShown = 3;
const ds::Color kChosen{0.18f, 0.42f, 0.31f, 1};
const ds::Color kOther{0.373f, 0.42f, 0.4f, 1};  // #5f6b66: white on it reads at 5.6:1

const ds::Color kGood{0.18f, 0.42f, 0.31f, 1};
const ds::Color kBad{0.75f, 0.22f, 0.17f, 1};

void Say(const ds::Ref<ds::Text>& t, const std::string& text) {
  if (t) t->text = text;
}
// A message that reports an outcome: green when it went well, else red.
void Report(const ds::Ref<ds::Text>& t, const std::string& text, bool good) {
  Say(t, text);
  if (t) t->color = good ? kGood : kBad;
}

// The child pointers are copied first, so the destroying loop does not walk the parent's own list
// while it changes.
void Clear(ds::Object* parent) {
  if (!parent) return;
  std::vector<ds::Object*> children;
  for (const auto& c : parent->children()) children.push_back(c.get());
  for (ds::Object* c : children) ds::Destroy(c);
}

}  // namespace

// The command line and the environment come before the stored address, so for those two sources
// the text adds that the setting made here has no effect for now.
std::string TeacherSettingsController::InEffectText() {
  const std::string url = shell::ServerConfig::BaseUrl();
  switch (shell::ServerConfig::InEffect()) {
    case shell::ServerConfig::Source::CommandLine:
      return "而家用緊：" + url + "（啟動參數 --server 指定，呢度嘅設定暫時唔生效）";
    case shell::ServerConfig::Source::Environment:
      return "而家用緊：" + url + "（環境變數 DAILYSTEPS_SERVER 指定，呢度嘅設定暫時唔生效）";
    case shell::ServerConfig::Source::Settings: return "而家用緊：" + url + "（老師設定）";
    case shell::ServerConfig::Source::Default: break;
  }
  return "而家用緊：" + url + "（預設地址）";
}

void TeacherSettingsController::Start() {
  // Empty until the teacher stores one; the line below it says what is used.
  if (addressField) addressField->SetText(shell::ServerConfig::Stored());
  ShowInEffect();
  BuildVariants();
  BuildPractice();
}

// Texts change only when the counts do: an idle frame allocates nothing.
void TeacherSettingsController::Update() {
  const DataController* up = DataController::instate.Get();
  const size_t waiting = up ? up->Outbox().Size() : 0;
  const size_t refused = up ? up->Refused().Size() : 0;
  // Both shown counts start at the largest size_t, which no real count equals, so the first Update
  // writes the texts even when nothing waits.
  if (waiting == shownWaiting_ && refused == shownRefused_) return;
  shownWaiting_ = waiting;
  shownRefused_ = refused;
  Say(outboxTxt, "未傳送嘅紀錄：" + std::to_string(waiting) + " 個　　被伺服器拒絕嘅紀錄：" +
                     std::to_string(refused) + " 個");
  Say(refusedTxt, up ? RefusedText(up->Refused()) : "");
}

std::string TeacherSettingsController::RefusedText(const shell::RecordOutbox& refused) {
  if (refused.Empty()) return "";
  std::string out = "被拒絕：";
  size_t n = 0;
  for (const auto& e : refused.Entries()) {
    // Tested before an entry is added: three refused records are listed in full, while a fourth
    // brings only the dots.
    if (n == kRefusedShown) {
      out += "……";
      break;
    }
    // The separator goes before every entry but the first, and n counts the entries on the way.
    if (n++) out += "、";
    out += e.fields[0] + "（學生 " + e.fields[1] + "，" + shell::LogText(e.lastError, 60) + "）";
  }
  return out;
}

void TeacherSettingsController::ShowInEffect() { Say(inEffectTxt, InEffectText()); }

void TeacherSettingsController::SaveAddress() {
  const std::string typed = addressField ? addressField->text : "";
  // A message from Check ends the save here, so an address already stored stays as it was.
  const std::string why = shell::ServerConfig::Check(typed);
  if (!why.empty()) {
    Report(addressMessage, why, false);
    return;
  }
  shell::ServerConfig::Store(typed);
  ds::Debug::Log("Teacher settings: server address stored");
  shell::ServerConfig::WarnIfUnsafe();
  // Asked after storing: if the source is still the command line or the environment, the new
  // address is kept but not used yet, and the message says so.
  const bool overridden = shell::ServerConfig::InEffect() != shell::ServerConfig::Source::Settings;
  std::string said = overridden ? "已儲存，但而家用緊另一個指定咗嘅地址（見下面）" : "已儲存，下次登入同傳送紀錄會用呢個地址";
  // This looks at the address just typed, whereas WarnIfUnsafe logs about the one in use; the two
  // differ when the stored address is overridden.
  if (shell::ServerConfig::IsPlainHttpOffLoopback(typed)) said += "。注意：http:// 會明文傳送密碼，建議用 https://";
  Report(addressMessage, said, true);
  ShowInEffect();
}

// Empties the field only; storing an empty address is refused with a message.
void TeacherSettingsController::ClearAddress() {
  if (addressField) addressField->SetText("");
  Say(addressMessage, "");
}

// Only the exact texts "A" and "C" from a successful request count as a school server, so some
// other site that answers with a web page is not taken for one.
std::string TeacherSettingsController::JudgeTest(const ds::HttpRequest& req) {
  if (req.Succeeded() && (req.Text() == "A" || req.Text() == "C")) return "連線成功：學校伺服器有回應";
  // A status other than 0 means that something answered. A successful request with another text is
  // reported as a wrong reply; otherwise the request's own error is shown.
  if (req.Status() != 0)
    return "有回應，但唔似學校伺服器（" + (req.Succeeded() ? std::string("回覆唔啱") : req.Error()) + "）";
  return "連唔到伺服器（" + shell::LogText(req.Error(), 120) + "）";
}

// The address in the field, checked first, so it can be tried before it is stored.
void TeacherSettingsController::TestConnection() {
  if (test_) return;  // one test at a time
  // A copy that can be trimmed: trailing slashes are cut below because RunTest joins the login
  // path straight on to it.
  std::string typed = addressField ? addressField->text : "";
  const std::string why = shell::ServerConfig::Check(typed);
  if (!why.empty()) {
    Report(addressMessage, why, false);
    return;
  }
  while (!typed.empty() && typed.back() == '/') typed.pop_back();
  Report(addressMessage, "測試緊連線……", true);
  StartTask(RunTest(typed));
}

// An empty login: a school server answers "A" (no such user).
ds::Task TeacherSettingsController::RunTest(std::string base) {
  auto req = ds::Http::PostForm(base + LoginController::kLoginPath, {{"username", ""}, {"pw", ""}});
  // Marks the test as running for as long as the reply is awaited; TestConnection returns early
  // while this is set.
  test_ = req;
  co_await *req;
  // Cleared whatever the outcome, so the next test can start. The local req still holds the
  // request for the reads below.
  test_.reset();
  const std::string verdict = JudgeTest(*req);
  // The same condition as JudgeTest's first case; keep the two alike, or the colour will
  // contradict the words.
  const bool good = req->Succeeded() && (req->Text() == "A" || req->Text() == "C");
  ds::Debug::Log("Teacher settings: connection test: " + (req->Error().empty() ? "answered" : req->Error()));
  Report(addressMessage, verdict, good);
}

void TeacherSettingsController::SendAgain() {
  DataController* up = DataController::instate.Get();
  if (!up) {
    Say(outboxMessage, "傳送紀錄嘅功能未開始");
    return;
  }
  // Counted before the call, so the message gives the number that was there when the button was
  // pressed.
  const size_t n = up->Outbox().Size() + up->Refused().Size();
  up->SendAgain();
  Say(outboxMessage, n == 0 ? "冇紀錄要傳送" : "再傳送緊 " + std::to_string(n) + " 個紀錄");
}

void TeacherSettingsController::Back() { SceneHelper::Back2Menu(); }

// Copies the template button under parent and sets its place, caption and colour. Returns null
// when the template or the parent is missing, and the callers then attach no listener.
ds::Object* TeacherSettingsController::AddChoice(ds::Object* parent, int row, const std::string& caption,
                                                 bool chosen) {
  if (!choiceBtn || !choiceBtn->Root() || !parent) return nullptr;
  ds::Object* o = ds::Instantiate(choiceBtn->Root(), parent);
  if (!o) return nullptr;
  // Rows run downwards from the parent's anchor: row 0 is at 0, row 2 at -176.
  if (ds::RectTransform* rt = o->rectTransform()) rt->anchoredPosition = {0, -kRowStep * static_cast<float>(row)};
  if (ds::Text* t = o->GetComponentInChildren<ds::Text>(true)) t->text = caption;
  if (ds::Image* img = o->GetComponent<ds::Image>()) img->color = chosen ? kChosen : kOther;
  return o;
}

// Also runs after each choice, so it clears the old rows before it makes new ones. The row number
// runs on across the routines: with two and then three variants they fill rows 0 to 4 of one
// column.
void TeacherSettingsController::BuildVariants() {
  Clear(variantsParent.Get());
  // The listeners hold this reference rather than a bare this, and do nothing once it is empty.
  const ds::Ref<TeacherSettingsController> self(this);
  int row = 0;
  for (const auto& choice : shell::GameVariants::Choices()) {
    const auto offered = shell::GameVariants::Available(choice.chapter);
    if (offered.size() < 2) continue;  // nothing to choose between yet
    const std::string current = shell::GameVariants::SceneFor(choice.chapter, offered.front().scene);
    for (const auto& v : offered) {
      const bool chosen = current == v.scene;
      // The row is counted even if no button could be made, so the note below depends on what is
      // offered, not on the template.
      ds::Object* o = AddChoice(variantsParent.Get(), row++,
                                std::string(choice.routine) + "：" + v.label + (chosen ? "（用緊）" : ""), chosen);
      ds::Button* b = o ? o->GetComponent<ds::Button>() : nullptr;
      if (!b) continue;
      const int chapter = choice.chapter;
      const std::string scene = v.scene;
      b->onClick.AddListener([self, chapter, scene] {
        if (!self) return;
        shell::GameVariants::Choose(chapter, scene);
        // Building the list again moves the mark and the colour to the new choice.
        self->BuildVariants();
      });
    }
  }
  Say(variantsNote, row == 0 ? "其他遊戲版本仲未有，暫時唔使揀" : "");
}

void TeacherSettingsController::BuildPractice() {
  Clear(practiceParent.Get());
  int row = 0;
  for (const auto& p : shell::GameVariants::AvailablePractice()) {
    // Practice scenes have no current choice; true just gives all of them the same green.
    ds::Object* o = AddChoice(practiceParent.Get(), row++, p.label, true);
    ds::Button* b = o ? o->GetComponent<ds::Button>() : nullptr;
    if (!b) continue;
    const std::string scene = p.scene;
    b->onClick.AddListener([scene] {
      ds::Debug::Log("Going to scene " + scene);
      ds::SceneManager::LoadScene(scene);
    });
  }
  Say(practiceNote, row == 0 ? "額外練習仲未有" : "");
}
