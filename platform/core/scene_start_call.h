#pragma once
// Calls its authored `onStart` bindings once, when its scene starts (before
// the first frame's updates): a scene that wants an operation run at start
// without any game logic calling it (a timed introduction, say) binds it here.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace ds {

class SceneStartCall : public Component {
 public:
  Event onStart;

  void Start() override { onStart.Invoke(); }
};

}  // namespace ds
