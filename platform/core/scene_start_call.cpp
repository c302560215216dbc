/*
 * Registers the component with its onStart field, so content can author the bindings.
 */
#include "platform/core/scene_start_call.h"

namespace ds {
namespace {
const auto reg = Register<SceneStartCall>("SceneStartCall").Field("onStart", &SceneStartCall::onStart);
}  // namespace
}  // namespace ds
