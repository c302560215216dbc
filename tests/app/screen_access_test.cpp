// Every screen a child meets (tests/support/screens.h, the idle bench's list)
// and the teacher screen, checked as drawn: each control a press reaches is
// at least 96x96 canvas units (the teacher's is no child's screen: not held
// to it), each label stands out (4.5:1) and fits its rect, every text on
// the screen is heard, every piece a child picks has a name, and every
// screen of a game or the book has a 返回主目錄.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/label_contrast.h"
#include "platform/backend/sdl/painter.h"
#include "platform/backend/sdl/screenshot.h"
#include "platform/ui/access_options.h"
#include "platform/ui/access_text.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/switch_scan.h"
#include "platform/ui/target_size.h"
#include "platform/ui/text.h"
#include "shell/access_voice.h"
#include "shell/menu_controller.h"
#include "shell/teacher_settings_controller.h"
#include "support/screens.h"

namespace {

struct Checked {
  std::string scene, name, script;
  bool childs = true;  // held to the size rule
  bool easy = true;
  int chapter = 1;
};

// Each screen in both difficulties (the hard levels lay out more), and the
// step activity's for every routine (each lays out its own cards); the
// shell's, the book's and the teacher's screens once.
std::vector<Checked> AllScreens() {
  const auto& list = ds::SceneManager::SceneList();
  const int routines = static_cast<int>(MenuController::gameTitleName.size());
  std::vector<Checked> out;
  for (const std::string& scene : list) {
    const bool teacher = scene == TeacherSettingsController::kSceneName;
    const bool game = !teacher && scene != list.front() && scene != screens::kMenuScene && scene != "AR";
    const bool perRoutine = scene == "AllSortingGame";
    for (const bool easy : {true, false}) {
      if (!easy && !game) continue;
      for (int chapter = 1; chapter <= (perRoutine ? routines : 1); ++chapter) {
        const std::string routine = chapter > 1 ? " / routine " + std::to_string(chapter) : "";
        out.push_back({scene, "first" + routine, "", !teacher, easy, chapter});
        for (const screens::Screen& s : screens::kScreens)
          if (scene == s.scene && (easy || s.hardToo) && (chapter == 1 || s.everyRoutine))
            out.push_back({scene, s.name + routine, s.script, true, easy, chapter});
      }
    }
  }
  return out;
}

// The screen sizes a tablet has: the reference, and the smallest scale.
struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1920, 1080}, {1280, 800}};

// The teacher gate's sum, answered ("17 + 43 = ？").
std::string Answer() {
  ds::Object* q = ds::World::Get().Find("Canvas/Gate/Question");
  const ds::Text* t = q ? q->GetComponent<ds::Text>() : nullptr;
  int a = 0, b = 0;
  if (!t || std::sscanf(t->text.c_str(), "%d + %d", &a, &b) != 2) return "";
  return std::to_string(a + b);
}

// What a child sees that is not heard: every drawn label's text.
std::vector<std::string> Unheard() {
  std::vector<std::string> out;
  for (const ds::DrawItem& d : ds::Ui::GraphicsInDrawOrder()) {
    const auto* t = dynamic_cast<const ds::Text*>(d.graphic);
    if (!t || d.alpha <= 0 || !d.ShowsThroughClip()) continue;
    const std::string& text = ds::Ui::VisibleText(t);
    if (text.empty()) continue;
    std::vector<std::string> missing;
    AccessVoice::ClipsFor(text, &missing);
    for (const std::string& m : missing) out.push_back(t->gameObject()->Path() + ": '" + m + "' of '" + text + "'");
  }
  return out;
}

// Whether a child picks this control up or taps it for what it is: it
// means a drag, or its tap does something (a drop place alone is not).
bool Picked(const ds::Object* o) {
  for (const auto& c : o->components()) {
    if (!c->isActiveAndEnabled()) continue;
    const bool click = dynamic_cast<const ds::IPointerClickHandler*>(c.get()) != nullptr;
    if (const auto* h = dynamic_cast<const ds::ICarryHints*>(c.get())) {
      if (h->TakesDrag() || (click && h->TakesClick())) return true;
    } else if (click || dynamic_cast<const ds::IBeginDragHandler*>(c.get()) ||
               dynamic_cast<const ds::IDragHandler*>(c.get())) {
      return true;
    }
  }
  return false;
}

// A name plate hanging just below the control, beside it in the tree (a
// book item's): within half the control's height.
bool NameBelow(const ds::Object* o) {
  ds::Vector2 lo, hi;
  if (!o->parent() || !ds::Ui::ScreenBounds(o, lo, hi)) return false;
  for (const auto& sibling : o->parent()->children()) {
    ds::Vector2 slo, shi;
    if (sibling.get() == o || ds::SpokenText(sibling.get()).empty() || !ds::Ui::ScreenBounds(sibling.get(), slo, shi))
      continue;
    if (shi.y <= lo.y + 1 && shi.y >= lo.y - (hi.y - lo.y) / 2 && slo.x < hi.x && shi.x > lo.x) return true;
  }
  return false;
}

// Cards and items a child can pick with no name to show or say: holding one
// and the scan frame both read a control's labels.
std::vector<std::string> Nameless() {
  std::vector<std::string> out;
  for (const ds::Object* o : ds::SwitchScan::Get().Controls())
    if (Picked(o) && ds::SpokenText(o).empty() && !NameBelow(o)) out.push_back(o->Path());
  return out;
}

// Whether a control that leads back to the menu can be pressed or scanned
// to: 返回主目錄, the selection games' 返回 while playing, or the step
// ordering's last button, 結束.
bool WayBackToTheMenu() {
  for (const ds::Object* o : ds::SwitchScan::Get().Controls()) {
    const std::string said = ds::SpokenText(o);
    if (said == "返回主目錄" || said == "返回" || said == "結束") return true;
  }
  return false;
}

std::vector<std::string> Contrast(SDL_Surface* frame) {
  std::vector<std::string> out;
  for (const auto& c : ds::MeasureContrast(frame))
    if (c.ratio + 1e-3f < ds::kMinContrast)
      out.push_back(c.path + ": " + std::to_string(c.ratio) + ":1 (" + ds::HexOf(c.text) + " on " + ds::HexOf(c.back) +
                    ")");
  return out;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

class ScreenAccess : public ::testing::Test {
 protected:
  void TearDown() override {
    ds::World::Get().Reset();
    ds::Screenshot::Release();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  }
  std::string dataDir;
};

TEST_F(ScreenAccess, EveryScreenHasBigTargetsClearLabelsThatFitAndEveryTextHeard) {
  ASSERT_TRUE(screens::Fresh(dataDir));
  std::vector<Checked> all = AllScreens();
  all.push_back({TeacherSettingsController::kSceneName, "settings", "ANSWER", false});
  all.push_back({TeacherSettingsController::kSceneName, "access", "ANSWER\nclick-text 輔助功能設定\nframes 2\n", false});
  for (const Size size : kSizes)
    for (const Checked& c : all) {
      SCOPED_TRACE(c.scene + " / " + c.name + (c.easy ? "" : " / hard") + " at " + std::to_string(size.w) + "x" +
                   std::to_string(size.h));
      std::error_code ec;
      std::filesystem::remove_all(dataDir, ec);
      ASSERT_TRUE(screens::Fresh(dataDir));
      ds::Screen::SetSize(size.w, size.h);
      ASSERT_TRUE(screens::Reach(c.scene, c.easy, c.chapter));
      screens::Frames(60);
      std::string script = c.script;
      if (script.rfind("ANSWER", 0) == 0)
        script.replace(0, 6, "type Canvas/Gate/Answer " + Answer() + "\nclick-text 確定\nframes 2");
      std::string printed;
      if (!screens::RunScript(script, printed)) {
        ADD_FAILURE() << printed;
        continue;
      }
      screens::Frames(2);
      ASSERT_EQ(ds::SceneManager::ActiveSceneName(), c.scene);
      if (c.childs) {
        EXPECT_EQ(Lines(ds::SmallTargetsOnScreen()), "") << "targets under 96x96";
      }
      std::string error;
      SDL_Surface* frame = ds::Screenshot::DrawOffscreen(error);
      ASSERT_TRUE(frame) << error;
      EXPECT_EQ(Lines(Contrast(frame)), "") << "labels under 4.5:1";
      // DS_SCREEN_SHOTS=DIR keeps each screen as a picture to look at.
      if (const char* dir = std::getenv("DS_SCREEN_SHOTS")) {
        std::string name = c.scene + "-" + c.name + (c.easy ? "" : "-hard") + "-" + std::to_string(size.w) + ".png";
        for (char& ch : name)
          if (ch == ' ' || ch == '/') ch = '_';
        EXPECT_TRUE(ds::Screenshot::WritePng(frame, std::string(dir) + "/" + name, error)) << error;
      }
      SDL_FreeSurface(frame);
      EXPECT_EQ(Lines(ds::Screenshot::OffscreenPainter()->Overflowing()), "") << "labels that do not fit";
      EXPECT_EQ(Lines(Unheard()), "") << "texts without clips";
      EXPECT_EQ(Lines(Nameless()), "") << "pieces a child picks that have no name";
      // The menu's own screens and the teacher's are left by their own buttons.
      if (c.childs && c.scene != screens::kMenuScene && c.scene != ds::SceneManager::SceneList().front()) {
        EXPECT_TRUE(WayBackToTheMenu()) << "no way back to the menu on this screen";
      }
    }
}

}  // namespace
