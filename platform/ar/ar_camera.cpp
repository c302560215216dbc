/*
 * Hands the background flag to BookTracking once, at Start, and turns the camera picture off when
 * the component is destroyed.
 */
#include "platform/ar/ar_camera.h"

#include "platform/ar/book_tracking.h"

namespace ds {
namespace {
const auto reg = Register<ArCamera>("ArCamera").Field("background", &ArCamera::background);
}  // namespace

void ArCamera::Start() { BookTracking::Get().SetCameraBackground(background); }
void ArCamera::OnDestroy() { BookTracking::Get().SetCameraBackground(false); }

}  // namespace ds
