/*
 * Holds the key and pointer state that game code polls. KeyDown and KeyUp only queue events; the
 * state changes when EventSystem's Process calls ApplyKey and ApplyPointer, after BeginFrame has
 * cleared the one-frame flags.
 */
#include "platform/ui/input.h"

#include <cctype>

#include "platform/ui/event_system.h"

namespace ds {
namespace {
struct PointerState {
  Vector2 position;
  bool held = false, pressed = false, released = false;
};
PointerState& P() {
  static PointerState p;
  return p;
}
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

std::vector<Input::Key>& Input::Keys() {
  static std::vector<Key> keys;
  return keys;
}

// Names match without regard to ASCII case. The pointer is good only until Keys() grows, so
// ApplyKey takes it again after adding a key.
Input::Key* Input::Find(std::string_view name) {
  for (Key& k : Keys())
    if (SameName(k.name, name)) return &k;
  return nullptr;
}

bool Input::GetKey(std::string_view name) {
  const Key* k = Find(name);
  return k && k->held;
}
bool Input::GetKeyDown(std::string_view name) {
  const Key* k = Find(name);
  return k && k->down;
}
bool Input::GetKeyUp(std::string_view name) {
  const Key* k = Find(name);
  return k && k->up;
}
Vector2 Input::PointerPosition() { return P().position; }
bool Input::PointerDown() { return P().held; }
bool Input::PointerPressedThisFrame() { return P().pressed; }
bool Input::PointerReleasedThisFrame() { return P().released; }

void Input::KeyDown(std::string_view name, bool repeat) { EventSystem::Get().QueueKey(name, true, repeat); }
void Input::KeyUp(std::string_view name) { EventSystem::Get().QueueKey(name, false, false); }

void Input::BeginFrame() {
  for (Key& k : Keys()) k.down = k.up = false;
  P().pressed = P().released = false;
}

void Input::ApplyKey(std::string_view name, bool down, bool repeat) {
  Key* k = Find(name);
  if (!k) {
    Keys().push_back(Key{std::string(name)});
    k = &Keys().back();
  }
  if (down) {
    // A repeat keeps the key held without a new down. A press and release in one frame leave down
    // and up both set and held false.
    if (!repeat) k->down = true;
    k->held = true;
  } else {
    k->up = true;
    k->held = false;
  }
}

void Input::ApplyPointer(Vector2 position, int change) {
  PointerState& p = P();
  p.position = position;
  // A positive change presses, a negative one releases, and 0 only moves the pointer.
  if (change > 0) {
    p.held = p.pressed = true;
  } else if (change < 0) {
    p.held = false;
    p.released = true;
  }
}

void Input::Reset() {
  Keys().clear();
  P() = PointerState{};
}

}  // namespace ds
