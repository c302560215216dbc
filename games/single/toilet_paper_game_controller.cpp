/*
 * Turns the position of a scrollbar into a count from 0 to 8 and judges it against one right
 * answer. UIController shows the live count, the tips and the screen that belongs to state.
 * FinishGame is used twice: the first call judges the count and shows the result, the next moves
 * on to the end screen.
 */
#include "games/single/toilet_paper_game_controller.h"

#include <charconv>

#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "shell/scene_helper.h"

namespace {
using T = ToiletPaperGameController;
const auto reg = ds::Register<T>("ToiletPaperGameController")
                     .Field("IntroScreen", &T::IntroScreen)
                     .Field("MainScreen", &T::MainScreen)
                     .Field("ResultScreen", &T::ResultScreen)
                     .Field("EndScreen", &T::EndScreen)
                     .Field("scrollbar", &T::scrollbar)
                     .Field("TotalText", &T::TotalText)
                     .Field("TotalText2", &T::TotalText2)
                     .Field("ResultText", &T::ResultText)
                     .Field("resultMsg", &T::resultMsg)
                     .Field("StarObj", &T::StarObj)
                     .Field("NonStarObj", &T::NonStarObj)
                     .Field("StarParent", &T::StarParent)
                     .Field("Tips", &T::Tips)
                     .Method("StartGame", &T::StartGame)
                     .Method("FinishGame", &T::FinishGame)
                     .Method("Back2Menu", &T::Back2Menu)
                     .Validate([](const T& c, ds::Validation& v) {
                       if (!c.scrollbar) v.Error("scrollbar", "no roll to pull");
                       if (!c.StarObj) v.Error("StarObj", "no mark for a right answer");
                       if (!c.NonStarObj) v.Error("NonStarObj", "no mark for a wrong answer");
                       if (!c.StarParent) v.Error("StarParent", "no place for the marks");
                     });

// Leaves an object alone when it is already in the wanted state.
void Show(const ds::Ref<ds::Object>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// "N格" written into the label's own text, so an idle frame allocates nothing.
void ShowCount(const ds::Ref<ds::Text>& label, int n) {
  if (!label) return;
  // Holds the count with room to spare, since Squares limits it to one digit.
  char digits[4];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  label->text.assign(digits, end).append("格");
}
}  // namespace

int ToiletPaperGameController::Squares(float value) {
  // A square counts only once fully pulled: 0.5 gives 4, 0.99 gives 7.92 and so 7, and only 1
  // gives 8. The clamp below covers values outside 0 to 1.
  const int n = static_cast<int>(value * 8);  // truncates toward zero
  return n < 0 ? 0 : n > 8 ? 8 : n;
}

// Both the labels and the verdict read the count here, so the child is judged on the number shown.
// Without a scrollbar it is 0.
int ToiletPaperGameController::Taken() const { return Squares(scrollbar ? scrollbar->value : 0); }

void ToiletPaperGameController::Start() {
  if (ds::Object* holder = ds::Find("SceneHelper")) sceneHelper = holder->GetComponent<SceneHelper>();
  if (sceneHelper) isEasy = sceneHelper->isEasy;
}

void ToiletPaperGameController::UIController() {
  // The tips depend on difficulty alone, not on the state.
  Show(Tips, isEasy);
  const int n = Taken();
  ShowCount(TotalText, n);
  ShowCount(TotalText2, n);
  Show(IntroScreen, state == State::Intro);
  Show(MainScreen, state == State::Playing);
  Show(ResultScreen, state == State::Result);
  Show(EndScreen, state == State::End);
}

void ToiletPaperGameController::StartGame() { state = State::Playing; }

void ToiletPaperGameController::FinishGame() {
  // Tested first, so a second press leaves the result without judging again or adding another
  // mark.
  if (state == State::Result) {
    state = State::End;
    return;
  }
  state = State::Result;
  Result();
}

void ToiletPaperGameController::Result() {
  // Only the exact count is right; one square more or less earns the other mark and the try-again
  // text.
  const bool right = Taken() == kRight;
  const auto& mark = right ? StarObj : NonStarObj;
  if (mark && mark->Root()) ds::Instantiate(mark->Root(), StarParent.Get());
  if (ResultText) ResultText->text = std::string(right ? kGood : kTryAgain) + resultMsg;
}

void ToiletPaperGameController::Back2Menu() { SceneHelper::Back2Menu(); }
