#pragma once
// What a playscript does with the UI, in the terms a person uses: press at
// an object, find what is labelled with a text, type into a field.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ds {

class Object;
class InputField;

namespace ui {

void PointerDown(Vector2 screen);
void PointerMove(Vector2 screen);
void PointerUp(Vector2 screen);
void KeyDown(const std::string& name);
void KeyUp(const std::string& name);
void TypeText(const std::string& utf8);
bool Focus(Object* fieldObject);  // false when it holds no input field

// Canvas units from the canvas centre (y up) to screen pixels.
Vector2 CanvasToScreen(Vector2 canvas);
// The centre of an object's rect on screen; false without a rect.
bool ScreenCentre(const Object* o, Vector2& screen);
// The label an object shows: its own Text, else the first one below it.
bool LabelOf(const Object* o, std::string& shown);
bool SomeVisibleLabelContains(const std::string& text);
// The topmost visible, hittable object whose own label, or a label among
// its children, reads exactly `text`.
Object* TopmostHittableWithLabel(const std::string& text);
// Input fields that can be seen, in drawing order.
std::vector<Object*> VisibleInputFields();

}  // namespace ui
}  // namespace ds
