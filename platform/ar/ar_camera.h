#pragma once
// The book scene's camera: while it lives (and `background` is set) the
// camera picture is drawn behind everything.
#include "platform/core/component.h"

namespace ds {

class ArCamera : public Component {
 public:
  bool background = true;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace ds
