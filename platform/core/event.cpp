/*
 * Fires a list of calls: first those bound in content, then the listeners added by code. The codec
 * below fills the bound list from JSON and checks type and method names while reading. Invoke
 * looks the names up again at each firing and finds the component on the target at that moment.
 */
#include "platform/core/event.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace ds {

void Event::Invoke() const {
  // Copies: a listener may change the lists (a button that rebinds itself).
  const auto bound_calls = bound;
  for (const auto& b : bound_calls) {
    Object* o = b.target.Get();
    // A target that is unset or gone is skipped without a log line.
    if (!o) continue;
    const TypeInfo* t = TypeRegistry::Find(b.component);
    const MethodInfo* m = t ? t->FindMethod(b.method) : nullptr;
    Component* c = nullptr;
    for (const auto& comp : o->components())
      if (!comp->IsDestroyed() && t && t->isInstance && t->isInstance(comp.get())) {
        c = comp.get();
        break;
      }
    if (!c || !m) {
      Debug::Log("Event: '" + o->name + "' has no " + b.component + "." + b.method);
      continue;
    }
    m->call(c, b.arg);
  }
  // Copied after the bound calls have run, so a listener they add fires this time. One added or
  // removed by another listener changes only the next firing.
  const auto listeners = listeners_;
  for (const auto& fn : listeners) fn();
}

// Authored as [{"target": "Canvas/Menu", "call": "MenuController.ChangeGame", "arg": 3}, ...]
void FieldCodec<Event>::Read(Event& v, const json& j, ReadContext& ctx) {
  v.bound.clear();
  if (!j.is_array()) {
    ctx.Error("expected a list of calls");
    return;
  }
  // Sized before reading, because the address of each `target` may be kept for later; growing the
  // list would move it.
  v.bound.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    ctx.PushField("[" + std::to_string(i) + "]");
    BoundCall& b = v.bound[i];
    if (!e.is_object() || !e.contains("target") || !e.contains("call") || !e["call"].is_string()) {
      ctx.Error("expected {\"target\": PATH, \"call\": \"Type.Method\"}");
      ctx.PopField();
      continue;
    }
    const std::string call = e["call"].get<std::string>();
    // The method is after the last dot: type names may hold dots
    // ("ToiletGame.DraggableObjectView"), method names never do.
    const auto dot = call.rfind('.');
    // "Game.Door.Open" gives component "Game.Door" and method "Open".
    b.component = dot == std::string::npos ? "" : call.substr(0, dot);
    b.method = dot == std::string::npos ? call : call.substr(dot + 1);
    const TypeInfo* t = TypeRegistry::Find(b.component);
    if (!t) ctx.Error("no component type '" + b.component + "'");
    else if (!t->FindMethod(b.method)) ctx.Error(b.component + " has no method '" + b.method + "'");
    if (e.contains("arg")) {
      const json& a = e["arg"];
      // Whole numbers are tested before numbers in general, since they pass both tests: 3 arrives
      // as an int, 3.5 as a float.
      if (a.is_boolean()) b.arg = a.get<bool>();
      else if (a.is_number_integer()) b.arg = a.get<int>();
      else if (a.is_number()) b.arg = a.get<float>();
      else if (a.is_string()) b.arg = a.get<std::string>();
      else if (!a.is_null()) ctx.Error("arg: expected true, false, a number or a text, got " + codec::Kind(a));
    }
    FieldCodec<Ref<Object>>::Read(b.target, e["target"], ctx);
    ctx.PopField();
  }
}

// Gives only the number of bound calls, for display; Read does not accept it.
json FieldCodec<Event>::Write(const Event& v) { return static_cast<int>(v.bound.size()); }

}  // namespace ds
