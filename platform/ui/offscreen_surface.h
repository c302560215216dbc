#pragma once
// A subtree drawn somewhere other than the screen's canvas: the screen's
// draw list and pointer skip it, and whoever owns it (the book's page
// targets) draws it into a texture of its own through DrawList::BuildSurface
// and hit-tests it through EventSystem::SetBehindRaycaster. Its graphics are
// laid out in the surface object's own local units.
#include "platform/core/component.h"

namespace ds {

class OffscreenSurface : public Component {};

}  // namespace ds
