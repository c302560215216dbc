#pragma once
// The frames drawn around the carried item and the scanning focus: a
// kept-alive canvas above everything, made on first use, its frames
// following their objects every frame. They take no pointer hits.
namespace ds {

class Object;

class AccessHighlight {
 public:
  enum class Kind { Carry, Scan };
  static void Show(Kind kind, Object* target);  // null hides it
  static Object* Target(Kind kind);
};

}  // namespace ds
