/*
 * Gives each Handled a numbered slot, so a reference holding index and generation can tell whether
 * its target still exists. Construction claims a slot, Invalidate retires its generation, and
 * destruction frees the index for reuse.
 */
#include "platform/core/handle.h"

namespace ds {
namespace detail {
// Never freed: objects held in other statics die after these would.
std::vector<Slot>& Slots() {
  static auto& slots = *new std::vector<Slot>(1);  // slot 0 is "none"
  return slots;
}
namespace {
std::vector<uint32_t>& FreeSlots() {
  static auto& free = *new std::vector<uint32_t>();
  return free;
}
uint32_t Acquire(Handled* h) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    const uint32_t i = free.back();
    free.pop_back();
    // gen stays as the last owner left it: once Invalidate has raised 1 to 2, references storing 1
    // fail against the new owner too.
    slots[i].ptr = h;
    return i;
  }
  slots.push_back(Slot{h, 1});
  return static_cast<uint32_t>(slots.size() - 1);
}
}  // namespace
}  // namespace detail

Handled::Handled() : slot_(detail::Acquire(this)) {}
Handled::Handled(const Handled&) : slot_(detail::Acquire(this)) {}

Handled::~Handled() {
  Invalidate();
  detail::FreeSlots().push_back(slot_);
}

uint32_t Handled::SlotGeneration() const { return detail::Slots()[slot_].gen; }

bool Handled::Alive() const { return detail::Slots()[slot_].ptr == this; }

void Handled::Invalidate() {
  auto& s = detail::Slots()[slot_];
  // The destructor calls this again after an earlier Invalidate; the check keeps the generation
  // from moving twice.
  if (s.ptr == this) {
    s.ptr = nullptr;
    ++s.gen;
  }
}

}  // namespace ds
