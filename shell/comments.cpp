/*
 * Registers General::Comments with the engine under "Comments", exposing its text list.
 */
#include "shell/comments.h"

#include "platform/core/registry.h"

namespace {
const auto reg = ds::Register<General::Comments>("Comments").Field("comments", &General::Comments::comments);
}  // namespace
