// The legacy trace container: a fixed binary snapshot of a whole trace set (read only).
#pragma once

#include <cstdint>
#include <span>

#include "model/traceset.h"

namespace lumetra {

inline constexpr size_t kLegacyHeaderOffset = 4;
inline constexpr size_t kLegacyHeaderBytes = 142;
inline constexpr size_t kLegacySlotBytes = kSamplesPerTrace * 2;
inline constexpr size_t kLegacyEventBlockBytes = 4802;
// The smallest legacy file: stamp, header and one slot of samples.
inline constexpr size_t kLegacyMinimumBytes = kLegacyHeaderOffset + kLegacyHeaderBytes + kLegacySlotBytes;

// Format stamps of the legacy container: its first four bytes, a little-endian u32.
inline constexpr uint32_t kLegacyFirstStamp = 201601;
inline constexpr uint32_t kLegacyLastStamp = 201999;

// The bytes begin with a legacy format stamp.
bool HasLegacyStamp(std::span<const uint8_t> bytes);

enum class LegacyStatus {
    kOk,
    kTooShort,       // shorter than the smallest container, or than its own header announces
    kInvalidFormat,  // format stamp outside 201,601..201,999, or a trace count outside 1..4
};

// Restores the container into set: samples, events and the header's test condition, markers and
// measurement time. On failure set is not touched. File names are the caller's.
LegacyStatus LoadLegacyContainer(std::span<const uint8_t> bytes, TraceSet& set);

// The instrument number of the header (shown only on printed reports); 0 for a file too short.
uint16_t LegacyInstrumentNumber(std::span<const uint8_t> bytes);

}  // namespace lumetra
