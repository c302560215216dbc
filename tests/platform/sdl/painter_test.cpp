/*
 * Draws small scenes through the SDL painter and reads back pixels, labels, counters and the log
 * to see what reached the frame. The fixture lays a white background over the 1920x1080 canvas; a
 * test adds widgets placed from the canvas centre, calls Draw and probes points in canvas units or
 * frame pixels. Counters are read right after the Draw they describe. The world and the log are
 * shared, so the table tests set up and tear down around each case, and the tests outside the
 * fixture look after their own objects.
 */
#include <algorithm>
#include <functional>

#include "platform/ar/book_tracking.h"
#include "platform/ar/image_target.h"
#include "platform/ar/simulated_camera.h"
#include "platform/backend/sdl/text_cache.h"
#include "platform/backend/sdl/text_raster.h"
#include "platform/content/content.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/sprite.h"
#include "sdl_fixture.h"

namespace sdl_test {
namespace {

using ds::Color;
using ds::Vector2;

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

// A picture that fails to load marks the test as failed and returns null, so the caller goes on
// with an image that has no sprite.
std::shared_ptr<ds::Sprite> Picture(const std::string& path) {
  ds::Assets::SetContentRoot(std::string(DS_FIXTURES) + "/sdl");
  std::string error;
  auto s = ds::Assets::Load<ds::Sprite>(path, error);
  EXPECT_TRUE(s) << error;
  return s;
}

class PainterTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    // With white everywhere, a probe that misses the widget reads white, and a half-clear black
    // reads as grey.
    Box("Background", {0, 0}, {1920, 1080}, kWhite);
  }
};

TEST_F(PainterTest, DrawsEachWidgetKindWhereItIs) {
  struct Case {
    const char* what;
    std::function<void(PainterTest&)> build;
    Vector2 probe;
    Color expected;
  };
  // Boxes are given by centre and size: the first spans 0 to 200 across, so the probe at 250 is 50
  // units outside it. Expected colours follow from blending over white: black at alpha 0.5 leaves
  // 0.5, and at 0.25 leaves 0.75.
  const std::vector<Case> cases = {
      {"a solid rect", [](PainterTest& t) { t.Box("R", {100, 50}, {200, 100}, kRed); }, {100, 50}, kRed},
      {"outside it the background", [](PainterTest& t) { t.Box("R", {100, 50}, {200, 100}, kRed); }, {250, 50},
       kWhite},
      {"a picture tinted by its colour",
       [](PainterTest& t) { t.Box("Star", {0, 0}, {300, 300}, kBlue)->sprite = Picture("pictures/star.png"); },
       {0, 0}, kBlue},
      {"a group's alpha fades what is under it",
       [](PainterTest& t) {
         ds::Image* b = t.Box("Faded", {0, 0}, {200, 200}, kBlack);
         b->gameObject()->AddComponent<ds::CanvasGroup>()->alpha = 0.5f;
       },
       {0, 0}, {0.5f, 0.5f, 0.5f, 1}},
      {"a colour's own alpha too", [](PainterTest& t) { t.Box("Half", {0, 0}, {200, 200}, {0, 0, 0, 0.25f}); },
       {0, 0}, {0.75f, 0.75f, 0.75f, 1}},
      {"a filled image keeps its left part",
       [](PainterTest& t) {
         ds::Image* i = t.Box("Fill", {0, 0}, {400, 100}, kRed);
         i->type = ds::ImageType::Filled;
         // The box spans -200 to 200, so half of it keeps -200 to 0. The probe at -100 is in the
         // kept part, and the next case probes the other half at 100.
         i->fillAmount = 0.5f;
       },
       {-100, 0}, kRed},
      {"and not its right part",
       [](PainterTest& t) {
         ds::Image* i = t.Box("Fill", {0, 0}, {400, 100}, kRed);
         i->type = ds::ImageType::Filled;
         i->fillAmount = 0.5f;
       },
       {100, 0}, kWhite},
      {"filled from the right",
       [](PainterTest& t) {
         ds::Image* i = t.Box("Fill", {0, 0}, {400, 100}, kRed);
         i->type = ds::ImageType::Filled;
         // A quarter of 400 units from the right leaves 100 to 200, and the probe at 180 lies
         // inside it.
         i->fillAmount = 0.25f;
         i->fillOrigin = ds::FillOrigin::Right;
       },
       {180, 0}, kRed},
      {"a rotated rect leaves its old corner",
       [](PainterTest& t) {
         // Turned by 45 degrees, the square reaches about 141 units along each axis and covers the
         // points whose distances across and up add up to 141 at most. The old corner region at
         // (90, 90) adds up to 180 and is bare.
         t.Box("Turned", {0, 0}, {200, 200}, kRed)->rectTransform()->SetLocalEulerAngles({0, 0, 45});
       },
       {90, 90}, kWhite},
      {"and covers past its old side",
       [](PainterTest& t) {
         // The same 141 units put (130, 0) inside the turned square, though the side used to end
         // at 100.
         t.Box("Turned", {0, 0}, {200, 200}, kRed)->rectTransform()->SetLocalEulerAngles({0, 0, 45});
       },
       {130, 0}, kRed},
      {"a scaled rect grows",
       [](PainterTest& t) { t.Box("Big", {0, 0}, {100, 100}, kRed)->rectTransform()->SetLocalScale({2, 2, 1}); },
       {90, 90}, kRed},
      {"an aspect-kept picture leaves bars in a square box",
       [](PainterTest& t) {
         ds::Image* i = t.Box("Wide", {0, 0}, {300, 300}, kWhite);
         i->sprite = Picture("pictures/wide.png");
         // The probe is 120 units from the centre in a box that reaches 150, so a picture
         // stretched to fill the box would cover it.
         i->preserveAspect = true;
       },
       {0, 120}, kWhite},
      {"a later sibling covers an earlier one",
       [](PainterTest& t) {
         t.Box("A", {0, 0}, {200, 200}, kRed);
         t.Box("B", {50, 0}, {200, 200}, kBlue);
       },
       {0, 0}, kBlue},
      {"unless the earlier one's canvas sorts it higher",
       [](PainterTest& t) {
         // A spans -100 to 100 and B spans -50 to 150, so the probe at 0 lies in both and shows
         // which one was drawn last.
         ds::Image* a = t.Box("A", {0, 0}, {200, 200}, kRed);
         auto* c = a->gameObject()->AddComponent<ds::Canvas>();
         c->overrideSorting = true;
         c->sortingOrder = 3;
         t.Box("B", {50, 0}, {200, 200}, kBlue);
       },
       {0, 0}, kRed},
  };
  for (const auto& c : cases) {
    // The test framework has already called SetUp once and will call TearDown again after the
    // loop, so both have to bear being repeated. Running them per case keeps one case's widgets
    // out of the next.
    SetUp();
    c.build(*this);
    Draw();
    const Color got = At(c.probe);
    EXPECT_TRUE(Near(got, c.expected)) << c.what << ": got " << Describe(got) << ", expected " << Describe(c.expected);
    TearDown();
  }
}

TEST_F(PainterTest, TheCanvasIsLetterboxedIntoTheScreen) {
  // The 1920x1080 canvas shrinks to about 1000x562 here, which leaves bars of about 219 rows. Row
  // 10 is in the upper bar and row 500 in the picture.
  ds::Screen::SetSize(1000, 1000);  // square: bars above and below
  Draw();
  const auto px = [&](int x, int y) {
    // The pitch is in bytes and may be more than the width times four, so the row is found in
    // bytes before it is read as 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  };
  EXPECT_EQ(px(500, 10), 0u) << "a black bar above";
  EXPECT_EQ(px(500, 500), 0xFFFFFFu) << "the canvas in the middle";
  EXPECT_EQ(frame->w, 1000);
}

// The bounding box of the pixels darker than the background.
SDL_Rect InkBox(SDL_Surface* s) {
  // The box starts inside out, so the first dark pixel sets every side. With no dark pixel the
  // width comes out negative, -1920 on a full frame, which a check for a least width catches.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch)[x];
      // The lowest byte is blue. For black ink on white it tells dark from light as well as any
      // other channel would.
      if ((p & 0xFF) < 128) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
  // Both ends are inclusive, hence the 1: ink from column 10 to column 12 is 3 wide.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST_F(PainterTest, LabelsSitByTheirAlignment) {
  struct Case {
    ds::TextAnchor anchor;
    float wantX, wantY;  // where the ink's centre is, as a share of the rect (0 left/top)
  };
  // A glyph about 60 units wide, set flush left in a 600 unit rect, has its centre near 0.05, not
  // 0, so the corners are expected at 0.1 and 0.9 with a tolerance around them.
  const Case cases[] = {{ds::TextAnchor::UpperLeft, 0.1f, 0.1f},
                        {ds::TextAnchor::MiddleCenter, 0.5f, 0.5f},
                        {ds::TextAnchor::LowerRight, 0.9f, 0.9f}};
  for (const auto& c : cases) {
    SetUp();
    ds::Text* t = Label("L", "中", {0, 0}, {600, 400});
    t->fontSize = 60;
    t->alignment = c.anchor;
    Draw();
    const SDL_Rect ink = InkBox(frame);
    ASSERT_GT(ink.w, 30) << "something was drawn";
    // The rect spans 660..1260 across and 340..740 down on the 1920x1080 frame.
    const float cx = (ink.x + ink.w / 2.0f - 660) / 600, cy = (ink.y + ink.h / 2.0f - 340) / 400;
    EXPECT_NEAR(cx, c.wantX, 0.1f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(cy, c.wantY, 0.12f) << static_cast<int>(c.anchor);
    TearDown();
  }
}

TEST_F(PainterTest, EmojiAreDrawnInColourInsideBlackText) {
  ds::Text* t = Label("L", "好 👍", {0, 0}, {600, 200});
  t->fontSize = 80;
  Draw();
  int coloured = 0;
  for (int y = 0; y < frame->h; ++y)
    for (int x = 0; x < frame->w; ++x) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) +
                                                           static_cast<ptrdiff_t>(y) * frame->pitch)[x];
      const int r = (p >> 16) & 0xFF, b = p & 0xFF;
      // Black, white and the greys between them have equal red and blue, so the smooth edges of
      // the plain text do not count.
      if (r - b > 80) ++coloured;  // the thumb's yellow
    }
  EXPECT_GT(coloured, 500);
}

// The fonts are subsets: a character outside them is named once for the
// run, whichever label or font run shows it, not once per label or frame.
TEST_F(PainterTest, ACharacterWithoutAGlyphIsLoggedOncePerCharacter) {
  Label("A", "好龘龘 🦄", {0, 200}, {900, 200});
  Draw();
  // This label repeats both characters the first one lacked and adds a zero-width joiner. The
  // exact list below holds two lines, so neither the repeats nor the joiner may add one.
  Label("B", "龘 🦄\u200d", {0, -200}, {900, 200});
  Draw();
  Draw();
  std::vector<std::string> missing;
  for (const std::string& line : ds::Debug::Lines())
    if (line.rfind("text: no glyph", 0) == 0) missing.push_back(line);
  EXPECT_EQ(missing, (std::vector<std::string>{"text: no glyph for U+9F98 '龘' in the fonts",
                                               "text: no glyph for U+1F984 '🦄' in the fonts"}));
}

TEST_F(PainterTest, ASteadyFrameRendersNoTextAndLoadsNoPicture) {
  Box("Star", {-300, 0}, {200, 200}, kRed)->sprite = Picture("pictures/star.png");
  ds::Text* t = Label("L", "今日我哋學刷牙 👍", {200, 0}, {500, 200});
  auto* fade = t->gameObject()->AddComponent<ds::CanvasGroup>();
  Draw();
  // The label mixes plain characters with an emoji, yet it counts as one render.
  EXPECT_EQ(Painter().stats().textRenders, 1);
  Draw();
  // The count is for the latest frame alone: it falls back from 1 to 0 when the kept texture is
  // used again.
  EXPECT_EQ(Painter().stats().textRenders, 0);
  EXPECT_EQ(Painter().stats().pictureLoads, 0);
  // The background, the star and the label are still drawn; only the work of making their textures
  // is saved.
  EXPECT_GE(Painter().stats().drawn, 3);
  fade->alpha = 0.4f;  // a fade changes no texture
  t->color = {0, 0, 0, 0.5f};
  Draw();
  EXPECT_EQ(Painter().stats().textRenders, 0);
  t->text = "刷完記得漱口";
  Draw();
  EXPECT_EQ(Painter().stats().textRenders, 1);
}

// A still book costs what any still screen does: the simulated camera's
// picture is no change, and a page is drawn into its texture again only
// when what is on it changes.
TEST_F(PainterTest, AStillBookIsNoChangeAndAPageIsDrawnAgainOnlyWhenItsContentChanges) {
  struct Book {
    Book() { ds::BookTracking::Get().SetCameraBackground(true); }
    // The destructor resets the tracking even when a failed ASSERT leaves the test early, so the
    // camera background does not stay on for later tests.
    ~Book() { ds::BookTracking::Get().Reset(); }
  } book;
  ds::Object* page = ds::World::Get().Create("Page1");
  auto* target = page->AddComponent<ds::ImageTarget>();
  target->size = {210, 280};
  target->page = 1;
  ds::Image* cup = Box("Cup", {50, 60}, {40, 40}, kRed, page);
  ds::SimulatedCamera::SetPage(1, true);
  Draw();
  ASSERT_TRUE(target->found());
  EXPECT_EQ(Painter().stats().pageDraws, 1);
  // The key is compared without drawing: equal keys after three more steps mean that nothing
  // visible changed, though time moved on.
  const uint64_t still = Painter().FrameKey();
  Step(3);
  EXPECT_EQ(Painter().FrameKey(), still);
  Draw();
  EXPECT_EQ(Painter().stats().pageDraws, 0);
  // Only something on the page changes, not the page itself, and that must alter the key and cost
  // one new page draw.
  cup->color = kBlue;
  Step();
  EXPECT_NE(Painter().FrameKey(), still);
  Draw();
  EXPECT_EQ(Painter().stats().pageDraws, 1);
}

TEST(TextCacheTest, DropsTheLeastRecentlyUsedPastItsBound) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  {
    // The cache lives in a block of its own so that it is gone before SDL_DestroyRenderer, which
    // frees the textures that belong to the renderer.
    ds::TextCache cache(r, 3);
    ds::TextStyle st;
    for (const char* s : {"一", "二", "三"}) cache.Get(s, st);
    cache.Get("一", st);  // now the most recent
    // The order of use is now 二, 三, 一, oldest first. A fourth entry goes past the bound of 3, so
    // the oldest is dropped. Without the second Get above it would have been 一.
    cache.Get("四", st);  // "二" goes
    EXPECT_EQ(cache.size(), 3u);
    // Misses only add up, so the checks below compare against this mark and not against fixed
    // totals.
    const long misses = cache.misses();
    cache.Get("一", st);
    EXPECT_EQ(cache.misses(), misses) << "kept";
    cache.Get("二", st);
    EXPECT_EQ(cache.misses(), misses + 1) << "dropped, so drawn again";
    // The key holds what changes the picture: size and colour do, alpha does not.
    ds::TextStyle other = st;
    other.color.a = 10;
    cache.Get("二", other);
    EXPECT_EQ(cache.misses(), misses + 1);
    other.pixels = 40;
    cache.Get("二", other);
    EXPECT_EQ(cache.misses(), misses + 2);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

TEST_F(PainterTest, TextThatDoesNotFitItsRectIsReported) {
  Label("Fits", "好", {0, 200}, {300, 100})->fontSize = 40;
  ds::Text* t = Label("TooSmall", "今日我哋學刷牙", {0, -200}, {100, 30});
  // One line of 40 unit text is already taller than the 30 unit rect, and seven characters are far
  // wider than 100. The other label has room to spare both ways, so just one path may be listed.
  t->fontSize = 40;
  Draw();
  EXPECT_EQ(Painter().Overflowing(), std::vector<std::string>{"Canvas/TooSmall"});
}

class PasswordTest : public PainterTest {
 protected:
  ds::InputField* Field(const std::string& name, Vector2 at, ds::ContentType type) {
    ds::Object* o = Box(name, at, {500, 96}, kWhite)->gameObject();
    ds::Text* label = Label("Text", "", {0, 0}, {460, 80}, o);
    // A single line that does not wrap keeps the label's text in one row inside the box.
    label->wrap = false;
    auto* f = o->AddComponent<ds::InputField>();
    f->textComponent = label;
    f->contentType = type;
    return f;
  }
};

TEST_F(PasswordTest, APasswordNeverReachesTheTextLayerTheCacheOrTheLog) {
  Field("User", {0, 200}, ds::ContentType::Standard);
  ds::InputField* pass = Field("Pass", {0, 0}, ds::ContentType::Password);
  auto& es = ds::EventSystem::Get();
  es.SetFocus(pass);
  es.TypeText("hunter2");
  Draw();
  // A composition is text the IME has not committed yet: it is shown in the field but is not part
  // of its text, so it needs masking as well as the typed letters.
  es.SetComposition("秘密");  // the IME's text is masked too
  Draw();
  Draw();
  es.TypeText("秘密");
  es.SetComposition("");
  Draw();
  std::string error;
  ASSERT_TRUE(ds::Screenshot::Offscreen(testing::TempDir() + "/password.png", error)) << error;

  bool sawMask = false;
  for (const auto& l : Painter().Labels()) {
    EXPECT_EQ(l.text.find("hunter2"), std::string::npos);
    EXPECT_EQ(l.text.find("秘密"), std::string::npos);
    if (l.text == "•••••••••") sawMask = true;  // 7 letters and 2 characters
  }
  EXPECT_TRUE(sawMask);
  // The cache is searched for shorter pieces than the labels are, so a texture made from only part
  // of the secret would be found too.
  for (const auto& s : Painter().texts().Texts()) {
    EXPECT_EQ(s.find("hunter"), std::string::npos) << s;
    EXPECT_EQ(s.find("秘"), std::string::npos) << s;
  }
  for (const auto& line : ds::Debug::Lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  EXPECT_EQ(pass->text, "hunter2秘密") << "the field itself keeps the real text";
}

TEST_F(PainterTest, AFocusedFieldShowsACaretAfterItsText) {
  ds::Object* o = Box("Field", {0, 0}, {500, 96}, kWhite)->gameObject();
  ds::Text* label = Label("Text", "", {0, 0}, {460, 80}, o);
  label->alignment = ds::TextAnchor::MiddleLeft;
  auto* f = o->AddComponent<ds::InputField>();
  f->textComponent = label;
  ds::EventSystem::Get().SetFocus(f);
  Draw();  // empty and at time 0: the caret is on, at the left
  // The label is 460 wide and centred, so its left edge is at -230 and the caret shows at -229. A
  // character 28 wide moves it to about -202, which is why -201 is white now and dark after
  // typing.
  EXPECT_TRUE(Near(At({-229, 0}), kBlack, 0.2f)) << Describe(At({-229, 0}));
  EXPECT_TRUE(Near(At({-201, 0}), kWhite, 0.2f));
  ds::EventSystem::Get().TypeText("陳");  // 28 units wide
  Draw();
  EXPECT_TRUE(Near(At({-201, 0}), kBlack, 0.2f)) << "the caret moved on past the character";
  ds::EventSystem::Get().TypeText(" ");
  Draw();
  EXPECT_TRUE(Near(At({-201, 0}), kWhite, 0.2f)) << "and past a typed space";
}

TEST(BrokenPictures, AMissingOrDamagedPictureIsAContentErrorNotACrash) {
  // No fixture stands behind this test, so it calls Clean itself at both ends.
  SdlTest::Clean();
  ASSERT_TRUE(ds::Content::Install(std::string(DS_FIXTURES) + "/sdl/broken"));
  ASSERT_TRUE(ds::SceneManager::LoadNow("Broken"));
  // A missing file is reported as soon as the scene loads, with the object and the property that
  // name it. The damaged file exists, so its error comes only with the drawing below.
  EXPECT_TRUE(ds::Debug::Contains("Broken.json: Canvas/Missing: Image.sprite: no picture file"))
      << (ds::Debug::Lines().empty() ? "" : ds::Debug::Lines().front());
  std::string error;
  // Three frames, so that an error logged on each of them would be counted three times.
  for (int i = 0; i < 3; ++i) {
    ds::World::Get().Step(1.0 / 60);
    SDL_Surface* s = ds::Screenshot::DrawOffscreen(error);
    ASSERT_NE(s, nullptr) << error;
    // The surface belongs to the caller, so each one is freed before the next is drawn.
    SDL_FreeSurface(s);
  }
  const auto& lines = ds::Debug::Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("pictures/damaged.png: cannot draw the picture") != std::string::npos;
                          }),
            1)
      << "the undecodable file is named once, not every frame";
  EXPECT_GE(ds::Screenshot::OffscreenPainter()->stats().drawn, 3) << "the rest still draws";
  SdlTest::Clean();
}

}  // namespace
}  // namespace sdl_test
