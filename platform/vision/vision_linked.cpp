// The recognition library linked into an executable (tests, benchmarks, the
// page workbench): VisionLibrary::Get opens no module then.
#include "platform/ar/vision_library.h"

extern "C" ds::VisionLibrary* ds_vision_library();

namespace {
const bool linked = (ds::VisionLibrary::Link(ds_vision_library()), true);
}  // namespace
