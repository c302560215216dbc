// The contrast ratio the screenshot report uses, on colours with known ratios.
#include <gtest/gtest.h>

#include "platform/backend/sdl/label_contrast.h"

namespace {

ds::Color Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
}

TEST(LabelContrast, RatiosOfKnownPairsEitherWayRound) {
  struct Case {
    unsigned a, b;
    float ratio;
  };
  const Case cases[] = {
      {0x000000, 0xffffff, 21.0f},  // the most there is
      {0x777777, 0xffffff, 4.48f},  // just under the line
      {0x767676, 0xffffff, 4.54f},  // just over it
      {0xffffff, 0x5f6b66, 5.56f},  // the teacher's grey buttons
      {0x336699, 0x336699, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ds::ContrastRatio(Hex(c.a), Hex(c.b)), c.ratio, 0.02f) << std::hex << c.a << " on " << c.b;
    EXPECT_NEAR(ds::ContrastRatio(Hex(c.b), Hex(c.a)), c.ratio, 0.02f);
  }
  EXPECT_EQ(ds::HexOf(Hex(0x1864ab)), "#1864ab");
}

}  // namespace
