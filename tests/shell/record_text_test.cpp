/*
 * Pins how a float count of seconds becomes text.
 */
#include <gtest/gtest.h>

#include "shell/record_text.h"

namespace {

TEST(RecordText, SecondsAreWrittenInGeneralFormat) {
  struct Case {
    float seconds;
    const char* written;
  };
  // These need at most seven significant digits, with no padding zeros: 1.0f / 3 gives 0.3333333.
  const Case cases[] = {{0, "0"}, {12.5f, "12.5"}, {3.25f, "3.25"}, {1.0f / 3, "0.3333333"}, {123.4567f, "123.4567"},
                        {86399.99f, "86399.99"}};
  for (const Case& c : cases) EXPECT_EQ(shell::SecondsText(c.seconds), c.written) << c.seconds;
}

}  // namespace
