// The food-ordering game on its real scene: dishes tapped onto and off the
// tray in both difficulties, the read-back text and the clips in tray order,
// the clip list's faults, and no record for anyone.
#include <gtest/gtest.h>

#include "games/selection/ft_levels.h"
#include "games/single/food_item_clicker.h"
#include "games/single/order_game_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/item.h"
#include "single_scene_fixture.h"

namespace {

using namespace single_test;
using Game = OrderGameController;

Game& G() { return *Game::Instate.Get(); }

class OrderGameTest : public SingleSceneTest {
 protected:
  void Open(bool easy, const std::string& account = "") {
    context = MakeContext(account);
    OpenMiniGame(context, 9, easy);
    ASSERT_EQ(ds::SceneManager::ActiveSceneName(), "OrderGame");
    ASSERT_TRUE(Game::Instate);
  }
  static void Begin() { Click("Canvas/IntroScreen/StartBtn"); }
  static void Confirm() { Click("Canvas/MainScreen/ConfirmBtn"); }
  // Taps the dish that reads `name`, wherever it is.
  static void TapDish(const std::string& name) {
    dstest::ClickText(name);
    Step();
  }
  static std::vector<std::string> Tray() {
    std::vector<std::string> out;
    for (const auto& c : G().RightPlace->children()) out.push_back(c->GetComponent<FoodItemClicker>()->item->name);
    return out;
  }
  static const std::vector<General::Item*> Menu() {
    std::vector<General::Item*> out;
    for (const auto& item : G().level->levels[0].items) out.push_back(item.get());
    return out;
  }
  // The clip names the read-back plays, in order, until it ends.
  static std::vector<std::string> Heard() {
    std::vector<std::string> heard;
    const ds::AudioClip* last = nullptr;
    bool was = false;
    for (int frame = 0; frame < 60 * 30 && (G().isPlaying || G().audio->IsPlaying()); ++frame) {
      const ds::AudioClip* now = G().audio->clip.get();
      const bool playing = G().audio->IsPlaying();
      if (playing && now && (now != last || !was)) heard.push_back(now->name);
      last = now;
      was = playing;
      Step();
    }
    return heard;
  }
  SceneHelper* context = nullptr;
};

TEST_F(OrderGameTest, EasyTrayHoldsTwoAndATapTakesADishOffAgain) {
  Open(true);
  Begin();
  EXPECT_EQ(G().Anwser, 2);
  EXPECT_EQ(G().ChoicePlace->childCount(), 8);
  EXPECT_EQ(ds::Find("Canvas/MainScreen/TrayText")->GetComponent<ds::Text>()->text, "請揀2樣食物放落托盤");
  TapDish("漢堡包");
  TapDish("薯條");
  TapDish("可樂");  // the tray is full: nothing happens
  EXPECT_EQ(Tray(), (std::vector<std::string>{"漢堡包", "薯條"}));
  EXPECT_EQ(G().ChoicePlace->childCount(), 6);
  // Off the tray: it goes back to the end of the menu and frees a place.
  TapDish("漢堡包");
  EXPECT_EQ(Tray(), (std::vector<std::string>{"薯條"}));
  EXPECT_EQ(G().ChoicePlace->GetChild(G().ChoicePlace->childCount() - 1)->GetComponent<FoodItemClicker>()->item->name,
            "漢堡包");
  TapDish("可樂");
  EXPECT_EQ(Tray(), (std::vector<std::string>{"薯條", "可樂"}));
}

TEST_F(OrderGameTest, TheReadBackFollowsTheTrayOrder) {
  Open(false);
  Begin();
  EXPECT_EQ(G().Anwser, 4);
  // Hard mode: the same menu as easy mode.
  EXPECT_EQ(G().ChoicePlace->childCount(), 8);
  TapDish("雞翼");
  TapDish("奶茶");
  TapDish("雞翼");  // off, and back on: now last
  TapDish("雞翼");
  TapDish("雪糕");
  EXPECT_EQ(Tray(), (std::vector<std::string>{"奶茶", "雞翼", "雪糕"}));
  Confirm();
  ASSERT_EQ(G().state, Game::State::Result);
  EXPECT_EQ(ds::Find("Canvas/ResultScreen/ResultText")->GetComponent<ds::Text>()->text, "你點咗：奶茶,雞翼,雪糕");
  // The pictures are what was ordered, in tray order, left to right; the spare slot stays hidden.
  const ds::Object* row = G().ResultPictures.Get();
  ASSERT_EQ(row->childCount(), 4);
  const char* ordered[] = {"milk_tea", "wings", "ice_cream"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(ordered[i]);
    const ds::Object* slot = row->GetChild(i);
    EXPECT_TRUE(slot->activeSelf());
    const auto& sprite = slot->GetComponent<ds::Image>()->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->path, std::string("pictures/games/order_game/") + ordered[i] + ".png");
    if (i > 0) EXPECT_GT(slot->rectTransform()->anchoredPosition.x, row->GetChild(i - 1)->rectTransform()->anchoredPosition.x);
  }
  EXPECT_FALSE(row->GetChild(3)->activeSelf());
  ASSERT_TRUE(G().isPlaying);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"you_ordered", "milk_tea", "wings", "ice_cream"}));
  EXPECT_FALSE(G().isPlaying);
  EXPECT_EQ(G().SkippedClips(), 0);
  // 再聽一次 plays it all again; a second call while it runs is ignored.
  Click("Canvas/ResultScreen/ListenBtn");
  G().playAudio();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"you_ordered", "milk_tea", "wings", "ice_cream"}));
}

TEST_F(OrderGameTest, EachClipStartsWithinATenthOfASecondOfTheLast) {
  Open(true);
  Begin();
  TapDish("熱狗");
  TapDish("粟米杯");
  Confirm();
  const ds::AudioClip* opening = G().clips[0].get();
  const float started = ds::Time::time;
  ASSERT_EQ(G().audio->clip.get(), opening);
  // Wait for the opening to end, then count the frames until the next clip.
  while (G().audio->IsPlaying()) Step();
  const float ended = ds::Time::time;
  while (!G().audio->IsPlaying() && G().isPlaying) Step();
  EXPECT_LE(ds::Time::time - ended, 0.1f + 1.0f / 60 + 1e-4f);
  EXPECT_GE(ended - started, opening->length - 0.05f);
  EXPECT_EQ(G().audio->clip->name, "hot_dog");
}

TEST_F(OrderGameTest, ConfirmWithAnEmptyTrayDoesNothing) {
  Open(true);
  Begin();
  Confirm();
  EXPECT_EQ(G().state, Game::State::Playing);
  EXPECT_FALSE(G().isPlaying);
}

TEST_F(OrderGameTest, NamesAreReplacedLiterallyAndMissingClipsAreSkipped) {
  Open(true);
  Begin();
  // A dish whose name looks like a format, and a clip list one short.
  G().resultMsg = "{0} / {0}%s";
  G().clips.pop_back();  // the last dish (熱狗) has no clip now
  TapDish("熱狗");
  TapDish("漢堡包");
  Confirm();
  EXPECT_EQ(ds::Find("Canvas/ResultScreen/ResultText")->GetComponent<ds::Text>()->text, "熱狗,漢堡包 / 熱狗,漢堡包%s");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"you_ordered", "burger"}));
  EXPECT_EQ(G().SkippedClips(), 1);
}

TEST_F(OrderGameTest, NoRecordForALoggedInChildAndEasyWithoutAContext) {
  Open(false, "S1|Amy");
  ASSERT_TRUE(LoginController::instate->isLogin);
  Begin();
  TapDish("漢堡包");
  Confirm();
  Heard();
  EXPECT_EQ(context->log, "");
  EXPECT_TRUE(OutboxEmpty());

  Clean();
  ASSERT_TRUE(ds::Content::Install(DS_SOURCE_DIR "/content"));
  LoadAlone("OrderGame");
  EXPECT_TRUE(G().isEasy);
  EXPECT_EQ(G().Anwser, 2);
  Click("Canvas/IntroScreen/BackBtn");
  Step(2);
  EXPECT_EQ(ds::SceneManager::ActiveSceneName(), "Main");
}

}  // namespace
