#pragma once
// What a clothing view reports to, whichever weather game the scene holds:
// the drag game or the wardrobe selection. A view with no host does
// nothing with its drags (and a tap only speaks the garment's name).
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace General {
struct Item;
}

namespace ChangeClothes {

class DraggableObjectView;

class ClothesHost {
 public:
  virtual ~ClothesHost() = default;

  // Where a view is carried while dragged (null: it stays where it is).
  virtual ds::Object* DragLayer() const = 0;
  // A screen point in the local units of the game's canvas.
  virtual bool CanvasPoint(ds::Vector2 screen, ds::Vector2& local) const = 0;
  // The view was let go at `screen`.
  virtual void Dropped(DraggableObjectView& view, ds::Vector2 screen) = 0;

  // For the narration, which only watches: the screen up (0 intro, 1 game,
  // 2 result, 3 end; -1 none yet), a number that changes whenever a level
  // is laid out, the weather of the level shown, and whether the last
  // judged level (or item) was right.
  virtual int ShownScreen() const = 0;
  virtual int LevelSerial() const = 0;
  virtual const General::Item* ShownWeather() const = 0;
  virtual bool LastRight() const = 0;

  // The host of the loaded scene, or null.
  static ClothesHost* Current();

 protected:
  // Called by the controller when it starts (a later one replaces it).
  static void Publish(ds::Component* host);

 private:
  static inline ds::Ref<ds::Component> current_;
};

// The figure's drop zone: Q (canvas units) lies in [P - S, P) on both axes,
// P being the zone's local position and S its size. Authored with pivot
// (1, 1) and a parent that spans the canvas, that is the zone as drawn.
bool InDropZone(const ds::RectTransform& zone, ds::Vector2 q);

}  // namespace ChangeClothes
