#pragma once
// The picture book on a small fixture book (tests/fixtures/arbook): two
// pages on the simulated camera, chapter 1 of three steps and chapter 2 of
// two, the panel, the hint. Frames are camera frames (1/30 s).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "arbook/ar_controller.h"
#include "arbook/chapter_controller.h"
#include "arbook/vision_ar.h"
#include "platform/anim/animator.h"
#include "platform/ar/book_tracking.h"
#include "platform/ar/simulated_camera.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/store/data_dir.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace book_test {

class BookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    ds::Screen::SetSize(1920, 1080);
    dataDir = std::filesystem::temp_directory_path() / ("ds-book-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    ds::DataDir::Set(dataDir.string());
    ASSERT_TRUE(ds::Content::Install(DS_FIXTURES "/arbook"));
    ASSERT_TRUE(ds::SceneManager::LoadNow("AR"));
    Step();
    book = ARController::instate.Get();
    ASSERT_NE(book, nullptr);
  }
  void TearDown() override {
    Clean();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  static void Clean() {
    ds::World::Get().Reset();
    ds::Ui::Reset();
    ds::SceneManager::Reset();
    ds::BookTracking::Get().Reset();
    ds::SimulatedCamera::Clear();
    ds::Time::Reset();
    ds::Debug::ClearLines();
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) ds::World::Get().Step(1.0 / 30);
  }
  // Shows or takes away a page and lets the book follow (a page counts as
  // lost after a few camera frames without it).
  static void Page(int n, bool on) {
    ds::SimulatedCamera::SetPage(n, on);
    Step(on ? 2 : ds::BookTracking::Get().lostAfterFrames + 2);
  }
  static VisionAR* PageObject(int n) {
    ds::Object* o = ds::Find("Page" + std::to_string(n));
    return o ? o->GetComponent<VisionAR>() : nullptr;
  }
  static ds::Object* Content(int n) {
    VisionAR* v = PageObject(n);
    return v ? v->content() : nullptr;
  }
  static bool Shown(const std::string& path) {
    ds::Object* o = ds::World::Get().Find(path);
    return o && o->ActiveInHierarchy();
  }
  std::string Title() const { return book->titleTxt ? book->titleTxt->text : "<no title label>"; }
  std::string State() const {
    return book->anims ? book->anims->GetCurrentStateInfo(0).name : "<no animator>";
  }
  std::string Playing() const {
    return book->acc && book->acc->IsPlaying() && book->acc->clip ? book->acc->clip->name : "";
  }

  std::filesystem::path dataDir;
  ARController* book = nullptr;
};

}  // namespace book_test
