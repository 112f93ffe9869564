// The facts of one trace file that lumetra-archive keeps in a row: its container check, the file
// read alone and, when asked, analysed. Each thread reuses one session and one check workspace from
// file to file, so a file costs no large allocations (which a Dask worker, whose allocator hands
// freed memory back to the system at once, pays for in page faults), and no facts pass through
// Python objects that the row does not keep.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "analysis/analysisengine.h"

namespace lumetra::python {

// The row's facts of the file at path, with the GIL released while the file is worked on: edition
// and checksum always; verdict and findings (their count) when check; supplier, wavelength_nm,
// pulse_ns, range, range_unit, checksum (the trace's) and the events' event_count, fiber_length_km
// and total_loss_db when the file loads, the events analysed by engine when one is given; error
// when it does not load (the text of the FileError lumetra.read raises).
pybind11::dict FileRow(const std::string& path, bool check, std::optional<AnalysisEngine> engine);

}  // namespace lumetra::python
