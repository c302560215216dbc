/*
 * Copies the enabled state of the page's box collider to Followobj, calling SetActive only in
 * frames where the two differ.
 */
#include "arbook/show_in_vison.h"

#include "platform/ar/box_collider.h"

namespace {
const auto reg = ds::Register<showInVison>("showInVison").Field("Followobj", &showInVison::Followobj);
}  // namespace

void showInVison::Start() { mycollider = GetComponent<ds::BoxCollider>(); }

void showInVison::Update() {
  if (!Followobj || !mycollider) return;
  const bool seen = mycollider->enabled();
  if (Followobj->activeSelf() != seen) Followobj->SetActive(seen);
}
