// A generated measurement of one fiber at two wavelengths, with plausible events, for the bundled
// demo traces.
#pragma once

#include <memory>

#include "model/traceset.h"

namespace lumetra::demo {

// Slot 0 at 1310 nm and slot 1 at 1550 nm of the same 11.2 km fiber: a front connector, a
// connector, two splices (the second a bend that loses more at 1550 nm) and the fiber end, with
// their event rows as an analysis would give them. Deterministic: the same set on every run.
std::unique_ptr<TraceSet> MakeDemoSet();

}  // namespace lumetra::demo
