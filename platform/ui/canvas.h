#pragma once
// A drawing surface. On a root object it fits a 1920x1080 reference rect to
// the screen, keeping the aspect and centring it (letterbox), so that UI world
// positions are screen pixels. On a nested object it can give its subtree a
// drawing layer of its own (overrideSorting). A disabled canvas hides its
// subtree from drawing and from the pointer.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ds {

class Canvas : public Component {
 public:
  static constexpr Vector2 kReference{1920, 1080};

  bool overrideSorting = false;
  int sortingOrder = 0;

  // Root canvas placement for the current screen size.
  static float ScaleFactor();
  static Vector2 ReferenceToScreen(Vector2 canvasUnits);  // from the canvas centre, y up
  static Vector2 ScreenToReference(Vector2 screen);
  // Root canvases are those on objects without a parent.
  bool IsRootCanvas() const;
  void Fit();                 // applies the screen to this root canvas
  static void RefreshRoots(); // every enabled root canvas

  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;
};

}  // namespace ds
