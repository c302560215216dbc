/*
 * Registers the four margins by name as a struct type, so that the registry can reach each of
 * them.
 */
#include "platform/ui/rect_offset.h"

namespace ds {
namespace {
const auto reg = Register<RectOffset>("RectOffset", TypeInfo::Kind::Struct)
                     .Field("left", &RectOffset::left)
                     .Field("right", &RectOffset::right)
                     .Field("top", &RectOffset::top)
                     .Field("bottom", &RectOffset::bottom);
}  // namespace
}  // namespace ds
