#pragma once
// One card of the step-card game: an answer slot, a choice card in the row,
// or a card of the correct order. The scene binds its operations to the
// card's pointer events; it reaches the game through
// AllSortingGameController::instate.
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace ds {
class Image;
class Text;
struct Sprite;
}  // namespace ds

class AnsDropController : public ds::Component {
 public:
  ds::Ref<ds::Text> text;
  ds::Ref<ds::Text> text2;
  ds::Ref<ds::Text> textmsg;
  int id = 0;  // slots and correct-order cards 1..N; choice cards their place 0..N-1
  int no = 0;  // the step shown, counted from 0 in the correct order
  std::string msg;
  ds::Ref<ds::Image> Mainimg;
  ds::Ref<ds::Image> img;
  std::shared_ptr<ds::Sprite> sprite;  // none: an empty slot
  ds::Ref<ds::Object> CountingObj;
  ds::Ref<ds::Object> LockObj;  // marks a slot filled for the child (easy mode)
  bool isTouch = false;
  bool isAns = false;
  bool islock = false;

  void Update() override;
  void UIController();
  void Moving();

  void NowTouch(bool t);
  void DropFunction();
  void CancelFuction();

  // A released choice card is waiting to learn whether it was placed; the
  // row leaves it where it was let go until then.
  bool Checking() const { return checks_ > 0; }

 private:
  ds::Task CheckAnsObj();
  int checks_ = 0;
};
