// The platform operations that do nothing but pass a request on to a PcModel:
// video memory, the video BIOS, the equipment word, the adapter ports and
// the command tail. platform/sim/pc_forwards.cpp defines them once, and every
// platform that answers through a model links it, the tests' seam and the
// terminal alike.
//
// What a platform does around them it says by defining the three hooks
// below; the build links one definition of each, so nothing is dispatched at
// run time.
#pragma once

#include "pc_model.h"

namespace sim {

// The model that the forwards talk to.
PcModel& forwarded_model();

// Before anything reaches the screen (a store into video memory, a BIOS
// clear or character write). The terminal brings up its screen here.
void before_screen_write();

// After every service call: the tests' seam stops the viewer here once the
// model's run has ended.
void after_model_call();

}  // namespace sim
