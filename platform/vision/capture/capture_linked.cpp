// Capture linked into an executable (tests, the page workbench): no module to open.
#include "platform/vision/camera_source.h"

extern "C" ds::CameraSource* ds_capture_open(const std::string& source, bool device, std::string& error);

namespace {
const bool linked = (ds::LinkCapture(&ds_capture_open), true);
}  // namespace
