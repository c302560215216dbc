#pragma once
// What the front end and the playscript runner ask of the UI: the graphics
// to draw in order, the text a label shows, where an object is on screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/draw_list.h"

namespace ds {

class InputField;
class Object;
class Text;

class Ui {
 public:
  // Every drawn graphic, bottom first, with its effective alpha and layer.
  // Graphics with alpha 0 are listed too (they still take pointer hits);
  // the front end skips them. Valid until the next call.
  static const std::vector<DrawItem>& GraphicsInDrawOrder();
  // Enabled input fields on active objects, in drawing order.
  static const std::vector<InputField*>& InputFieldsInDrawOrder();
  // What a label shows. For the label of a password field this is the mask:
  // the real text never comes out here.
  static const std::string& VisibleText(const Text* text);
  static const InputField* FieldShowing(const Text* text);  // the field whose label it is, if any
  // The centre of an object's rect in screen pixels (where to press it),
  // and its rect's bounds there; content drawn behind the widgets through
  // a pose (a book page's) is placed by that pose.
  static Vector2 ScreenCenter(const Object* o);
  static bool ScreenBounds(const Object* o, Vector2& lo, Vector2& hi);  // false: it has no rect
  // The layout phase: root canvases, grids, scrollbar handles, input fields.
  static void Layout();
  // Something drawn changed outside the widgets' fields (a camera frame
  // written into a picture's texture, say): the front end's next frame is
  // presented even if every widget reads as before.
  static void RequestRedraw();
  static uint64_t RedrawRequests();
  // Fresh state for tests: event queue, press, focus, keys, screen size.
  static void Reset();
};

}  // namespace ds
