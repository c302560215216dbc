#pragma once
// The paper pulled off the roll in the toilet-paper game: a filled picture
// that reaches from the roll to the middle of the scroll bar's handle, so the
// strip ends where the child's finger holds it.
#include "platform/core/engine.h"

namespace ds {
class Image;
class Scrollbar;
}  // namespace ds

class ToiletRollView : public ds::Component {
 public:
  ds::Ref<ds::Scrollbar> scrollbar;
  ds::Ref<ds::Image> paper;

  void Update() override;
};
