#include "print/batchpreview.h"

#include <algorithm>

#include "files/filebytes.h"
#include "files/legacyfile.h"
#include "files/sorslot.h"
#include "files/tracefilekind.h"
#include "model/conversions.h"
#include "model/tables.h"
#include "print/loadfileintorequest.h"
#include "text/format.h"
#include "text/sidepaneltexts.h"

namespace lumetra {

namespace {

constexpr int kRangeIndexBeyondTable = 5;

int WavelengthNmOf(int wavelengthIndex) {
    return wavelengthIndex >= 0 && wavelengthIndex < kWavelengthCount ? kWavelengthNm[wavelengthIndex] : 0;
}

// One trace: "%d nm"; several: each wavelength in tens (up to 1000 nm) or hundreds of nm, joined by "/".
std::string WavelengthText(const TraceSet& preview) {
    if (preview.traceCount <= 1) return FormatText("%d nm", WavelengthNmOf(preview.slots[0].wavelengthIndex));
    std::string text;
    for (int k = 0; k < std::min<int>(preview.traceCount, kSlotCount); ++k) {
        const int nm = WavelengthNmOf(preview.slots[k].wavelengthIndex);
        if (k > 0) text += '/';
        text += FormatText("%d", nm <= 1000 ? nm / 10 : nm / 100);
    }
    return text + " nm";
}

}  // namespace

bool HasSorExtension(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ending(name.substr(name.size() - 4));
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending == ".sor";
}

CFileInformationArray ListSorFiles(const std::string& folder, CSorFileRW& image) {
    CFileInformationArray files;
    for (const std::string& name : FileNamesIn(folder, HasSorExtension)) {
        const std::string path = folder + "/" + name;
        const std::string date =
            image.ReadFixedParams(path) == SorStatus::kOk ? FileDateText(image.fxdParams.dateTimeStamp) : "";
        files.Append(CFileInformation(name, folder, FileTimeText(path), date));
    }
    return files;
}

bool LoadBatchPreview(const std::string& path, TraceSet& preview, FileWorkspace& work) {
    if (!HasPrintableExtension(path)) return false;
    if (!ReadFileInto(path, work.bytes, kMaxTraceFileBytes).Ok()) return false;
    // Samples a short file does not reach stay at zero rather than showing the previous file.
    for (TraceRecord& slot : preview.slots) slot.samples.fill(0);
    if (!IsSorTraceFile(work.bytes)) return LoadLegacyContainer(work.bytes, preview) == LegacyStatus::kOk;
    if (work.image.ReadBytes(work.bytes) != SorStatus::kOk) return false;
    LoadImageIntoSlot(work.image, preview, 0);
    ApplyGroupSteps(work.image, preview, 1);
    if (preview.condition.rangeIndex >= kRangeCount) preview.condition.rangeIndex = kRangeIndexBeyondTable;
    return true;
}

std::string PreviewRangeText(int rangeIndex, LengthUnit unit) {
    const int index = std::clamp(rangeIndex, 0, kRangeCount - 1);
    // The range table holds 32-bit values.
    const auto value = static_cast<float>(RangeInUnit(static_cast<uint16_t>(index), unit));
    switch (unit) {
    case LengthUnit::mi:
        if (index == 3) return FormatText("%.3f mi", value);
        if (index <= 5) return FormatText("%.2f mi", value);
        if (index <= 8) return FormatText("%.1f mi", value);
        return FormatText("%.0f mi", value);
    case LengthUnit::kft:
        return FormatText(index <= 2 ? "%.2f kft" : "%.0f kft", value);
    case LengthUnit::km:
    default:
        if (index == 0) return FormatText("%d m", static_cast<int>(value * 1000));
        return FormatText(index <= 3 ? "%.1f km" : "%.0f km", value);
    }
}

BatchPreviewValues PreviewValuesOf(const TraceSet& preview) {
    const TestCondition& condition = preview.condition;
    const int averaging = condition.testMode != 0 ? condition.averageTestTime : condition.autoTestTime;
    return {WavelengthText(preview), PreviewRangeText(condition.rangeIndex, condition.lengthUnit),
            FormatText("%d ns", condition.pulseWidthNs), FormatText("%d", averaging),
            FormatText("%.5f", preview.slots[0].groupIndex * 0.00001)};
}

}  // namespace lumetra
