// The size rule on the live screen: controls measured as drawn, in canvas
// units, whatever the screen's pixels, including ones made at run time.
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/screen.h"
#include "platform/ui/target_size.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class TargetsOnScreen : public UiTest {
 protected:
  void TearDown() override {
    ds::Screen::SetSize(1920, 1080);
    UiTest::TearDown();
  }
  ds::Button* Button(const std::string& name, ds::Object* parent, ds::Vector2 at, ds::Vector2 size) {
    return MakeImage(name, parent, at, size)->gameObject()->AddComponent<ds::Button>();
  }
};

TEST_F(TargetsOnScreen, EveryControlAPressReachesIsMeasuredAsLaidOutInCanvasUnits) {
  ds::Screen::SetSize(1280, 720);  // two thirds of the reference: sizes still in canvas units
  Button("Big", canvasObj, {-600, 300}, {300, 120});
  Button("Low", canvasObj, {0, 300}, {300, 90});
  // Cells made at run time: the grid's cell size, not the button's own, counts.
  ds::Object* grid = MakeRect("Grid", canvasObj, {0, -200}, {800, 200});
  grid->AddComponent<ds::GridLayoutGroup>()->cellSize = {80, 80};
  Step();
  Button("Cell", grid, {0, 0}, {200, 200});
  Button("Off", canvasObj, {600, 300}, {50, 50})->interactable = false;  // reaches nothing
  Button("Hidden", canvasObj, {600, -300}, {50, 50});
  MakeImage("Cover", canvasObj, {600, -300}, {200, 200});  // drawn above it, takes the press
  Step();
  const std::string need = " canvas units; a finger needs at least 96x96";
  EXPECT_EQ(ds::SmallTargetsOnScreen(), (std::vector<std::string>{"Canvas/Low: a target of 300x90" + need,
                                                                   "Canvas/Grid/Cell: a target of 80x80" + need}));
}

}  // namespace
}  // namespace ui_test
