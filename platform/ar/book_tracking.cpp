/*
 * Turns camera results into a pose and a found flag for each registered page target, and routes
 * taps back through those poses onto page content. Step runs once per tracking phase: it asks for
 * a camera when the book opens, resends the page set if targets changed, then applies either the
 * pipeline's newest poses or the simulated layout. Without a pipeline the simulated branch runs,
 * so closing the camera is enough to switch over. Page results are matched by picture name through
 * pageSetPictures_, whose order must equal that of the models last sent.
 */
#include "platform/ar/book_tracking.h"

#include <algorithm>
#include <map>

#include "platform/ar/box_collider.h"
#include "platform/ar/camera_feed.h"
#include "platform/ar/image_target.h"
#include "platform/ar/simulated_camera.h"
#include "platform/ar/vision_library.h"
#include "platform/core/asset.h"
#include "platform/core/content_reader.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

namespace ds {
namespace {

constexpr Vector2 kSimulatedCamera{640, 480};

// Page units (y up, origin at the page's centre) -> pixels of its picture at `picture` size.
Homography PageToPicture(Vector2 size, double pw, double ph) {
  // For a 200 x 100 page and a 1000 x 500 picture the scales are 5 and -5 with offsets 500 and
  // 250, so the page's top right corner (100, 50) lands on pixel (1000, 0).
  Homography h;
  h.m[0] = pw / size.x;
  h.m[2] = pw / 2;
  h.m[4] = -ph / size.y;
  h.m[5] = ph / 2;
  return h;
}

// Lives as long as the process and is keyed by picture name, so a page met again in a later scene
// is not computed again. Only models that loaded are stored.
struct FeatureCache {
  std::map<std::string, std::shared_ptr<const PageModel>> byPicture;
};

// The engine's feed as the recognition library reads it.
class FeedSupply : public FrameSupply {
 public:
  explicit FeedSupply(std::shared_ptr<CameraFeed> feed) : feed_(std::move(feed)) {}
  bool Take(std::vector<uint8_t>& bgr, int& width, int& height, uint64_t& serial) override {
    // The caller's buffer goes to the feed for a later frame, as the feed's own reader's does.
    frame_.bgr.swap(bgr);
    // The feed compares against this serial, so the caller's own count decides what is new. When
    // nothing is newer the feed leaves frame_ alone, and the second swap hands the caller its
    // buffer back.
    frame_.serial = serial;
    const bool taken = feed_->Take(frame_);
    bgr.swap(frame_.bgr);
    width = frame_.width;
    height = frame_.height;
    serial = frame_.serial;
    return taken;
  }
  void WaitForFrame(uint64_t serial, int ms) override { feed_->WaitForFrame(serial, ms); }
  std::string failure() const override { return feed_->failure(); }
  std::string description() const override { return feed_->description(); }

 private:
  std::shared_ptr<CameraFeed> feed_;
  CameraFeed::Frame frame_;
};
FeatureCache& Features() {
  static FeatureCache c;
  return c;
}

// Walks a page's content in tree order, calling `at(object, component)`
// for every collider and every drawn graphic that takes hits.
template <class F>
void HittableWalk(Object* o, bool underCanvas, const F& at) {
  // An inactive or destroyed object ends the walk for its whole subtree.
  if (!o->activeSelf() || o->IsDestroyed()) return;
  // One disabled canvas hides the graphics of everything below it, and an enabled canvas deeper
  // down cannot bring them back. Colliders ignore this flag.
  bool drawn = underCanvas;
  for (const auto& c : o->components())
    if (auto* cv = dynamic_cast<Canvas*>(c.get())) drawn = drawn && cv->enabled();
  for (const auto& c : o->components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    if (dynamic_cast<BoxCollider*>(c.get())) at(o, c.get());
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && drawn && g->raycastTarget) at(o, c.get());
  }
  for (const auto& ch : o->children()) HittableWalk(ch.get(), drawn, at);
}

// The deepest hit in tree order: a collider or a hittable graphic that holds the point.
void HitWalk(Object* o, Vector2 p, Object*& hit) {
  // Each match overwrites the last, so children win over parents and later siblings over earlier
  // ones. Both kinds of component are asked with the same point in page units.
  HittableWalk(o, true, [&](Object* at, Component* c) {
    if (auto* box = dynamic_cast<BoxCollider*>(c); box ? box->ContainsPagePoint(p)
                                                       : static_cast<Graphic*>(c)->ContainsScreenPoint(p))
      hit = at;
  });
}

const ImageTarget* PageOf(const Object* o) {
  for (; o; o = o->parent())
    if (const auto* t = o->GetComponent<ImageTarget>()) return t;
  return nullptr;
}

}  // namespace

BookTracking& BookTracking::Get() {
  static BookTracking t;
  return t;
}

// Defined here because the header only forward-declares VisionPipeline, and destroying a
// unique_ptr needs the complete type.
BookTracking::~BookTracking() = default;

// The first Get() hooks the tracking into the frame loop and the event system. The callbacks call
// Get() again, so they must not run until this constructor has returned.
BookTracking::BookTracking() {
  World::Get().AddPhase(Phase::Tracking, [] { Get().Step(Time::deltaTime); });
  EventSystem::Get().SetBehindRaycaster([](Vector2 screen) { return Get().Raycast(screen); });
  EventSystem::Get().SetBehindPlaces({[](std::vector<Object*>& out) { Get().Hittables(out); },
                                      [](const Object* o, Vector2 page, Vector2& screen) {
                                        const ImageTarget* t = PageOf(o);
                                        // False means the object belongs to no page. An object on
                                        // a page that is out of view still answers true, with a
                                        // point far off screen.
                                        if (!t) return false;
                                        // A page out of view is nowhere on screen.
                                        screen = t->found() ? Get().PageToScreen(*t, page) : Vector2{-1e9f, -1e9f};
                                        return true;
                                      }});
}

// A failed open leaves pipeline_ as it was and records the reason. Success does not clear an
// earlier trouble; Step does that once a frame arrives.
bool BookTracking::OpenCamera(const std::string& camera, bool threaded, std::string& error) {
  VisionLibrary* vision = VisionLibrary::Get(&error);
  auto pipeline = vision ? vision->OpenCamera(camera, threaded, error) : nullptr;
  if (!pipeline) {
    cameraTrouble_ = error;
    return false;
  }
  Use(std::move(pipeline));
  return true;
}

void BookTracking::OpenFeed(std::shared_ptr<CameraFeed> feed, bool threaded) {
  std::string why;
  VisionLibrary* vision = VisionLibrary::Get(&why);
  if (!vision) {
    Debug::Log("book camera: " + why + "; the picture book uses the simulated camera");
    cameraTrouble_ = why;
    return;
  }
  // The adapter shares ownership of the feed, so the producer and the pipeline can each let go of
  // it in their own time.
  Use(vision->OpenSupply(std::make_unique<FeedSupply>(std::move(feed)), threaded));
}

void BookTracking::Use(std::unique_ptr<VisionPipeline> pipeline) {
  // Destroys the old pipeline before the new one takes its place. The new one has not been given
  // this book's pages, hence the dirty flag.
  pipeline_.reset();
  pipeline_ = std::move(pipeline);
  pagesDirty_ = true;
}

// An open pipeline without picture data counts as no frame; cameraSize() then answers 640 x 480.
bool BookTracking::HasFrame() const { return pipeline_ && pipeline_->frame().bgr; }

void BookTracking::BookOpened() {
  // Asks only while no pipeline is open, so reopening the book with a working camera does nothing.
  if (cameraWanted && simulated()) cameraWanted();
}

void BookTracking::CloseCamera() { pipeline_.reset(); }

std::string BookTracking::cameraName() const {
  return pipeline_ ? pipeline_->description() : "the simulated camera";
}

BookTracking::Picture BookTracking::CameraPicture() const {
  Picture p;
  if (!HasFrame()) return p;
  const VisionFrame& f = pipeline_->frame();
  // Only the pointer is copied; the pixels stay with the pipeline.
  p.bgr = f.bgr;
  p.width = f.width;
  p.height = f.height;
  p.stride = f.stride;
  p.serial = f.serial;
  return p;
}

Vector2 BookTracking::cameraSize() const {
  if (HasFrame()) return {static_cast<float>(pipeline_->frame().width), static_cast<float>(pipeline_->frame().height)};
  return kSimulatedCamera;
}

Vector2 BookTracking::CameraToScreen(Vector2 c) const {
  const Vector2 cam = cameraSize();
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // The larger ratio covers the screen and crops the rest. A 640 x 480 picture on 1920 x 1080
  // gives k = 3, ox = 0 and oy = -180, so its centre (320, 240) lands on (960, 540) and 180 pixels
  // are cut at top and bottom.
  const float k = std::max(w / cam.x, h / cam.y);
  const float ox = (w - cam.x * k) / 2, oy = (h - cam.y * k) / 2;
  return {ox + c.x * k, h - (oy + c.y * k)};
}

Vector2 BookTracking::ScreenToCamera(Vector2 s) const {
  const Vector2 cam = cameraSize();
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // Must use the same scale and offsets as CameraToScreen, or taps would drift away from what is
  // drawn under them.
  const float k = std::max(w / cam.x, h / cam.y);
  const float ox = (w - cam.x * k) / 2, oy = (h - cam.y * k) / 2;
  return {(s.x - ox) / k, (h - s.y - oy) / k};
}

Vector2 BookTracking::PageToScreen(const ImageTarget& t, Vector2 page) const {
  return CameraToScreen(t.pose().Apply(page));
}

Object* BookTracking::Raycast(Vector2 screen) {
  const Vector2 cam = ScreenToCamera(screen);
  // Later targets are drawn over earlier ones.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    ImageTarget* t = *it;
    if (!t->found() || !t->gameObject()->ActiveInHierarchy()) continue;
    // The pose maps page units to camera pixels, so its inverse brings the tap into the units in
    // which the content is laid out.
    const Vector2 p = t->pose().Inverse().Apply(cam);
    Object* hit = nullptr;
    HitWalk(t->gameObject(), p, hit);
    // A page with nothing under the point lets the tap through to the targets drawn before it.
    if (hit) return hit;
  }
  return nullptr;
}

void BookTracking::Hittables(std::vector<Object*>& out) const {
  for (ImageTarget* t : targets_) {
    if (!t->found() || !t->gameObject()->ActiveInHierarchy()) continue;
    HittableWalk(t->gameObject(), true, [&out](Object* o, Component*) {
      // An object with both a collider and a graphic is reported twice in a row, so comparing with
      // the last entry is enough to list it once.
      if (out.empty() || out.back() != o) out.push_back(o);
    });
  }
}

void BookTracking::Add(ImageTarget* t) {
  // Adding a target again does not duplicate it, but still marks it for a refresh and resends the
  // pages.
  if (std::find(targets_.begin(), targets_.end(), t) == targets_.end()) targets_.push_back(t);
  t->fresh = true;
  pagesDirty_ = true;
}

void BookTracking::Remove(ImageTarget* t) {
  // targets_ holds plain pointers, so a target must be removed before it is destroyed. Removing
  // one that is not listed changes nothing in the list.
  targets_.erase(std::remove(targets_.begin(), targets_.end(), t), targets_.end());
  pagesDirty_ = true;
}

void BookTracking::SendPages() {
  // Cleared even without a pipeline, because Use() sets it again when one arrives.
  pagesDirty_ = false;
  if (!pipeline_) return;
  std::vector<std::shared_ptr<const PageModel>> pages;
  pageSetPictures_.clear();
  VisionLibrary* vision = VisionLibrary::Get();
  for (ImageTarget* t : targets_) {
    // Targets that share a picture share one tracker page.
    if (!vision || t->picture.empty() ||
        std::find(pageSetPictures_.begin(), pageSetPictures_.end(), t->picture) != pageSetPictures_.end())
      continue;
    auto& cache = Features().byPicture;
    auto it = cache.find(t->picture);
    // A picture that fails to load is not cached, so it is tried and logged again at the next
    // resend.
    if (it == cache.end()) {
      std::string error;
      std::string bytes;
      const std::string shown = ContentReader::Shown(t->picture);
      const bool read = ContentReader::ReadAll(t->picture, bytes, error);
      if (!read) error = "no page picture '" + shown + "'";
      std::shared_ptr<const PageModel> model = read ? vision->Page(bytes, shown, cacheDir, error) : nullptr;
      if (!model) {
        Debug::Log(t->gameObject()->Path() + ": ImageTarget.picture: " + error);
        continue;
      }
      // A low score only warns; the page is still sent. Being inside the cache miss, the warning
      // comes once per picture.
      if (model->textureScore() < kMinTextureScore)
        Debug::Log(t->picture + ": page picture scores " + std::to_string(model->textureScore()) +
                   " of 100 for recognition (" + std::to_string(kMinTextureScore) + " needed): it will be found poorly");
      it = cache.emplace(t->picture, std::move(model)).first;
    }
    // Both lists grow together: if the second of three pictures fails, the third gets index 1 in
    // each.
    pageSetPictures_.push_back(t->picture);
    pages.push_back(it->second);
  }
  // The new id lets Apply tell results for this set from late ones that number the pages of an
  // earlier set.
  pipeline_->SetPages(std::move(pages), ++pageSetId_);
}

void BookTracking::Keys() {
  static const char* const names[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (int n = 1; n <= 9; ++n)
    if (Input::GetKeyUp(names[n - 1])) SimulatedCamera::SetPage(n, !SimulatedCamera::PageVisible(n));
}

void BookTracking::StepSimulated() {
  // The simulated camera holds at most two pages, side by side when two.
  int shown[kMaxPages] = {0, 0};
  int count = 0;
  // Visible pages without a target take no place, so they cannot crowd out pages the scene has.
  for (int page : SimulatedCamera::VisiblePages()) {
    if (count == kMaxPages) break;
    if (std::any_of(targets_.begin(), targets_.end(), [&](const ImageTarget* t) { return t->page == page; }))
      shown[count++] = page;
  }
  for (ImageTarget* t : targets_) {
    int slot = -1;
    for (int i = 0; i < count; ++i)
      if (shown[i] == t->page && t->page != 0) slot = i;
    if (slot < 0) {
      t->SetFound(false);
      continue;
    }
    const Vector2 cam = kSimulatedCamera;
    // Within the part of the picture that a wide screen shows (it crops a 4:3 camera).
    const float k = std::min(0.66f * cam.y / t->size.y, (count == 2 ? 0.46f : 0.9f) * cam.x / t->size.x);
    // Two pages centre at x = 160 and 480. The width limit of 0.46 * 640 = 294.4 keeps the left
    // one between 12.8 and 307.2, clear of the right one, which starts at 332.8 or later.
    const float cx = count == 2 ? cam.x * (slot == 0 ? 0.25f : 0.75f) : cam.x / 2;
    Homography h;
    h.m[0] = k;
    h.m[2] = cx;
    h.m[4] = -k;
    h.m[5] = cam.y / 2;
    // The pose goes in first, so a target is not marked found while it still holds an older place.
    t->SetPose(h);
    t->SetFound(true);
  }
}

void BookTracking::Apply(const std::vector<VisionPose>& poses, uint64_t pageSet) {
  for (ImageTarget* t : targets_) {
    const VisionPose* seen = nullptr;
    // Indices from another page set could name the wrong picture, so such a result counts as a
    // frame in which no page was seen.
    if (pageSet == pageSetId_)
      for (const VisionPose& p : poses)
        if (p.page >= 0 && static_cast<size_t>(p.page) < pageSetPictures_.size() &&
            pageSetPictures_[static_cast<size_t>(p.page)] == t->picture)
          seen = &p;
    if (seen) {
      // A picture in pageSetPictures_ was cached by SendPages, so this lookup finds a model and
      // does not insert an empty one.
      const PageModel& f = *Features().byPicture[t->picture];
      Homography pic;
      for (int i = 0; i < 9; ++i) pic.m[i] = seen->homography[i];
      // The right factor acts first: page units to picture pixels, then picture pixels to camera
      // pixels.
      t->SetPose(pic * PageToPicture(t->size, f.width(), f.height()));
      t->SetFound(true);
      t->missed = 0;
    } else if (t->found() && ++t->missed > lostAfterFrames) {
      t->SetFound(false);
    }
  }
}

void BookTracking::Step(double dt) {
  // A scene with pages or the camera picture is the book opening: where the
  // camera waits for that, it is asked for now.
  const bool shown = cameraBackground || !targets_.empty();
  // Comes before SendPages because the callback may open a camera, which then gets its pages in
  // this same step.
  if (shown && !bookShown_) BookOpened();
  bookShown_ = shown;
  if (pagesDirty_) SendPages();
  for (ImageTarget* t : targets_)
    if (t->fresh) t->Refresh();
  if (!pipeline_) {
    if (pageKeys) Keys();
    StepSimulated();
    return;
  }
  if (std::string why = pipeline_->failure(); !why.empty()) {
    Debug::Log("book camera: " + why + "; the picture book uses the simulated camera");
    cameraTrouble_ = why;
    // Targets keep their state for the rest of this step; the next one takes the simulated branch
    // and sets them all.
    CloseCamera();
    return;
  }
  // Apply runs only for a new camera frame, so screen frames in between do not count as misses.
  if (pipeline_->Poll(dt)) {
    if (!cameraTrouble_.empty()) cameraTrouble_.clear();
    const VisionFrame& f = pipeline_->frame();
    trackMs_ = f.trackMs;
    Apply(f.poses, f.pageSet);
  }
}

void BookTracking::Reset() {
  CloseCamera();
  SimulatedCamera::Clear();
  cameraBackground = false;
  pageKeys = false;
  lostAfterFrames = 4;
  // pageSetId_ is not reset, so ids keep rising and none is used for two sets.
  pagesDirty_ = true;
  cameraTrouble_.clear();
  cameraWanted = nullptr;
  bookShown_ = false;
}

}  // namespace ds
