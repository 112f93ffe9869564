#include "files/wavelengthgroup.h"

#include <algorithm>
#include <cstdint>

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

Acquisition AcquisitionOf(const SorFxdParams& fxd) {
    return {fxd.dateTimeStamp, fxd.pulseWidthCount, fxd.acquisitionRange,
            kWavelengthNm[WavelengthIndexOf(fxd.actualWavelength)]};
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> FindWavelengthGroup(const std::string& path, CSorFileRW& image) {
    if (image.ReadFixedParams(path) != SorStatus::kOk) return {};
    const Acquisition opened = AcquisitionOf(image.fxdParams);
    if (opened.pulseWidthCount < 1) return {};

    // The wavelength and the extension at the end of the name: "1310.sor" or "850.sor".
    const size_t suffixLength = image.fxdParams.actualWavelength >= 10000 ? 8 : 7;
    if (path.size() < suffixLength) return {path};
    const std::string digits = path.substr(path.size() - suffixLength, suffixLength - 4);
    if (!AllDigits(digits) || std::stoul(digits) != opened.wavelengthNm) return {path};
    const std::string stem = path.substr(0, path.size() - suffixLength);

    auto matches = [&](const std::string& candidate, bool checkWavelength, uint16_t nm) {
        if (image.ReadFixedParams(candidate) != SorStatus::kOk) return false;
        const Acquisition other = AcquisitionOf(image.fxdParams);
        return other.stamp == opened.stamp && other.pulseWidthCount == opened.pulseWidthCount &&
               other.range == opened.range && (!checkWavelength || other.wavelengthNm == nm);
    };

    const uint16_t w = opened.wavelengthNm;
    if (w == 850 || w == 1300) {
        const uint16_t sibling = w == 850 ? 1300 : 850;
        const std::string siblingPath = stem + std::to_string(sibling) + ".sor";
        if (!matches(siblingPath, true, sibling)) return {path};
        return w == 850 ? std::vector<std::string>{path, siblingPath} : std::vector<std::string>{siblingPath, path};
    }

    const std::string extension = path.substr(path.size() - 4);
    static constexpr uint16_t kCandidates[] = {1260, 1310, 1490, 1550, 1625, 1650};
    const size_t tried = w > 1600 ? 3 : std::size(kCandidates);
    std::vector<std::string> group{path};
    for (size_t i = 0; i < tried && group.size() < kSlotCount; ++i) {
        if (kCandidates[i] == w) continue;
        const std::string candidate = stem + std::to_string(kCandidates[i]) + extension;
        if (matches(candidate, false, 0)) group.push_back(candidate);
    }
    return group;
}

}  // namespace lumetra
