/*
 * Restores a trace set from the legacy container. It checks the size and the format stamp, reads
 * the fixed header from offset 4, and works out from the trace count and the event flags how many
 * bytes the file must hold. Only then does it read each slot's samples and the event blocks stored
 * after all of them. Every check comes before the first write into set. Header values outside
 * their ranges are replaced by fixed defaults before they reach the test condition and the slots.
 */
#include "files/legacyfile.h"

#include <algorithm>
#include <array>

#include "files/bytecursor.h"
#include "model/conversions.h"
#include "model/tables.h"

namespace lumetra {

namespace {

// The restored header fields in file order, with one array entry per slot; words that are skipped
// have no field.
struct LegacyHeader {
    uint16_t testMode;
    uint16_t traceCount;
    std::array<int16_t, kSlotCount> wavelengthIndex;
    uint16_t rangeIndex;
    uint16_t resolutionMode;
    uint16_t averageTestTime;
    uint16_t autoTestTime;
    uint16_t pulseWidth;
    uint16_t auxMode;
    uint16_t lengthUnit;
    std::array<uint32_t, kSlotCount> groupIndex;
    uint16_t markerA;
    uint16_t markerB;
    uint32_t measuredAt;
    uint32_t pulseWidthInNs;
    std::array<uint32_t, kSlotCount> hasEvents;
};

// The reads follow the file layout exactly. Each discarded read keeps the cursor aligned, so
// dropping one would shift every field after it.
LegacyHeader ReadHeader(ByteCursor& c) {
    LegacyHeader h{};
    h.testMode = c.ReadU16le();
    c.ReadU16le();  // A-B display mode: not restored
    h.traceCount = c.ReadU16le();
    for (int16_t& index : h.wavelengthIndex) index = c.ReadS16le();
    h.rangeIndex = c.ReadU16le();
    h.resolutionMode = c.ReadU16le();
    h.averageTestTime = c.ReadU16le();
    h.autoTestTime = c.ReadU16le();
    c.ReadU16le();  // reserved
    h.pulseWidth = c.ReadU16le();
    h.auxMode = c.ReadU16le();
    h.lengthUnit = c.ReadU16le();
    for (uint32_t& index : h.groupIndex) index = c.ReadU32le();
    h.markerA = c.ReadU16le();
    h.markerB = c.ReadU16le();
    c.ReadU16le();  // reserved
    c.ReadU16le();  // instrument number, shown only on printed reports
    h.measuredAt = c.ReadU32le();
    h.pulseWidthInNs = c.ReadU32le();
    for (uint32_t& flag : h.hasEvents) flag = c.ReadU32le();
    // Sample spacings and the reserved tail are not restored.
    return h;
}

// One slot's event block: a count, then 200 rows of each field in columns.
void ReadEventBlock(ByteCursor& c, TraceRecord& slot) {
    // The stored count is clipped to kEventsPerTrace, but every row is still read because each
    // column has a fixed width. With 200 rows, 2 + 200 x (2 + 2 + 5 x 4) = 4,802 bytes, which is
    // kLegacyEventBlockBytes.
    slot.eventCount = std::min<uint16_t>(c.ReadU16le(), kEventsPerTrace);
    auto& rows = slot.events;
    // Clipped to the last sample so that a damaged index stays inside the slot's samples.
    for (EventRecord& row : rows) row.sampleIndex = std::min<uint16_t>(c.ReadU16le(), kSamplesPerTrace - 1);
    for (EventRecord& row : rows) row.type = c.ReadU16le();
    for (EventRecord& row : rows) row.position = c.ReadF32le();
    for (EventRecord& row : rows) row.attenuation = c.ReadF32le();
    for (EventRecord& row : rows) row.loss = c.ReadF32le();
    for (EventRecord& row : rows) row.reflectance = c.ReadF32le();
    for (EventRecord& row : rows) row.cumulativeLoss = c.ReadF32le();
    // The container stores no markers, so none survive from an earlier set.
    for (EventRecord& row : rows) row.markers = {};
}

// With pulseWidthInNs 0, pulseWidth is an index into kPulseWidthNs, and indices above 15 fall back
// to 7. Otherwise pulseWidth is taken as the width itself. A result of 0 or above 50,000 becomes
// 320.
uint16_t PulseWidthOf(const LegacyHeader& h) {
    uint16_t width = h.pulseWidth;
    if (h.pulseWidthInNs == 0) width = kPulseWidthNs[h.pulseWidth > 15 ? 7 : h.pulseWidth];
    return (width == 0 || width > 50000) ? 320 : width;
}

// With four slots the header words add up to 52 bytes before the instrument number: that is the
// word ReadHeader skips after markerB's reserved word.
constexpr size_t kInstrumentNumberOffset = kLegacyHeaderOffset + 52;

}  // namespace

uint16_t LegacyInstrumentNumber(std::span<const uint8_t> bytes) {
    if (bytes.size() < kInstrumentNumberOffset + 2) return 0;
    // Assembled by hand as a little-endian u16, without a cursor.
    return static_cast<uint16_t>(bytes[kInstrumentNumberOffset] | bytes[kInstrumentNumberOffset + 1] << 8);
}

bool HasLegacyStamp(std::span<const uint8_t> bytes) {
    ByteCursor c(bytes, 0, bytes.size(), "legacy container");
    // A span shorter than four bytes makes the cursor fail, and the stamp is then rejected.
    const uint32_t stamp = c.ReadU32le();
    return !c.Failed() && stamp >= kLegacyFirstStamp && stamp <= kLegacyLastStamp;
}

LegacyStatus LoadLegacyContainer(std::span<const uint8_t> bytes, TraceSet& set) {
    if (bytes.size() < kLegacyMinimumBytes) return LegacyStatus::kTooShort;
    if (!HasLegacyStamp(bytes)) return LegacyStatus::kInvalidFormat;
    ByteCursor c(bytes, kLegacyHeaderOffset, bytes.size(), "legacy container");
    const LegacyHeader h = ReadHeader(c);
    // Checked before traceCount bounds the loops that index the per-slot arrays.
    if (h.traceCount < 1 || h.traceCount > kSlotCount) return LegacyStatus::kInvalidFormat;
    // Samples for all slots come first, then the event blocks. Two traces with events only in the
    // first need kLegacyMinimumBytes + kLegacySlotBytes + 4,802 bytes.
    size_t needed = kLegacyMinimumBytes + kLegacySlotBytes * (h.traceCount - 1);
    for (int k = 0; k < h.traceCount; ++k) needed += h.hasEvents[k] == 1 ? kLegacyEventBlockBytes : 0;
    if (bytes.size() < needed) return LegacyStatus::kTooShort;

    // The body starts right after the header, at kLegacyHeaderOffset + kLegacyHeaderBytes.
    ByteCursor body(bytes, kLegacyMinimumBytes - kLegacySlotBytes, bytes.size(), "legacy container");
    for (int k = 0; k < h.traceCount; ++k) body.ReadU16leArray(set.slots[k].samples.data(), kSamplesPerTrace);
    // Clears the events of every slot, including those past traceCount, so events from a
    // previously loaded set cannot remain.
    for (TraceRecord& slot : set.slots) {
        slot.eventCount = 0;
        slot.events.fill(EventRecord{});
    }
    for (int k = 0; k < h.traceCount; ++k) {
        TraceRecord& slot = set.slots[k];
        // Only a flag of exactly 1 counts, the same test used in the size computation, so every
        // event read stays within the checked length.
        slot.hasKeyEvents = h.hasEvents[k] == 1;
        if (slot.hasKeyEvents) ReadEventBlock(body, slot);
    }

    TestCondition& condition = set.condition;
    set.traceCount = h.traceCount;
    set.currentSlot = 0;
    set.sorLoaded = false;
    condition.testMode = h.testMode > 2 ? 2 : h.testMode;
    condition.abDisplayMode = 0;
    // An out-of-range value takes a default. For example, a range index of 12 becomes 5.
    condition.rangeIndex = h.rangeIndex > 9 ? 5 : h.rangeIndex;
    condition.resolutionMode = h.resolutionMode > 2 ? 0 : h.resolutionMode;
    condition.averageTestTime = (h.averageTestTime == 0 || h.averageTestTime > 3000) ? 10 : h.averageTestTime;
    condition.autoTestTime = (h.autoTestTime == 0 || h.autoTestTime > 100) ? 5 : h.autoTestTime;
    condition.pulseWidthNs = PulseWidthOf(h);
    condition.auxMode = h.auxMode > 4 ? 0 : h.auxMode;
    condition.lengthUnit = static_cast<LengthUnit>(h.lengthUnit > 2 ? 0 : h.lengthUnit);
    for (int k = 0; k < h.traceCount; ++k) {
        TraceRecord& slot = set.slots[k];
        const int16_t index = h.wavelengthIndex[k];
        // Indices above 11 become 0 and negative ones become 1.
        slot.wavelengthIndex = index > 11 ? 0 : (index < 0 ? 1 : index);
        const uint32_t groupIndex = h.groupIndex[k];
        // The group index is stored times 100,000, so 146,800 gives 1.468.
        const double n = groupIndex * 0.00001;
        // Slots that share a wavelength index share this table entry, and the last such slot wins.
        set.groupIndexTable[slot.wavelengthIndex] = (n < 1 || n > 2) ? 1.468f : static_cast<float>(n);
        // The same 1 to 2 range is checked, this time on the stored integer.
        slot.groupIndex = (groupIndex >= 100000 && groupIndex <= 200000) ? groupIndex : 147200;
        slot.acquiredAt = h.measuredAt;
        slot.fiber.launchFiberTime = 0;
        slot.fiber.receiveFiberTime = 0;
        slot.checksum = ChecksumState::kAbsent;
    }
    set.markerA = h.markerA > kSamplesPerTrace - 1 ? 1000 : h.markerA;
    // An invalid B becomes 7,000, or A itself when A is above 7,000, so B never lands before A.
    set.markerB = h.markerB > kSamplesPerTrace - 1 ? (set.markerA > 7000 ? set.markerA : 7000) : h.markerB;
    set.launchFiberKm = 0;
    set.receiveFiberKm = 0;
    condition.wavelengthIndex = static_cast<uint16_t>(set.slots[0].wavelengthIndex);
    StoreCurrentSpacing(set);
    return LegacyStatus::kOk;
}

}  // namespace lumetra
