#pragma once
// The content rule that every target a finger uses is big enough: a graphic
// that takes hits on an object that handles the pointer (a button, an input
// field, a card) must be at least kMinTarget canvas units each way at the
// 1920x1080 reference (`--check-content` names the file and object).
namespace ds {

class Graphic;
class Validation;

constexpr float kMinTarget = 96;

void CheckTargetSize(const Graphic& g, Validation& v);

}  // namespace ds
