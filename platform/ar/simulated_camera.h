#pragma once
// A camera stand-in for the picture book: which printed pages it "sees".
// Driven by keys on the desktop and by `page N on|off` in playscripts.
#include <set>

namespace ds {

class SimulatedCamera {
 public:
  static void SetPage(int page, bool visible);
  static bool PageVisible(int page);
  static const std::set<int>& VisiblePages();
  static void Clear();
};

}  // namespace ds
