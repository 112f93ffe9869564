#include "files/wavelengthgroup.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "files/filebytes.h"
#include "model/conversions.h"
#include "model/tables.h"

namespace lumetra {

namespace {

// What a sibling must share with the opened file.
struct Acquisition {
    uint32_t stamp = 0;
    uint16_t pulseWidthCount = 0;
    uint32_t range = 0;
    uint16_t wavelengthNm = 0;
};

// The actual wavelength in 0.1 nm. Some issue-1 files store it in nm; no wavelength lies below
// 200 nm, so there a value below 2,000 is taken as nm.
uint32_t WavelengthTenthNm(const CSorFileRW& image) {
    const uint32_t stored = image.fxdParams.actualWavelength;
    return image.Edition() == SorEdition::kIssue1 && stored < 2000 ? stored * 10 : stored;
}

Acquisition AcquisitionOf(const CSorFileRW& image) {
    const SorFxdParams& fxd = image.fxdParams;
    return {fxd.dateTimeStamp, fxd.pulseWidthCount, fxd.acquisitionRange,
            kWavelengthNm[WavelengthIndexOf(WavelengthTenthNm(image))]};
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<GroupFile> FindWavelengthGroup(const std::string& path, std::span<const uint8_t> bytes, CSorFileRW& image,
                                           SiblingBuffers& buffers) {
    if (image.ReadFixedParamsBytes(bytes) != SorStatus::kOk) return {};
    const Acquisition opened = AcquisitionOf(image);
    if (opened.pulseWidthCount < 1) return {};
    const GroupFile alone{path, bytes};

    // The wavelength and the extension at the end of the name: "1310.sor" or "850.sor".
    const size_t suffixLength = WavelengthTenthNm(image) >= 10000 ? 8 : 7;
    if (path.size() < suffixLength) return {alone};
    const std::string digits = path.substr(path.size() - suffixLength, suffixLength - 4);
    if (!AllDigits(digits) || std::stoul(digits) != opened.wavelengthNm) return {alone};
    const std::string stem = path.substr(0, path.size() - suffixLength);

    // A candidate is read whole into the next free buffer, which it keeps when it belongs.
    size_t used = 0;
    auto sibling = [&](const std::string& candidate, bool checkWavelength, uint16_t nm) -> std::optional<GroupFile> {
        std::vector<uint8_t>& buffer = buffers[used];
        if (!ReadFileInto(candidate, buffer, kMaxTraceFileBytes).Ok()) return std::nullopt;
        if (image.ReadFixedParamsBytes(buffer) != SorStatus::kOk) return std::nullopt;
        const Acquisition other = AcquisitionOf(image);
        if (other.stamp != opened.stamp || other.pulseWidthCount != opened.pulseWidthCount ||
            other.range != opened.range || (checkWavelength && other.wavelengthNm != nm))
            return std::nullopt;
        ++used;
        return GroupFile{candidate, buffer};
    };

    const uint16_t w = opened.wavelengthNm;
    if (w == 850 || w == 1300) {
        const uint16_t other = w == 850 ? 1300 : 850;
        const std::optional<GroupFile> found = sibling(stem + std::to_string(other) + ".sor", true, other);
        if (!found) return {alone};
        return w == 850 ? std::vector<GroupFile>{alone, *found} : std::vector<GroupFile>{*found, alone};
    }

    const std::string extension = path.substr(path.size() - 4);
    static constexpr uint16_t kCandidates[] = {1260, 1310, 1490, 1550, 1625, 1650};
    const size_t tried = w > 1600 ? 3 : std::size(kCandidates);
    std::vector<GroupFile> group{alone};
    for (size_t i = 0; i < tried && group.size() < kSlotCount; ++i) {
        if (kCandidates[i] == w) continue;
        if (std::optional<GroupFile> found = sibling(stem + std::to_string(kCandidates[i]) + extension, false, 0))
            group.push_back(std::move(*found));
    }
    return group;
}

}  // namespace lumetra
