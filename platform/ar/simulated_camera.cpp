/*
 * Keeps one process-wide set of visible page numbers behind static calls, so whatever one caller
 * switches on or off is seen by every other.
 */
#include "platform/ar/simulated_camera.h"

namespace ds {
namespace {
std::set<int>& Pages() {
  static std::set<int> pages;
  return pages;
}
}  // namespace

void SimulatedCamera::SetPage(int page, bool visible) {
  if (visible) Pages().insert(page);
  else Pages().erase(page);
}
bool SimulatedCamera::PageVisible(int page) { return Pages().count(page) != 0; }
const std::set<int>& SimulatedCamera::VisiblePages() { return Pages(); }
void SimulatedCamera::Clear() { Pages().clear(); }

}  // namespace ds
