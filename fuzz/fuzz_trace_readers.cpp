// Feeds arbitrary bytes to the SR-4731 reader (whole image and fixed parameters only), maps what it
// read into a slot and writes it back, and feeds the same bytes to the legacy container reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "files/legacyfile.h"
#include "files/sorfilerw.h"
#include "files/sorfillimage.h"
#include "files/sorslot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumetra;
    static CSorFileRW image;
    static const std::unique_ptr<TraceSet> set = std::make_unique<TraceSet>();
    static std::vector<uint8_t> written;
    const std::span<const uint8_t> bytes(data, size);

    image.ReadFixedParamsBytes(bytes);
    if (image.ReadBytes(bytes) == SorStatus::kOk) {
        const int slot = size % kSlotCount;
        LoadImageIntoSlot(image, *set, slot);
        ApplyGroupSteps(image, *set, slot + 1);
        image.Clear();
        image.SetSamples(set->slots[slot].samples.data(), kSamplesPerTrace);
        FillImageFromSlot(image, *set, slot, set->slots[slot].wavelengthIndex, set->slots[slot].acquiredAt);
        image.Serialize(written);
        if (image.ReadBytes(written) != SorStatus::kOk) __builtin_trap();  // what the writer writes must read back
    }
    LoadLegacyContainer(bytes, *set);
    return 0;
}
