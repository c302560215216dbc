#pragma once
// Weak references to scene things. Every Object and Component owns a slot;
// destroying it bumps the slot's generation so every Ref fails at once.
#include <cstdint>
#include <vector>

namespace ds {

class Handled {
 public:
  Handled();
  Handled(const Handled&);  // a copy gets a slot of its own
  Handled& operator=(const Handled&) { return *this; }
  virtual ~Handled();
  uint32_t SlotIndex() const { return slot_; }
  uint32_t SlotGeneration() const;
  bool Alive() const;  // false from the moment of Destroy

 protected:
  void Invalidate();  // Destroy: every Ref fails from now on

 private:
  uint32_t slot_;
};

namespace detail {
struct Slot {
  Handled* ptr = nullptr;
  uint32_t gen = 1;
};
std::vector<Slot>& Slots();
inline Handled* Resolve(uint32_t idx, uint32_t gen) {
  if (idx == 0) return nullptr;
  const Slot& s = Slots()[idx];
  return s.gen == gen ? s.ptr : nullptr;
}
}  // namespace detail

struct RefBase {
  uint32_t idx = 0;
  uint32_t gen = 0;
  Handled* Raw() const { return detail::Resolve(idx, gen); }
  void Reset(const Handled* h) {
    if (h && h->Alive()) {
      idx = h->SlotIndex();
      gen = h->SlotGeneration();
    } else {
      idx = 0;
      gen = 0;
    }
  }
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(const T* p) { Reset(p); }  // NOLINT: refs are made from plain pointers all the time
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) {  // NOLINT
    Reset(o.Get());
  }
  T* Get() const { return static_cast<T*>(Raw()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Raw() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
};

}  // namespace ds
