#pragma once
// The cards of the question games: drag a card from where it is, drop it on
// a target; a card already on the target goes back to where the dragged one
// came from. Each game has its own handler classes (`Self`), and with them
// its own class-wide drag state: one card at a time, so a second finger's
// begin-drag is ignored while `item` is set.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_handlers.h"

namespace qa {

template <class Self>
class CardDragHandler : public ds::Component,
                        public ds::IBeginDragHandler,
                        public ds::IDragHandler,
                        public ds::IEndDragHandler {
 public:
  static inline ds::Ref<ds::Object> item;
  static inline ds::Ref<ds::Object> startParent;
  static inline ds::Vector3 startPosition;
  // Its place among `startParent`'s children: a row lays its cards out in
  // sibling order, so a card put back as the last child would jump.
  static inline int startIndex = 0;

  void OnBeginDrag(ds::PointerEventData&) override {
    if (item) return;
    ds::Object* layer = ds::Find(Self::kDragLayer);
    if (!layer) return;
    item = gameObject();
    startPosition = transform().position();
    startParent = gameObject()->parent();
    startIndex = gameObject()->GetSiblingIndex();
    SetBlocking(false);
    gameObject()->SetParent(layer, true);
  }

  void OnDrag(ds::PointerEventData& e) override {
    if (item.Get() != gameObject()) return;
    transform().SetPosition({e.position.x, e.position.y, 0});
  }

  void OnEndDrag(ds::PointerEventData&) override {
    if (item.Get() != gameObject()) return;
    item = nullptr;
    SetBlocking(true);
    ds::Object* layer = ds::Find(Self::kDragLayer);
    if (gameObject()->parent() == layer) ReturnToStart(gameObject());
  }

  // Puts a card back where the drag began: the dragged card itself, or the
  // card it swapped with, which takes the dragged card's place in the row.
  static void ReturnToStart(ds::Object* card) {
    if (!card) return;
    card->SetParent(startParent.Get(), true);
    card->SetSiblingIndex(startIndex);
    card->transform().SetPosition(startPosition);
  }

  // Forgets the drag (a new scene, a test).
  static void Clear() { item = nullptr; startParent = nullptr; }

 private:
  void SetBlocking(bool on) {
    if (auto* group = GetComponent<ds::CanvasGroup>()) group->blocksRaycasts = on;
  }
};

// The drop: `Drag` is the game's drag handler class; `SwapParent` names the
// object whose first child tagged `Drag::kCardTag` is sent back, and `Place`
// puts the dropped card on the target.
template <class Drag>
class CardDropHandler : public ds::Component, public ds::IDropHandler {
 public:
  void OnDrop(ds::PointerEventData&) override {
    ds::Object* card = Drag::item.Get();
    if (!card) return;
    if (ds::Object* holder = SwapParent())
      for (const auto& child : holder->children())
        if (child.get() != card && child->tag == Drag::kCardTag) {
          Drag::ReturnToStart(child.get());
          break;
        }
    Place(card);
  }

 protected:
  virtual ds::Object* SwapParent() { return gameObject(); }
  virtual void Place(ds::Object* card) = 0;
};

}  // namespace qa
