#pragma once
// One chapter of the picture book, on the content its page object creates.
// At its creation it becomes the book's current chapter if there is none;
// otherwise it hides and waits until the book has none, then removes itself
// so that its page (if still in view) creates it again as the current one.
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
class Animator;
struct AudioClip;
}  // namespace ds
class DisapearObj;
class TargetMeshTransparents;

class ChapterController : public ds::Component {
 public:
  int chapaterNo = 1;
  ds::Ref<ds::Animator> anims;
  std::vector<std::shared_ptr<ds::AudioClip>> chapterAudio;
  ds::Ref<ds::Object> main;
  ds::Ref<DisapearObj> disObj;
  ds::Ref<DisapearObj> disObj2;
  ds::Ref<TargetMeshTransparents> MesTransParents;

  void Awake() override;
  void Update() override;
  void TransparentMesh();
  void DisapperOther();

  // The content rules of a chapter (its title line, a narration entry per
  // step); the page object that names the chapter's template runs them.
  static void Check(const ChapterController& c, ds::Validation& v);
};
