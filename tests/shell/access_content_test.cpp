// Content rules for access: every target a finger uses is at least 96x96
// canvas units, and every drop place takes hits, named with their file and
// object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content_check.h"

namespace {

TEST(AccessContent, SmallTargetsAndUnreachableDropPlacesAreNamedWithTheirFileAndObject) {
  const std::string dir = DS_SOURCE_DIR "/tests/fixtures/access";
  const std::string file = dir + "/scenes/Small.json: ";
  const std::string need = " canvas units; a finger needs at least 96x96";
  EXPECT_EQ(ds::CheckContent(dir), (std::vector<std::string>{
                                       file + "Canvas/LowBtn: Image: a target of 300x90" + need,
                                       file + "Canvas/Field: Image: a target of 77x100" + need,
                                       file + "Canvas/Grid/Cell: Image: a target of 80x80" + need,
                                       file + "Canvas/Sign: DropPlace: no graphic on it or below it takes hits, "
                                              "so no press reaches the place",
                                   }));
}

}  // namespace
