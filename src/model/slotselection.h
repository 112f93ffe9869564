// Making another slot of the set current, as the "Change Curve" command and lumetra-cli's --slot do.
// SelectSlot is the one writer of currentSlot after a load.
#pragma once

#include "model/traceset.h"

namespace lumetra {

// Makes `slot` (below the trace count) current: the test condition takes its wavelength index, the
// launch and receive fiber lengths are recomputed from its travel times with the group index of that
// wavelength (GroupIndexOf; a length below 0 or above 40 km becomes 0) and the current spacing is
// refreshed. Returns false, changing nothing, for a slot that holds no trace.
bool SelectSlot(TraceSet& set, int slot);

// The slot "Change Curve" makes current: the next one, after the last slot 0.
int NextSlot(const TraceSet& set);

}  // namespace lumetra
