// Bends found across the traces of one wavelength group: a bend loses more the longer the
// wavelength, while a splice or a connector loses about the same at every wavelength.
#pragma once

#include <array>
#include <vector>

#include "model/traceset.h"

namespace lumetra {

struct BendMarks {
    std::vector<bool> events;         // by event index of the slot
    std::vector<bool> sections;       // by the index of the section's first event
    std::vector<double> extraLossDb;  // by event index: loss above the shortest wavelength's (0 unmatched)
};

struct BendMargins {
    double eventDb = 0.5;
    double sectionDbPerKm = 0.05;
    double minSectionKm = 0.5;
};

// The nominal wavelength of a slot in nm; 0 for an index outside the table.
int WavelengthNmOf(const TraceRecord& slot);

// Distance within which two events of different traces are the same event: the longest of twenty
// samples, 0.5 m per ns of pulse and 50 m.
double EventMatchToleranceKm(double spacingM, int pulseWidthNs);

// The bends of every loaded slot. The slot of the shortest wavelength is the reference: an event of
// a longer wavelength whose loss exceeds the reference event's at the same distance (or 0 when the
// reference shows none there) by more than margins.eventDb is a bend, in both slots. A section at
// 1550 nm or above whose attenuation exceeds the reference's by more than margins.sectionDbPerKm
// (the reference at most 1310 nm) holds a bend. With fewer than two wavelengths nothing is marked.
std::array<BendMarks, kSlotCount> DetectBends(const TraceSet& set, const BendMargins& margins);

}  // namespace lumetra
