/*
 * Ties a chapter to the book's single current-chapter place and checks its content against the
 * title text. Awake looks at that place once: if it is free the chapter hands itself over through
 * ReLoad, otherwise it hides main. Update then watches the same place every frame and destroys the
 * whole object once it is empty. The button methods only pass the call on to parts that are set.
 */
#include "arbook/chapter_controller.h"

#include "arbook/ar_controller.h"
#include "arbook/disapear_obj.h"
#include "arbook/target_mesh_transparents.h"
#include "arbook/title_text.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/store/resources.h"

namespace {
using T = ChapterController;
const auto reg = ds::Register<T>("ChapterController")
                     .Field("chapaterNo", &T::chapaterNo)
                     .Field("anims", &T::anims)
                     .Field("chapterAudio", &T::chapterAudio)
                     .Field("main", &T::main)
                     .Field("disObj", &T::disObj)
                     .Field("disObj2", &T::disObj2)
                     .Field("MesTransParents", &T::MesTransParents)
                     .Validate(&ChapterController::Check);
}  // namespace

// The book reads the chapter's line of the titles and one narration entry
// per step title.
void ChapterController::Check(const ChapterController& c, ds::Validation& v) {
  const auto lines = arbook::ChapterLines(ds::Resources::LoadText(arbook::kTitleText));
  if (c.chapaterNo < 1 || c.chapaterNo > static_cast<int>(lines.size())) {
    v.Error("chapaterNo", "chapter " + std::to_string(c.chapaterNo) + " has no line in texts/" + arbook::kTitleText +
                              ".txt (" + std::to_string(lines.size()) + " lines)");
    return;
  }
  // Chapter 2 reads lines[1]. A line "a,b,c" has three steps and needs at least three entries;
  // surplus entries pass, and only the count is compared.
  const size_t steps = arbook::StepTitles(lines[static_cast<size_t>(c.chapaterNo - 1)]).size();
  if (c.chapterAudio.size() < steps)
    v.Error("chapterAudio", std::to_string(c.chapterAudio.size()) + " narration clips for the " +
                                std::to_string(steps) + " steps of chapter " + std::to_string(c.chapaterNo));
  if (!c.anims) v.Error("anims", "no animation controller to step the chapter");
  if (!c.main) v.Error("main", "no visible content");
}

void ChapterController::Awake() {
  ARController* book = ARController::instate.Get();
  if (!book) return;
  if (!book->nowChapterController) {
    book->ReLoad(this);
  } else if (book->nowChapterController.Get() != this && main) {
    main->SetActive(false);
  }
}

void ChapterController::Update() {
  ARController* book = ARController::instate.Get();
  // This also holds for a chapter that was current until the place was cleared. With no book at
  // all, nothing is destroyed.
  if (book && !book->nowChapterController) ds::Destroy(gameObject());
}

void ChapterController::TransparentMesh() {
  if (MesTransParents) MesTransParents->ChangeMaterial();
}

void ChapterController::DisapperOther() {
  if (disObj) disObj->ChangeDisapear();
  if (disObj2) disObj2->ChangeDisapear();
}
