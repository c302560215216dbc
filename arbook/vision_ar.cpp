/*
 * Compares the page's box collider with the content held in myobj every frame and acts only when
 * they disagree: it creates the content when the page appears and destroys it when the page goes.
 * The content check runs the chapter's own rules on the template beforehand.
 */
#include "arbook/vision_ar.h"

#include "arbook/ar_controller.h"
#include "arbook/chapter_controller.h"
#include "platform/ar/box_collider.h"
#include "platform/core/transform.h"

namespace {
void Check(const VisionAR& v, ds::Validation& out);
const auto reg = ds::Register<VisionAR>("VisionAR").Field("Followobj", &VisionAR::Followobj).Validate(Check);

void Check(const VisionAR& v, ds::Validation& out) {
  if (!v.Followobj || !v.Followobj->Root()) {
    out.Error("Followobj", "no chapter content");
    return;
  }
  const auto* chapter = v.Followobj->Root()->GetComponent<ChapterController>();
  if (!chapter) {
    out.Error("Followobj", "the content '" + v.Followobj->Root()->name + "' has no ChapterController");
  } else {
    // Template trees are not checked on their own: the chapter's rules run here.
    struct InTemplate : ds::Validation {
      // Passes errors on under this component's own field: one on "anims" arrives as "Followobj"
      // with the text "ChapterController.anims: ...".
      ds::Validation& to;
      explicit InTemplate(ds::Validation& t) : to(t) {}
      void Error(const std::string& field, const std::string& message) override {
        to.Error("Followobj", "ChapterController." + field + ": " + message);
      }
    } in(out);
    ChapterController::Check(*chapter, in);
  }
  if (!v.GetComponent<ds::BoxCollider>()) out.Error("", "no BoxCollider beside it to tell when its page is in view");
}
}  // namespace

void VisionAR::Start() { mycollider = GetComponent<ds::BoxCollider>(); }

void VisionAR::Update() {
  if (!Followobj || !Followobj->Root() || !mycollider) return;
  const bool seen = mycollider->enabled();
  if (seen && !myobj) {
    ds::Object* o = ds::Instantiate(Followobj->Root(), gameObject(), false);
    // myobj stays empty here, so the next frame tries again.
    if (!o) return;
    ds::Transform& t = o->transform();
    // Overrides the placement of the template's root, so the content sits at the page's origin,
    // unturned and at full scale.
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalEulerAngles({0, 0, 0});
    t.SetLocalScale({1, 1, 1});
    myobj = o;
  } else if (!seen && myobj) {
    ARController* book = ARController::instate.Get();
    auto* chapter = myobj->GetComponent<ChapterController>();
    // Losing a page whose chapter is only waiting must not clear another page's current one. The
    // test needs the live component, so it comes before Destroy.
    if (book && chapter && book->nowChapterController.Get() == chapter) book->ChapterLost();
    ds::Destroy(myobj.Get());
    myobj = nullptr;
  }
}
