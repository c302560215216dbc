/*
 * Splits a row-by-row TextAnchor number into fractions: MiddleRight is 5, so across is 1 and down
 * is 0.5.
 */
#include "platform/ui/ui_enums.h"

namespace ds {

float AnchorAcross(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float AnchorDown(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace ds
