// Switch scanning on every game scene as it opens (seeded) and once its
// start button is pressed: the stops a child meets, in reading order (rows
// from the top, each from the left), each by what it reads, a stop without
// words by its parent and name. A control left out, a covered one let in,
// a book page's things missed or a row read out of order shows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ar/simulated_camera.h"
#include "platform/ui/access_text.h"
#include "platform/ui/switch_scan.h"
#include "support/game_scene_test.h"

namespace {

using Stops = std::vector<std::string>;

Stops StopsNow() {
  Stops out;
  for (const ds::Object* o : ds::SwitchScan::Get().Controls()) {
    std::string s = ds::SpokenText(o);
    for (char& ch : s)
      if (ch == '\n') ch = '|';
    out.push_back(s.empty() ? "<" + (o->parent() ? o->parent()->name + "/" : "") + o->name + ">" : s);
  }
  return out;
}

struct Case {
  const char* scene;
  Stops opening;  // once the introduction has been read out
  Stops playing;  // after 開始 (the book: page 1 in front of the camera)
};

const Case kCases[] = {
    {"Change Shoes Game",
     {"返回主目錄", "開始"},
     {"返回主目錄", "校服", "運動服", "雨衣", "睡衣", "水鞋", "拖鞋", "涼鞋", "皮鞋", "波鞋"}},
    {"ToiletGame",
     {"返回主目錄", "再聽一次", "開始"},
     {"返回", "🔊|幫小朋友排隊去啱嘅廁所：女仔去女廁，男仔去男廁。", "<GentsSign/Picture>", "<LadiesSign/Picture>",
      "小欣", "小強", "小明", "小美"}},
    {"FindTreasure",
     {"返回主目錄", "再聽一次", "開始"},
     {"返回", "🔊|刷牙要用邊四樣嘢？請你搵出嚟。", "足球", "香蕉", "牙刷", "毛巾", "漱口杯", "牙膏"}},
    {"FindTreasure_1",
     {"返回主目錄", "再聽一次", "開始"},
     {"返回", "🔊|洗碗要用邊四樣嘢？請你搵出嚟。", "公仔熊", "故事書", "洗潔精", "膠手套", "碗碟架", "海綿"}},
    {"Get Off Game", {"返回主目錄", "開始"}, {"返回主目錄", "再聽一次", "有落！"}},
    {"SortingGame",
     {"返回主目錄", "開始"},
     {"返回主目錄", "1|▶", "2|▶", "3|▶", "4|▶", "5|▶", "6|▶", "7", "擠牙膏", "沖乾淨牙刷", "抹乾淨個嘴", "刷上面嘅牙齒", "刷牙齒裏面",
      "刷下面嘅牙齒", "漱口"}},
    {"ChangeClothes",
     {"返回主目錄", "再聽一次", "開始"},
     {"再聽一次", "<Board/ChildOfClothes>", "短袖衫", "羽絨", "短褲", "長袖衫", "返回主目錄", "完成"}},
    {"ChangeClothes_Select",
     {"返回主目錄", "再聽一次", "開始"},
     {"再聽一次", "<Board/ChildOfClothes>", "羽絨", "長袖衫", "長褲", "背心", "返回主目錄"}},
    // A path drawn by a finger: by taps its aim or its roll is a stop.
    {"GoToToliet", {"返回主目錄", "再聽一次", "開始"}, {"返回主目錄", "<Easy/Target>"}},
    {"ToiletPaperGame", {"返回主目錄", "再聽一次", "開始"}, {"返回主目錄", "1|2|3|4|5|6|7|8", "完成"}},
    {"OrderGame",
     {"返回主目錄", "再聽一次", "開始"},
     {"返回主目錄", "漢堡包", "薯條", "雞翼", "粟米杯", "可樂", "奶茶", "雪糕", "熱狗", "完成"}},
    {"GetOffJourney", {"返回主目錄", "再聽一次", "開始"}, {"返回主目錄", "再聽一次", "唔該，有落！"}},
    {"AR",
     {"返回主目錄", "下載圖書"},
     {"返回主目錄", "下載圖書", "<Main/Item>", "牙刷", "再做一次", "聽旁白", "透明", "收埋／顯示", "下一步"}},
};

class ScanScenesTest : public dstest::GameSceneTest {
 protected:
  void TearDown() override {
    ds::SimulatedCamera::Clear();
    GameSceneTest::TearDown();
  }
};

TEST_F(ScanScenesTest, ScanningReachesEveryControlOfEachGameSceneInReadingOrder) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.scene);
    Clean();
    ds::SimulatedCamera::Clear();
    ds::Random::InitState(5);
    ASSERT_TRUE(ds::SceneManager::LoadNow(c.scene));
    dstest::Step(3);
    dstest::Wait(3.2);
    EXPECT_EQ(StopsNow(), c.opening);
    if (ds::Object* start = ds::ui::TopmostHittableWithLabel("開始")) dstest::Tap(dstest::At(start));
    if (std::string(c.scene) == "AR") ds::SimulatedCamera::SetPage(1, true);
    dstest::Step(3);
    EXPECT_EQ(StopsNow(), c.playing);
  }
}

}  // namespace
