#pragma once
// What a control says when it is spoken: the texts its labels show (the
// password mask for a password field), in tree order, one a line.
#include <string>

namespace ds {

class Object;

std::string SpokenText(const Object* o);
// The topmost drawn label whose rect holds the point (hit target or not).
const Object* LabelAt(float screenX, float screenY);

}  // namespace ds
