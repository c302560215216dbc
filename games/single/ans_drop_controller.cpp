#include "games/single/ans_drop_controller.h"

#include "games/single/all_sorting_game_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace {
using T = AnsDropController;
const auto reg = ds::Register<T>("AnsDropController")
                     .Field("text", &T::text)
                     .Field("text2", &T::text2)
                     .Field("textmsg", &T::textmsg)
                     .Field("id", &T::id)
                     .Field("no", &T::no)
                     .Field("msg", &T::msg)
                     .Field("Mainimg", &T::Mainimg)
                     .Field("img", &T::img)
                     .Field("sprite", &T::sprite)
                     .Field("CountingObj", &T::CountingObj)
                     .Field("LockObj", &T::LockObj)
                     .Field("isTouch", &T::isTouch)
                     .Field("isAns", &T::isAns)
                     .Field("islock", &T::islock)
                     .Method("NowTouch", &T::NowTouch)
                     .Method("DropFunction", &T::DropFunction)
                     .Method("CancelFuction", &T::CancelFuction);

constexpr double kCheckDelay = 0.1;
}  // namespace

void AnsDropController::Update() {
  UIController();
  Moving();
}

void AnsDropController::UIController() {
  const bool shown = sprite != nullptr;
  const std::string number = std::to_string(id);
  if (text) text->text = number;
  if (text2) {
    text2->text = number;
    // The big number marks an empty slot; under a card it only muddies it.
    if (text2->enabled() == shown) text2->SetEnabled(!shown);
  }
  // Assigning into the label's own storage: no allocation once it has grown.
  if (textmsg) {
    if (shown) textmsg->text = msg;
    else textmsg->text.clear();
  }
  if (CountingObj) CountingObj->SetActive(shown);
  if (LockObj) LockObj->SetActive(shown && islock);
  if (img) {
    img->SetEnabled(shown);
    if (shown) img->sprite = sprite;
  }
}

void AnsDropController::Moving() {
  if (isTouch) {
    if (Mainimg) Mainimg->raycastTarget = false;  // the drop must reach the slot below
    const ds::Vector3 at = transform().position();
    const ds::Vector2 pointer = ds::Input::PointerPosition();
    transform().SetPosition({pointer.x, pointer.y, at.z});
    if (auto* game = AllSortingGameController::instate.Get()) game->isDrag = true;
  } else if (Mainimg && !Mainimg->raycastTarget) {
    Mainimg->raycastTarget = true;
  }
}

// isDrag means "a card is held now": set while held, cleared at every
// release (a tap included) and at the end of a drag. The slot's drop comes
// before the release, so it still sees the flag.
void AnsDropController::NowTouch(bool t) {
  isTouch = t;
  if (isAns) return;
  if (auto* game = AllSortingGameController::instate.Get()) {
    game->nowNo = no;
    if (!t) game->isDrag = false;
  }
}

void AnsDropController::DropFunction() {
  AllSortingGameController* game = AllSortingGameController::instate.Get();
  if (!isAns) {
    StartTask(CheckAnsObj());
    if (game) game->isDrag = false;
    return;
  }
  if (!game || !game->isDrag) return;
  // The lock is not consulted: a drop replaces even a locked slot's card.
  if (sprite) game->ReturnChooseObj(no);
  no = game->nowNo;
  sprite = game->StepSprite(no);
  msg = game->StepText(no);
  game->isDrag = false;
}

void AnsDropController::CancelFuction() {
  if (islock || !sprite) return;
  sprite = nullptr;  // `no` stays: it names the card to bring back
  if (auto* game = AllSortingGameController::instate.Get()) game->ReturnChooseObj(no);
}

ds::Task AnsDropController::CheckAnsObj() {
  ++checks_;
  co_await ds::Seconds(kCheckDelay);
  --checks_;
  const AllSortingGameController* game = AllSortingGameController::instate.Get();
  const bool placed = game && game->CheckAnsObj(no);
  // Switching the card off ends this task at its next wait; there is none.
  gameObject()->SetActive(false);
  if (!placed) gameObject()->SetActive(true);
}
