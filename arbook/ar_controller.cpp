/*
 * Runs the picture book's screen: which chapter is showing, which step it is at, and the title,
 * sound and buttons that go with that step. ReLoad starts a chapter afresh, JoinChapter attaches
 * one at the current step, and ChapterLost lets it go. The step buttons change `nowAnimationNo`
 * and play its clip, but leave the panel alone: Update redraws it from the current state, so a
 * change to the state shows at the next update.
 */
#include "arbook/ar_controller.h"

#include <algorithm>

#include "arbook/chapter_controller.h"
#include "arbook/title_text.h"
#include "platform/anim/animator.h"
#include "platform/ar/book_tracking.h"
#include "platform/ar/box_collider.h"
#include "platform/audio/audio_source.h"
#include "platform/core/open_url.h"
#include "platform/store/resources.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"
#include "shell/server_config.h"

namespace {
void Check(const ARController& c, ds::Validation& v);
using T = ARController;
// Check is declared above because this initialiser names it before its body appears.
const auto reg = ds::Register<T>("ARController")
                     .Field("backBtn", &T::backBtn)
                     .Field("transParentBtn", &T::transParentBtn)
                     .Field("disapperBtn", &T::disapperBtn)
                     .Field("soundBtn", &T::soundBtn)
                     .Field("titleTxt", &T::titleTxt)
                     .Field("acc", &T::acc)
                     .Field("ARUI", &T::ARUI)
                     .Field("Targetimg", &T::Targetimg)
                     .Field("itemcoliders", &T::itemcoliders)
                     .Method("NextAction", &T::NextAction)
                     .Method("BackAction", &T::BackAction)
                     .Method("RePlay", &T::RePlay)
                     .Method("PlaySound", &T::PlaySound)
                     .Method("TransparentMesh", &T::TransparentMesh)
                     .Method("DisapperOther", &T::DisapperOther)
                     .Method("DownloadBook", &T::DownloadBook)
                     .Method("BackMain", &T::BackMain)
                     .Validate(Check);

// The titles must be saved with carriage returns at the line ends: the book
// cuts its chapters there.
void Check(const ARController&, ds::Validation& v) {
  const std::string text = ds::Resources::LoadText(arbook::kTitleText);
  if (text.empty()) {
    v.Error("", std::string("no chapter titles in texts/") + arbook::kTitleText + ".txt");
    return;
  }
  // Only the first bad line is reported.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      v.Error("", std::string("texts/") + arbook::kTitleText + ".txt: a line ends without a carriage return (line " +
                      std::to_string(std::count(text.begin(), text.begin() + static_cast<long>(i), '\n') + 1) + ")");
      return;
    }
}

// Acts only when the state differs, so UpdatePanel can call it on every update without setting the
// same state again. A missing object is skipped.
void Show(const ds::Ref<ds::Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

// The latest controller to wake becomes `instate`, which OnDestroy compares against.
void ARController::Awake() {
  instate = this;
  bool savedWrong = false;
  chapterTitleString = arbook::ChapterLines(ds::Resources::LoadText(arbook::kTitleText), &savedWrong);
  if (savedWrong)
    ds::Debug::Log(std::string(arbook::kTitleText) + ": line feeds without carriage returns; no chapter titles");
  // The list can be empty, and `front()` on an empty vector is undefined.
  ds::Debug::Log(chapterTitleString.empty() ? std::string() : chapterTitleString.front());
}

// Remembers how the hint looks before ShowCameraTrouble changes it: the first label found becomes
// the hint line, with its text and position saved.
void ARController::Start() {
  ds::BookTracking::Get().SetCameraBackground(true);
  ds::BookTracking::Get().BookOpened();
  if (!Targetimg) return;
  for (ds::Text* t : Targetimg->GetComponentsInChildren<ds::Text>(true)) {
    if (!hintLabel_) {
      hintLabel_ = t;
      hintText_ = t->text;
      hintAt_ = t->gameObject()->rectTransform()->anchoredPosition;
    } else if (t->gameObject() != hintLabel_->gameObject() && t->gameObject()->activeSelf()) {
      hintRest_.emplace_back(t->gameObject());
    }
  }
}

// Swaps the hint for the camera message and back. The other lines of the hint are hidden
// meanwhile, and the saved text and position are put back when `on` is false.
void ARController::ShowCameraTrouble(bool on) {
  troubleShown_ = on;
  if (on)
    ds::Debug::Log("book: the camera cannot be used (" + ds::BookTracking::Get().cameraTrouble() +
                   "); the child is asked to get the teacher");
  if (hintLabel_) {
    hintLabel_->text = on ? kCameraTrouble : hintText_;
    // Alone in the hint's box, the one line sits in its middle.
    if (hintLabel_->gameObject() != Targetimg.Get() && !hintRest_.empty())
      hintLabel_->gameObject()->rectTransform()->anchoredPosition = on ? ds::Vector2{hintAt_.x, 0} : hintAt_;
  }
  for (const auto& o : hintRest_) Show(o, !on);
}

void ARController::OnDestroy() {
  // If another controller has already taken over `instate`, the background is its concern and must
  // stay on.
  if (instate.Get() == this) ds::BookTracking::Get().SetCameraBackground(false);
}

void ARController::Update() {
  if (ds::Input::GetKeyUp("a") || ds::Input::GetKeyUp("Escape")) BackMain();
  UpdatePanel();
}

// Gives null both for a step outside the list and for an empty slot in it. The pointer goes into
// `chapterAudio`, so it must not be kept across a ReLoad, which replaces that list.
const std::shared_ptr<ds::AudioClip>* ARController::StepClip() const {
  if (nowAnimationNo < 0 || nowAnimationNo >= static_cast<int>(chapterAudio.size())) return nullptr;
  const auto& clip = chapterAudio[static_cast<size_t>(nowAnimationNo)];
  return clip ? &clip : nullptr;
}

// Derives the whole panel from the current state, so the methods that change chapter or step need
// not touch the buttons.
void ARController::UpdatePanel() {
  ChapterController* chapter = nowChapterController.Get();
  if (chapter && titleTxt && nowAnimationNo >= 0 && nowAnimationNo < static_cast<int>(nowchapterTitleString.size())) {
    const std::string& title = nowchapterTitleString[static_cast<size_t>(nowAnimationNo)];
    if (titleTxt->text != title) titleTxt->text = title;
  }
  // The two sides are equal exactly when the display is out of date: trouble reported but not
  // shown (false, false), or shown but over (true, true). So the switch, with its log line,
  // happens once per change.
  if (ds::BookTracking::Get().cameraTrouble().empty() == troubleShown_) ShowCameraTrouble(!troubleShown_);
  Show(backBtn, nowAnimationNo > 0);
  Show(ARUI, chapter != nullptr);
  Show(Targetimg, chapter == nullptr);
  // One enabled collider is enough to hide the hint, even while no chapter is set.
  for (const auto& c : itemcoliders)
    if (c && c->enabled()) {
      Show(Targetimg, false);
      break;
    }
  if (!chapter) return;
  Show(transParentBtn, static_cast<bool>(chapter->MesTransParents));
  Show(disapperBtn, static_cast<bool>(chapter->disObj));
  // A chapter without any clips leaves the sound button as it is.
  if (!chapterAudio.empty()) Show(soundBtn, StepClip() != nullptr);
}

// `chapterNo` counts from 0, while the log line counts from 1.
void ARController::LoadTitles(int chapterNo) {
  if (chapterNo < 0 || chapterNo >= static_cast<int>(chapterTitleString.size())) {
    ds::Debug::Log("ARController: chapter " + std::to_string(chapterNo + 1) + " has no line in " +
                   arbook::kTitleText);
    // One empty title keeps the list usable: ReLoad gets a last step of 0, and JoinChapter can
    // take `front()`.
    nowchapterTitleString.assign(1, std::string());
    return;
  }
  nowchapterTitleString = arbook::StepTitles(chapterTitleString[static_cast<size_t>(chapterNo)]);
}

// Starts chapter `c` at step 0. The old sound is stopped before the clips are replaced, and
// PlaySound comes last because it needs the new chapter, step and clips in place.
void ARController::ReLoad(ChapterController* c) {
  if (!c) return;
  if (acc && acc->IsPlaying()) acc->Stop();
  nowChapterController = c;
  nowAnimationNo = 0;
  // Chapter numbers count from 1 and the title lines from 0, so chapter 3 uses index 2.
  nowChapterNo = c->chapaterNo - 1;
  chapterAudio = c->chapterAudio;
  anims = c->anims;
  LoadTitles(nowChapterNo);
  // The titles decide how many steps there are: five titles make 4 the last step.
  MaxAnimationNo_ = static_cast<int>(nowchapterTitleString.size()) - 1;
  PlaySound();
}

void ARController::NextAction() {
  if (!anims) return;
  anims->SetTrigger("Next");
  // After the last step the count wraps to the first: with a last step of 4 it goes 3, 4, 0. The
  // trigger is set in either case.
  nowAnimationNo = nowAnimationNo < MaxAnimationNo_ ? nowAnimationNo + 1 : 0;
  PlaySound();
}

void ARController::BackAction() {
  if (!anims) return;
  // Step 1 shows the back button but stays: the chapter's animation has no
  // way back from its first move.
  if (nowAnimationNo >= 2) {
    anims->SetTrigger("Back");
    --nowAnimationNo;
  }
  PlaySound();
}

// Restarts the clip now playing on layer 0 by passing its name to Play; the step number and the
// sound stay as they are.
void ARController::RePlay() {
  if (!anims) return;
  const auto clips = anims->GetCurrentClips(0);
  if (clips.empty() || !clips.front().clip) return;
  anims->Play(clips.front().clip->name, -1, 0);
}

void ARController::PlaySound() {
  if (!nowChapterController || !acc) return;
  const std::shared_ptr<ds::AudioClip>* clip = StepClip();
  if (!clip) return;
  if (acc->IsPlaying()) {
    // The step's own clip is left to play on, so pressing the button again does not restart it; a
    // different clip is cut off first.
    if (acc->clip == *clip) return;
    acc->Stop();
  }
  acc->clip = *clip;
  acc->Play();
}

void ARController::TransparentMesh() {
  if (nowChapterController) nowChapterController->TransparentMesh();
}

void ARController::DisapperOther() {
  if (nowChapterController) nowChapterController->DisapperOther();
}

void ARController::DownloadBook() {
  ds::OpenUrl(shell::ServerConfig::Url("/Quillory.pdf"));
}

void ARController::BackMain() { ds::SceneManager::LoadScene("Main"); }

// Unlike ReLoad, this keeps the step and chapter number, leaves the clips alone and plays nothing.
// The animator is taken from the chapter's own object, not from its `anims` field.
void ARController::JoinChapter(ChapterController* c) {
  if (!c) return;
  nowChapterController = c;
  anims = c->gameObject()->GetComponent<ds::Animator>();
  LoadTitles(nowChapterNo);
  std::string& first = nowchapterTitleString.front();
  // Removes the two characters backslash and n, not a real line feed, so `One\nTwo` written that
  // way becomes `OneTwo`. Only the first title is treated.
  for (size_t at; (at = first.find("\\n")) != std::string::npos;) first.erase(at, 2);
  ds::Debug::Log(std::to_string(anims ? anims->GetCurrentClips(0).size() : 0));
}

// Step, titles and clips are kept, so JoinChapter can carry on from them. Until then PlaySound
// returns early, as it needs a chapter.
void ARController::ChapterLost() {
  nowChapterController = nullptr;
  if (acc && acc->IsPlaying()) acc->Stop();
}
