/*
 * Registers Text by name, as a kind of Graphic with the fields listed here, when the program's
 * static objects are initialised.
 */
#include "platform/ui/text.h"

namespace ds {
namespace {
const auto reg = Register<Text>("Text")
                     .Base<Graphic>()
                     .Field("text", &Text::text)
                     .Field("fontSize", &Text::fontSize)
                     .Field("alignment", &Text::alignment)
                     .Field("wrap", &Text::wrap)
                     .Field("bold", &Text::bold)
                     .Field("lineSpacing", &Text::lineSpacing);
}  // namespace
}  // namespace ds
