// Fixed tables shared by the readers, the analysis, the view and the printouts.
#pragma once

#include <array>
#include <cstdint>

#include "model/traceset.h"

namespace lumetra {

inline constexpr int kWavelengthCount = 12;
inline constexpr int kRangeCount = 10;
inline constexpr int kPulseWidthCount = 16;

// Wavelength index -> nominal wavelength in nm.
inline constexpr std::array<uint16_t, kWavelengthCount> kWavelengthNm = {1260, 1310, 1360, 1383, 1410, 1490,
                                                                         1550, 1570, 1625, 1650, 850,  1300};

// The nominal wavelength of a wavelength index in nm; 0 for an index outside the table.
int WavelengthNmOf(int wavelengthIndex);

// Typical fiber attenuation in dB/km per wavelength index. Spacing (m) x attenuation is the
// expected backscatter fall per sample in sample units.
inline constexpr std::array<double, kWavelengthCount> TypicalAttenuation = {0.32, 0.35, 0.2, 0.2, 0.2, 0.2,
                                                                            0.19, 0.2,  0.2, 0.2, 3.0, 0.5};

// Pulse width index -> ns.
inline constexpr std::array<uint16_t, kPulseWidthCount> kPulseWidthNs = {
    3, 5, 10, 30, 50, 80, 160, 320, 500, 800, 1000, 3000, 5000, 8000, 10000, 20000};

// Range index -> nominal range per length unit, and the sample period in ns.
inline constexpr std::array<double, kRangeCount> kRangeKm = {0.5, 1, 2, 4, 8, 16, 32, 64, 128, 256};
inline constexpr std::array<double, kRangeCount> kRangeKft = {1.64, 3.28, 6.56, 13, 26, 53, 105, 210, 420, 840};
inline constexpr std::array<double, kRangeCount> kRangeMi = {0.31, 0.62, 1.24, 2.485, 4.97,
                                                             9.94, 19.9, 39.8, 79.5,  159};
inline constexpr std::array<double, kRangeCount> kSamplePeriodNs = {0.3125, 0.625, 1.25, 2.5, 5, 10, 20, 40, 80, 160};

// Display conversions from km.
inline constexpr double kKftPerKm = 3.28083;
inline constexpr double kKmPerMile = 1.609344;

// The nominal range of a range index in the given unit.
double RangeInUnit(uint16_t rangeIndex, LengthUnit unit);

}  // namespace lumetra
