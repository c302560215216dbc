/*
 * Runs a settings screen where a teacher edits, tests and stores a server address, sees the counts
 * of waiting and refused records, and picks game variants or practice scenes. Start fills the
 * field and builds both button lists, while Update refreshes the counts and withdraws a pending
 * confirmation once the field changes. SaveAddress and TestConnection both end in RunTest, a
 * coroutine that sends one probe and, for a save, either calls Store or asks for ConfirmSave.
 * Three members tie these together: test_ blocks a second test while one runs, passed_ lets a
 * proven address skip its test, and unconfirmed_ is what ConfirmSave may store.
 */
#include "shell/teacher_settings_controller.h"

#include <cctype>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/data_controller.h"
#include "shell/game_variants.h"
#include "shell/school_probe.h"
#include "shell/scene_helper.h"
#include "shell/server_config.h"

namespace {
using TS = TeacherSettingsController;
// Nothing in this code attaches a listener for SaveAddress, ConfirmSave or the other handlers, so
// they are reached through the names registered here. Changing a string breaks whatever looks the
// member up by it.
const auto reg = ds::Register<TS>("TeacherSettingsController")
                     .Field("addressField", &TS::addressField)
                     .Field("addressMessage", &TS::addressMessage)
                     .Field("confirmSaveBtn", &TS::confirmSaveBtn)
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
                     .Method("ConfirmSave", &TS::ConfirmSave)
                     .Method("ClearAddress", &TS::ClearAddress)
                     .Method("TestConnection", &TS::TestConnection)
                     .Method("SendAgain", &TS::SendAgain)
                     .Method("Back", &TS::Back);

// AddChoice multiplies this by the row number, so rows 0, 1 and 2 sit at y = 0, -88 and -176.
constexpr float kRowStep = 88;
// With five refused records, RefusedText lists the first three and ends in "……".
constexpr size_t kRefusedShown = 3;
const ds::Color kChosen{0.18f, 0.42f, 0.31f, 1};
const ds::Color kOther{0.373f, 0.42f, 0.4f, 1};  // #5f6b66: white on it reads at 5.6:1

const ds::Color kGood{0.18f, 0.42f, 0.31f, 1};
const ds::Color kBad{0.75f, 0.22f, 0.17f, 1};

// Changes the words only, so the text keeps the colour a previous Report gave it. An unset
// reference is skipped.
void Say(const ds::Ref<ds::Text>& t, const std::string& text) {
  if (t) t->text = text;
}
// A message that reports an outcome: green when it went well, else red.
void Report(const ds::Ref<ds::Text>& t, const std::string& text, bool good) {
  Say(t, text);
  if (t) t->color = good ? kGood : kBad;
}

// The same address, whatever "/" the field ends in; allocates nothing.
bool SameAddress(const std::string& typed, const std::string& base) {
  size_t n = typed.size();
  while (n > 0 && typed[n - 1] == '/') --n;
  return n == base.size() && typed.compare(0, n, base) == 0;
}

// A reply that was not a school server's, in words.
std::string ReplyReason(long status) {
  // The ranges are tested from the top and the rest falls through: 302 is a redirect, 503 a server
  // error, while a 200 from some other site or a 418 gets the general last answer.
  if (status >= 300 && status < 400) return "佢叫我哋轉去第二個地址";
  if (status == 401 || status == 403) return "佢唔俾我哋連線";
  if (status == 404) return "搵唔到登入頁";
  if (status >= 500) return "伺服器出錯";
  return "回覆唔啱";
}

// No reply: the transport's message, read for the kind of trouble only.
std::string NoAnswerReason(std::string error) {
  // Lower case lets "SSL" and "ssl" match the same part. The cast to unsigned char is needed
  // because tolower is undefined for negative values, which bytes above 127 can be where char is
  // signed.
  for (char& c : error) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto has = [&](const char* part) { return error.find(part) != std::string::npos; };
  // The order matters because a message can hold several of these words. "Connection timed out"
  // also contains "connect", and "SSL connect error" does too, so the broad "connect" has to come
  // last or it would hide the more exact reasons.
  if (has("resolve")) return "搵唔到呢個主機名稱";
  if (has("ssl") || has("certificate")) return "安全證書有問題";
  if (has("timed out") || has("timeout")) return "等咗好耐都冇回應";
  if (has("connect")) return "伺服器冇開或者連接埠唔啱";
  return "網絡出錯";
}

// The pointers are copied first, so that destroying a child cannot disturb the list being walked.
void Clear(ds::Object* parent) {
  if (!parent) return;
  std::vector<ds::Object*> children;
  for (const auto& c : parent->children()) children.push_back(c.get());
  for (ds::Object* c : children) ds::Destroy(c);
}

}  // namespace

// The first two sources take precedence over the stored setting, so their texts also tell the
// teacher that what is set here has no effect for now. The default source leaves the switch and
// gets the last line.
std::string TeacherSettingsController::InEffectText() {
  const std::string url = shell::ServerConfig::BaseUrl();
  switch (shell::ServerConfig::InEffect()) {
    case shell::ServerConfig::Source::CommandLine:
      return "而家用緊：" + url + "（啟動程式時指定咗，呢度嘅設定暫時唔生效）";
    case shell::ServerConfig::Source::Environment:
      return "而家用緊：" + url + "（系統環境設定指定咗，呢度嘅設定暫時唔生效）";
    case shell::ServerConfig::Source::Settings: return "而家用緊：" + url + "（老師設定）";
    case shell::ServerConfig::Source::Default: break;
  }
  return "而家用緊：" + url + "（預設地址）";
}

void TeacherSettingsController::Start() {
  // Empty until the teacher stores one; the line below it says what is used.
  if (addressField) addressField->SetText(shell::ServerConfig::Stored());
  // The button stays hidden until AskToConfirm has an address for it to store.
  if (confirmSaveBtn) confirmSaveBtn->SetActive(false);
  switch (shell::ServerConfig::InEffect()) {
    case shell::ServerConfig::Source::CommandLine:
      ds::Debug::Log("Teacher settings: the address in effect comes from --server");
      break;
    case shell::ServerConfig::Source::Environment:
      ds::Debug::Log(std::string("Teacher settings: the address in effect comes from ") +
                     shell::ServerConfig::kEnvironmentVariable);
      break;
    default: break;
  }
  ShowInEffect();
  BuildVariants();
  BuildPractice();
}

// Texts change only when the counts do: an idle frame allocates nothing.
void TeacherSettingsController::Update() {
  // Another address typed: the question was about the old one.
  if (!unconfirmed_.empty() && !(addressField && SameAddress(addressField->text, unconfirmed_))) {
    // Both go together: a visible button with an empty unconfirmed_ would do nothing when pressed.
    // A trailing "/" alone does not count as a change, because SameAddress ignores it.
    unconfirmed_.clear();
    if (confirmSaveBtn) confirmSaveBtn->SetActive(false);
  }
  // Without a DataController both counts read as zero and the refused list is blank, so the screen
  // still shows a complete line.
  const DataController* up = DataController::instate.Get();
  const size_t waiting = up ? up->Outbox().Size() : 0;
  const size_t refused = up ? up->Refused().Size() : 0;
  // The remembered counts start at the largest size_t, which no real count equals, so the first
  // frame gets past this test and writes the texts even when both counts are 0.
  if (waiting == shownWaiting_ && refused == shownRefused_) return;
  shownWaiting_ = waiting;
  shownRefused_ = refused;
  Say(outboxTxt, "未傳送嘅紀錄：" + std::to_string(waiting) + " 個　　被伺服器拒絕嘅紀錄：" +
                     std::to_string(refused) + " 個");
  Say(refusedTxt, up ? RefusedText(up->Refused()) : "");
}

// Each entry must have at least two fields, since fields[0] and fields[1] are read without a
// check. Two refused records come out as "被拒絕：" and two descriptions joined by one "、".
std::string TeacherSettingsController::RefusedText(const shell::RecordOutbox& refused) {
  if (refused.Empty()) return "";
  std::string out = "被拒絕：";
  size_t n = 0;
  for (const auto& e : refused.Entries()) {
    if (n == kRefusedShown) {
      out += "……";
      break;
    }
    // The old value of n is tested before it is raised, so the first record gets no separator and
    // n then equals the number written.
    if (n++) out += "、";
    out += e.fields[0] + "（學生 " + e.fields[1] + "，" + RefusedReason(e.lastStatus) + "）";
  }
  return out;
}

std::string TeacherSettingsController::RefusedReason(int status) {
  switch (status) {
    case 400: return "資料唔啱";
    case 401:
    case 403: return "唔俾傳送";
    case 404: return "搵唔到收紀錄嘅網頁";
    case 409: return "同一個紀錄收過唔同內容";
    case 413: return "紀錄太大";
    default: return "伺服器唔收";
  }
}

void TeacherSettingsController::ShowInEffect() { Say(inEffectTxt, InEffectText()); }

// Every address that reaches Check, RunTest or Store from the field passes through here, which is
// why passed_ and unconfirmed_ can be compared with plain ==. A missing field reads as empty.
std::string TeacherSettingsController::Typed() const {
  std::string typed = addressField ? addressField->text : "";
  while (!typed.empty() && typed.back() == '/') typed.pop_back();
  return typed;
}

void TeacherSettingsController::SaveAddress() {
  if (test_) return;  // the test under way decides
  const std::string typed = Typed();
  // Check returns the reason for refusal, or an empty string when the address is acceptable. It
  // has to come before the comparison with passed_, which is empty at first and would equal an
  // empty field.
  const std::string why = shell::ServerConfig::Check(typed);
  if (!why.empty()) {
    Report(addressMessage, why, false);
    return;
  }
  if (typed == passed_) {
    Store(typed, true);
    return;
  }
  Report(addressMessage, kTesting, true);
  StartTask(RunTest(typed, true));
}

// Only the address whose test failed, and only while the field still holds it.
void TeacherSettingsController::ConfirmSave() {
  // Besides the running test, this repeats the field comparison that Update makes, because a press
  // may come after an edit but before the next Update hides the button.
  if (test_ || unconfirmed_.empty() || Typed() != unconfirmed_) return;
  Store(unconfirmed_, false);
}

void TeacherSettingsController::Store(const std::string& base, bool answered) {
  shell::ServerConfig::Store(base);
  ds::Debug::Log(answered ? "Teacher settings: server address stored"
                          : "Teacher settings: server address stored though no school server answered its test");
  shell::ServerConfig::WarnIfUnsafe();
  unconfirmed_.clear();
  if (confirmSaveBtn) confirmSaveBtn->SetActive(false);
  // Asked after the new address is stored, so any source other than Settings means that something
  // else still outranks it.
  const bool overridden = shell::ServerConfig::InEffect() != shell::ServerConfig::Source::Settings;
  // Being overridden is reported ahead of the test's outcome, as the stored address is not the one
  // in use either way. The colour depends on answered alone, so an address stored by ConfirmSave
  // is reported in red.
  std::string said = overridden ? "已儲存，但而家用緊另一個指定咗嘅地址（見下面）"
                     : answered ? "已儲存，下次登入同傳送紀錄會用呢個地址"
                                : kStoredAnyway;
  if (shell::ServerConfig::IsPlainHttpOffLoopback(base)) said += "。注意：http:// 會明文傳送密碼，建議用 https://";
  Report(addressMessage, said, answered);
  ShowInEffect();
}

void TeacherSettingsController::AskToConfirm(const std::string& base) {
  unconfirmed_ = base;
  if (confirmSaveBtn) confirmSaveBtn->SetActive(true);
}

// Empties the field only; storing an empty address is refused with a message.
void TeacherSettingsController::ClearAddress() {
  if (addressField) addressField->SetText("");
  Say(addressMessage, "");
}

std::string TeacherSettingsController::JudgeTest(const ds::HttpRequest& req) {
  switch (shell::SchoolProbe::Judge(req)) {
    case shell::SchoolProbe::Verdict::School: return kSchoolAnswered;
    case shell::SchoolProbe::Verdict::NoAnswer: return "連唔到伺服器（" + NoAnswerReason(req.Error()) + "）";
    // The two named verdicts have their own words; any other verdict means a reply came, and its
    // status supplies the reason. The request must have finished before it is judged.
    default: break;
  }
  return "有回應，但唔似學校伺服器（" + ReplyReason(req.Status()) + "）";
}

// The address in the field, checked first, so it can be tried before it is stored.
void TeacherSettingsController::TestConnection() {
  if (test_) return;  // one test at a time
  const std::string typed = Typed();
  const std::string why = shell::ServerConfig::Check(typed);
  if (!why.empty()) {
    Report(addressMessage, why, false);
    return;
  }
  Report(addressMessage, kTesting, true);
  // With save false a failed test only reports its verdict and never brings up ConfirmSave.
  StartTask(RunTest(typed, false));
}

// The probe the uploader sends before each round: an empty login.
ds::Task TeacherSettingsController::RunTest(std::string base, bool save) {
  auto req = shell::SchoolProbe::Send(base);
  test_ = req;
  co_await *req;
  test_.reset();
  const bool school = shell::SchoolProbe::Judge(*req) == shell::SchoolProbe::Verdict::School;
  ds::Debug::Log("Teacher settings: connection test of " + base + ": " +
                 (school ? "a school server answered" : shell::SchoolProbe::Detail(*req)));
  // Only the latest test counts. If A passes and B then fails, passed_ is empty and saving A runs
  // a new test.
  passed_ = school ? base : "";
  // The field changed while it ran: the verdict is about the address tested.
  const bool stillTyped = Typed() == base;
  if (save && stillTyped && school) {
    Store(base, true);
    co_return;
  }
  if (save && stillTyped) {
    Report(addressMessage, kNotStored + JudgeTest(*req), false);
    AskToConfirm(base);
    co_return;
  }
  Report(addressMessage, JudgeTest(*req), school);
}

void TeacherSettingsController::SendAgain() {
  DataController* up = DataController::instate.Get();
  if (!up) {
    Say(outboxMessage, "傳送紀錄嘅功能未開始");
    return;
  }
  // Counted before the call, since sending again may change both lists. With 2 waiting and 1
  // refused the message says 3.
  const size_t n = up->Outbox().Size() + up->Refused().Size();
  up->SendAgain();
  Say(outboxMessage, n == 0 ? "冇紀錄要傳送" : "再傳送緊 " + std::to_string(n) + " 個紀錄");
}

void TeacherSettingsController::Back() { SceneHelper::Back2Menu(); }

ds::Object* TeacherSettingsController::AddChoice(ds::Object* parent, int row, const std::string& caption,
                                                 bool chosen) {
  // Callers must expect a null result, which comes back when the prefab, its root or the parent is
  // missing. They still advance their row number in that case.
  if (!choiceBtn || !choiceBtn->Root() || !parent) return nullptr;
  ds::Object* o = ds::Instantiate(choiceBtn->Root(), parent);
  if (!o) return nullptr;
  if (ds::RectTransform* rt = o->rectTransform()) rt->anchoredPosition = {0, -kRowStep * static_cast<float>(row)};
  if (ds::Text* t = o->GetComponentInChildren<ds::Text>(true)) t->text = caption;
  if (ds::Image* img = o->GetComponent<ds::Image>()) img->color = chosen ? kChosen : kOther;
  return o;
}

// Rebuilds the whole list each time, so that after a choice the "用緊" mark and the colour move to
// the new row.
void TeacherSettingsController::BuildVariants() {
  Clear(variantsParent.Get());
  const ds::Ref<TeacherSettingsController> self(this);
  int row = 0;
  for (const auto& choice : shell::GameVariants::Choices()) {
    const auto offered = shell::GameVariants::Available(choice.chapter);
    if (offered.size() < 2) continue;  // nothing to choose between yet
    const std::string current = shell::GameVariants::SceneFor(choice.chapter, offered.front().scene);
    for (const auto& v : offered) {
      const bool chosen = current == v.scene;
      // The row number runs on across routines: two variants take rows 0 and 1, and the next
      // routine starts at row 2. A routine skipped for having fewer than two variants leaves no
      // gap.
      ds::Object* o = AddChoice(variantsParent.Get(), row++,
                                std::string(choice.routine) + "：" + v.label + (chosen ? "（用緊）" : ""), chosen);
      ds::Button* b = o ? o->GetComponent<ds::Button>() : nullptr;
      if (!b) continue;
      const int chapter = choice.chapter;
      const std::string scene = v.scene;
      // The chapter and scene are copied because the loop's variables are gone by the time of a
      // click, and self is checked in case the controller is gone too. The rebuild comes last, as
      // it clears the clicked row as well.
      b->onClick.AddListener([self, chapter, scene] {
        if (!self) return;
        shell::GameVariants::Choose(chapter, scene);
        self->BuildVariants();
      });
    }
  }
  Say(variantsNote, row == 0 ? "其他遊戲版本仲未有，暫時唔使揀" : "");
}

// Unlike the variants, these buttons open a scene straight away and store nothing. They all pass
// chosen as true, so they share one colour, and the listener needs only its own copy of the scene
// name.
void TeacherSettingsController::BuildPractice() {
  Clear(practiceParent.Get());
  int row = 0;
  for (const auto& p : shell::GameVariants::AvailablePractice()) {
    ds::Object* o = AddChoice(practiceParent.Get(), row++, p.label, true);
    ds::Button* b = o ? o->GetComponent<ds::Button>() : nullptr;
    if (!b) continue;
    const std::string scene = p.scene;
    b->onClick.AddListener([scene] {
      ds::Debug::Log("Going to scene " + scene);
      ds::SceneManager::LoadScene(scene);
    });
  }
  // An empty string wipes the note whenever at least one row was made.
  Say(practiceNote, row == 0 ? "額外練習仲未有" : "");
}
