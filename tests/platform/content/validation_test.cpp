// Rules that record and component types register with `.Validate`: each
// fault names file, record id or object path, and the field.
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/content/content_check.h"
#include "platform/content/record_store.h"
#include "platform/core/engine.h"
#include "support/world_fixture.h"

namespace {

struct Range {
  int min = 0, max = 0;
  std::vector<int> steps;
};
struct SpecialRange : Range {
  int bonus = 0;
};
// Its rule compares a field of the component with the record that the component points at.
struct RuledCounter : ds::Component {
  std::shared_ptr<Range> range;
  int clips = 0;
};

// Reports each fault and carries on, so one record can give several lines. Equal min and max pass;
// steps of {1, 0, 3, -2} would report steps[1] and steps[3].
void CheckRange(const Range& r, ds::Validation& v) {
  if (r.max < r.min) v.Error("max", "below min");
  for (size_t i = 0; i < r.steps.size(); ++i)
    if (r.steps[i] <= 0) v.Error("steps[" + std::to_string(i) + "]", "not above 0");
}

const auto regRange = ds::Register<Range>("TestRange")
                          .Field("min", &Range::min)
                          .Field("max", &Range::max)
                          .Field("steps", &Range::steps)
                          .Validate(CheckRange);
// A derived record's own rule and its base's both run.
const auto regSpecial = ds::Register<SpecialRange>("TestSpecialRange")
                            .Base<Range>()
                            .Field("bonus", &SpecialRange::bonus)
                            .Validate([](const SpecialRange& r, ds::Validation& v) {
                              if (r.bonus < 0) v.Error("bonus", "negative");
                              // The empty field name puts the fault on the record as a whole, so
                              // the message shows the type name without a field after it.
                              if (r.steps.empty()) v.Error("", "a range without steps");
                            });
const auto regCounter = ds::Register<RuledCounter>("TestRuledCounter")
                            .Field("range", &RuledCounter::range)
                            .Field("clips", &RuledCounter::clips)
                            .Validate([](const RuledCounter& c, ds::Validation& v) {
                              // A counter without a range passes, and the null test must come
                              // first. The cast keeps the comparison signed: as an unsigned
                              // number, -1 clips would count as more than 3 steps. Extra clips are
                              // allowed.
                              if (c.range && c.clips < static_cast<int>(c.range->steps.size()))
                                v.Error("clips", std::to_string(c.clips) + " clips for " +
                                                     std::to_string(c.range->steps.size()) + " steps");
                            });

std::string Rules() { return std::string(DS_FIXTURES) + "/content/rules"; }

class Validation : public dstest::WorldTest {
 protected:
  // Runs after a failed assertion too, so the next test does not inherit the rules folder.
  void TearDown() override {
    ds::Content::UseFolder("content");  // the checker points the asset root at its folder
    WorldTest::TearDown();
  }
};

TEST_F(Validation, EveryRuleFaultNamesFileRecordOrObjectAndField) {
  const std::string d = Rules() + "/";
  const std::vector<std::string> want = {
      // Records are checked as they are built, the scene's components after it.
      d + "more/hidden.json: upside: TestRange.max: below min",
      d + "scenes/Game.json: Canvas: TestRuledCounter.clips: 2 clips for 3 steps",
      d + "records/ranges.json: upside: TestRange.max: below min",
      d + "records/ranges.json: upside: TestRange.steps[1]: not above 0",
      d + "records/ranges.json: upside: TestRange.steps[3]: not above 0",
      d + "records/ranges.json: special: TestSpecialRange.bonus: negative",
      d + "records/ranges.json: special: TestSpecialRange: a range without steps",
  };
  // Compares whole lists, so a missing line, an extra line or a changed order fails the test.
  EXPECT_EQ(ds::CheckContent(Rules()), want);
}

TEST_F(Validation, AtRunTimeARecordsFaultsAreLoggedOnceAndItStillLoads) {
  ds::Content::UseFolder(Rules());
  // The second pass asks for the same record again, which must not log its faults a second time.
  for (int i = 0; i < 2; ++i) {
    std::string error;
    const auto e = ds::RecordStore::Get("records/ranges.json", "upside", error);
    ASSERT_TRUE(e.record) << error;
    // Reading min shows that the record came back with its values in place, although its max
    // breaks the rule.
    EXPECT_EQ(static_cast<const Range*>(e.record.get())->min, 5);
  }
  int logged = 0;
  // Each comparison adds 0 or 1, so the sum is the number of lines that carry this fault.
  for (const auto& line : ds::Debug::Lines()) logged += line.find("upside: TestRange.max: below min") != std::string::npos;
  EXPECT_EQ(logged, 1);
}

}  // namespace
