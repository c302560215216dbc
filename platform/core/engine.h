#pragma once
// One include for game code: everything the core offers.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
