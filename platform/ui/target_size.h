#pragma once
// The content rule that every target a finger uses is big enough: a graphic
// that takes hits on an object that handles the pointer (a button, an input
// field, a card) must be at least kMinTarget canvas units each way at the
// 1920x1080 reference (`--check-content` names the file and object).
// SmallTargetsOnScreen measures the live screen instead, so controls made
// at run time (menu buttons in grids, the teacher screen's choices) count.
#include <string>
#include <vector>

namespace ds {

class Graphic;
class Validation;

constexpr float kMinTarget = 96;

void CheckTargetSize(const Graphic& g, Validation& v);
// Every control a press reaches now (as switch scanning finds them) that is
// smaller: "PATH: a target of 300x90 canvas units; a finger needs at least 96x96".
std::vector<std::string> SmallTargetsOnScreen();

}  // namespace ds
