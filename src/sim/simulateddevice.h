// A simulated trace as the instrument's own device file, in one of the layouts that convert.
#pragma once

#include "files/devicerecord.h"
#include "files/devicesamples.h"
#include "sim/simulator.h"

namespace lumetra::sim {

// Fills record with the trace laid out as `layout`: its points are the trace's samples (taken
// directly, every other one, or with a mean between two), spaced so that the conversion gives back
// the samples at the trace's own spacing; the trace's events become device events (at most 100,
// those within the points), and the date is that of every simulated file.
void FillDeviceRecord(const Scenario& scenario, const SimulatedTrace& trace, const DeviceLayout& layout,
                      DeviceRecord& record);

}  // namespace lumetra::sim
