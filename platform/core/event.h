#pragma once
// A list of calls fired together (a button's click, say): listeners added by
// code, and calls bound in content to a registered method of a component.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace ds {

class Object;

struct BoundCall {
  Ref<Object> target;
  std::string component;  // registered type name
  std::string method;
  MethodArg arg;
};

class Event {
 public:
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const;
  int ListenerCount() const { return static_cast<int>(listeners_.size() + bound.size()); }
  std::vector<BoundCall> bound;  // authored

 private:
  std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldCodec<Event> {
  static constexpr bool kHasRefs = true;
  static void Read(Event& v, const json& j, ReadContext& ctx);
  static json Write(const Event& v);
  static void VisitRefs(Event& v, const RefVisitor& fn) {
    for (auto& b : v.bound) fn(b.target, nullptr);
  }
};

}  // namespace ds
