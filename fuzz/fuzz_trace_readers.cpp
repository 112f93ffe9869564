// Feeds arbitrary bytes to every trace reader: the SR-4731 reader of both editions (whole image and
// fixed parameters only), the mapping into a slot, the writer and a re-read of what it wrote, the
// conformance check and the legacy container reader. Besides crashes, a wrong result is a finding:
// the slot's samples, spread by the vectorised path, must equal the plain formula's, every way of
// computing the CRC-16 must agree, and what the writer writes must read back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "files/conformance.h"
#include "files/crc16.h"
#include "files/legacyfile.h"
#include "files/sorfilerw.h"
#include "files/sorfillimage.h"
#include "files/sorslot.h"

namespace {

using namespace lumetra;

// The slot samples of the data points, one at a time: sample u of a group of n points comes from
// point truncate(u x N / 16,384) of the group, w = point x scale / 1000, stored as 65,535 - w (0
// above 65,535; 65,535 for a scale of 0 or below). Positions no group reaches keep before's value.
SampleArray PlainSamples(const SorDataPts& data, const SampleArray& before) {
    SampleArray out = before;
    if (!data.present || data.pointCount == 0) return out;
    const uint64_t total = data.pointCount;
    uint64_t position = 0;
    for (const SorDataGroup& group : data.groups) {
        const uint64_t produced = group.count * uint64_t{kSamplesPerTrace} / total;
        for (uint64_t u = 0; u < produced && position + u < kSamplesPerTrace; ++u) {
            const uint16_t point = data.points[group.first + u * total / kSamplesPerTrace];
            const int64_t w = group.scaleFactor <= 0 ? 0 : int64_t{point} * group.scaleFactor / 1000;
            out[position + u] = w > 65535 ? 0 : static_cast<uint16_t>(65535 - w);
        }
        position += produced;
        if (position >= kSamplesPerTrace) break;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CSorFileRW image{TextSettings{}};
    static ConformanceWorkspace checking{TextSettings{}};
    static const std::unique_ptr<TraceSet> set = std::make_unique<TraceSet>();
    static std::vector<uint8_t> written;
    const std::span<const uint8_t> bytes(data, size);

    const uint16_t crc = Crc16CcittBy(Crc16Method::kTable, bytes);
    if (Crc16CcittBy(Crc16Method::kCarrylessMultiply, bytes) != crc ||
        Crc16CcittBy(Crc16Method::kWideCarrylessMultiply, bytes) != crc) {
        __builtin_trap();
    }

    image.ReadFixedParamsBytes(bytes);
    if (image.ReadBytes(bytes) == SorStatus::kOk) {
        const int slot = size % kSlotCount;
        const SampleArray before = set->slots[slot].samples;
        LoadImageIntoSlot(image, *set, slot);
        if (set->slots[slot].samples != PlainSamples(image.dataPts, before)) __builtin_trap();
        ApplyGroupSteps(image, *set, slot + 1);
        image.Clear();
        image.SetSamples(set->slots[slot].samples.data(), kSamplesPerTrace);
        FillImageFromSlot(image, *set, slot, set->slots[slot].wavelengthIndex, set->slots[slot].acquiredAt);
        image.Serialize(written);
        if (image.ReadBytes(written) != SorStatus::kOk || image.Checksum() != ChecksumState::kValid) __builtin_trap();
    }
    CheckTraceBytes(bytes, checking);
    LoadLegacyContainer(bytes, *set);
    return 0;
}
