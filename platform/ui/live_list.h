#pragma once
// The enabled components of one kind, for the layout step to visit without
// walking the tree. A component joins in OnEnable and leaves in OnDisable and
// in its destructor, so the list never holds a freed one.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace ds {

template <class T>
class LiveList {
 public:
  static void Add(T* c) {
    auto& l = Items();
    if (std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
  }
  static void Remove(T* c) { std::erase(Items(), c); }
  // By index: a visit may enable more of them.
  template <class F>
  static void ForEach(F fn) {
    auto& l = Items();
    for (size_t i = 0; i < l.size(); ++i) fn(*l[i]);
  }

 private:
  static std::vector<T*>& Items() {
    // Never freed: components may outlive other statics at exit.
    static auto* items = new std::vector<T*>;
    return *items;
  }
};

}  // namespace ds
