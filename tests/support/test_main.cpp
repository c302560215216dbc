#include <gtest/gtest.h>

#include "platform/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ds::Debug::SetStderr(false);  // tests read the log from memory
  return RUN_ALL_TESTS();
}
