// The start of a loss on a steep stretch of fiber, shared by the stages that place loss events.
#pragma once

#include "analysis/canalyse.h"

namespace lumetra {

// From the 4-sample means over the 64 samples before u, the last flat stretch before the drop;
// then, inside the trace, the first sample where the trace starts to fall, found by stepping back
// down a fall or forward along a flat part by at most 6 samples.
int SteepLossStart(const CAnalyse& a, int u);

}  // namespace lumetra
