// One direction of a bidirectional measurement: an analysed trace with what the pairing needs of it.
#pragma once

#include <cstdint>
#include <span>

#include "model/traceset.h"

namespace lumetra {

struct DirectionTrace {
    const TraceRecord* slot = nullptr;
    double spacingM = 0;  // metres per sample
    uint16_t pulseWidthNs = 0;
    double launchFiberKm = 0;
    double receiveFiberKm = 0;

    std::span<const EventRecord> Events() const;
    int WavelengthNm() const;
    // Where the trace's last event (the fiber end) lies, in km from the front panel; 0 without events.
    double FiberLengthKm() const;
    // The pulse's length on the fiber in metres.
    double PulseLengthM() const;
    // The link loss the event table shows at its last numbered event (from the end of the launch fiber).
    double LinkLossDb() const;
};

// Slot `slot` of the set as one direction (its own spacing and the set's pulse width and fibers).
DirectionTrace DirectionOf(const TraceSet& set, int slot);

}  // namespace lumetra
