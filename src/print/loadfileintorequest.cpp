#include "print/loadfileintorequest.h"

#include <algorithm>

#include "files/filebytes.h"
#include "files/legacyfile.h"
#include "files/sorslot.h"
#include "files/tracefilekind.h"
#include "model/conversions.h"
#include "model/tables.h"
#include "text/format.h"
#include "view/abresult.h"

namespace lumetra {

namespace {

constexpr int32_t kForeignMarkerB = 8192;

std::string FileNameOf(const std::string& path, const std::string& folder) {
    const bool inFolder = !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
    const std::string name = inFolder ? path.substr(folder.size() + 1) : path.substr(path.rfind('/') + 1);
    return CutText(name, kFileNameChars) + '\n';
}

int32_t TenthMetresOf(int32_t travelTime, uint32_t groupIndex) {
    return static_cast<int32_t>(TravelTimeToKm(travelTime, groupIndex) * 10000 + 0.5);
}

void TakeContextTexts(const PrintContext& context, PrintRequest& request) {
    request.taskId = CutText(context.taskId, kShortTextChars);
    request.user = CutText(context.user, kShortTextChars);
    request.deviceName = CutText(context.deviceName, kShortTextChars);
}

void TakeContextThresholds(const PrintContext& context, PrintRequest& request) {
    request.lossThreshold = context.thresholds.lossDb;
    request.reflectanceThreshold = context.thresholds.returnLossDb;
    request.endThreshold = context.thresholds.endLossDb;
}

// Marker A on the front panel and B on the last event; nothing without events.
void MarkersOnEvents(PrintRequest& request) {
    if (request.eventCount == 0) return;
    request.markerA = 0;
    request.markerB = request.events[request.eventCount - 1].sampleIndex;
}

void FillFromSorImage(const CSorFileRW& image, const std::string& path, const std::string& folder,
                      const PrintContext& context, TraceRecord& scratch, PrintRequest& request) {
    const SorFxdParams& fxd = image.fxdParams;
    const uint32_t g = fxd.groupIndex;
    const bool own = image.IsOwnSupplier() && image.spclProprietary.present;
    const SorOwnValues ownValues = own ? image.spclProprietary.own : SorOwnValues{};

    request.traceCount = 1;
    request.wavelengthNm[0] = image.genParams.nominalWavelength;
    request.testMode = own ? ownValues.testMode : 2;
    request.rangeIndex = RangeIndexOf(AcquisitionRangeKm(fxd));
    request.lengthUnit = LengthUnitOf(fxd.unitsOfDistance);
    // The spacing of the samples as the data points were spread over them, as a load into the window
    // has it: markers, events and A-B results then fall on the same samples in the window and on the
    // sheet. (The acquisition range may be longer than the points reach.)
    const double kmPerSample = KmPerSampleOf(image);
    request.sampleSpacing = kmPerSample * 1000;
    request.pulseWidthNs = fxd.pulseWidths.empty() ? 0 : fxd.pulseWidths[0];
    request.averagingTime = request.testMode == 1 ? 1 : static_cast<int32_t>(fxd.averageCount);
    request.currentSlot = 0;
    request.groupIndex = static_cast<float>(g * 0.00001);
    request.helixFactor = context.helixFactor;
    request.resolutionMode = 0;
    if (fxd.lossThreshold != 0 && fxd.reflectanceThreshold != 0 && fxd.endOfFiberThreshold != 0) {
        request.lossThreshold = static_cast<float>(fxd.lossThreshold * 0.001);
        request.reflectanceThreshold = static_cast<float>(fxd.reflectanceThreshold * 0.001);
        request.endThreshold = static_cast<float>(fxd.endOfFiberThreshold * 0.001);
    } else {
        TakeContextThresholds(context, request);
    }
    request.fileTime = LocalDateTimeOf(fxd.dateTimeStamp);
    request.fileName = FileNameOf(path, folder);
    LoadSamples(image.dataPts, request.samples[0]);

    request.markerA = own ? ownValues.markerA : 0;
    request.markerB = own ? ownValues.markerB : kForeignMarkerB;
    request.receiveFiberTime = own ? ownValues.receiveFiberTime : 0;
    request.receiveFiberDistance = own ? TenthMetresOf(ownValues.receiveFiberTime, g) : 0;
    request.reservedDistance = ownValues.reservedDistance;
    request.reservedDistanceFromTime = own ? TenthMetresOf(ownValues.reservedTime, g) : 0;
    request.reservedWord1 = ownValues.reservedWord1;
    request.reservedWord2 = ownValues.reservedWord2;

    const SorSupParams& sup = image.supParams;
    if (sup.present) {
        request.supplier = {CutText(sup.supplierName, kShortTextChars),
                            CutText(sup.mainframeId, kShortTextChars),
                            CutText(sup.mainframeSerial, kShortTextChars),
                            CutText(sup.moduleId, kShortTextChars),
                            CutText(sup.moduleSerial, kShortTextChars),
                            CutText(sup.softwareRevision, kShortTextChars),
                            CutText(sup.other, kShortTextChars)};
    }

    FiberInformation fiber;
    LoadFiberInformation(image.genParams, fiber);
    CopyFiberInformation(fiber, request);
    request.launchFiberDistance = image.genParams.present ? TenthMetresOf(fiber.launchFiberTime, g) : 0;
    TakeContextTexts(context, request);

    request.eventCount = 0;
    if (image.HasKeyEvents()) {
        scratch.events.fill(EventRecord{});
        LoadEvents(image.keyEvents, g, kmPerSample, scratch);
        request.eventCount = std::min<uint16_t>(scratch.eventCount, kEventsPerTrace);
        std::copy_n(scratch.events.begin(), request.eventCount, request.events.begin());
        MarkersOnEvents(request);
    }
}

void FillFromLegacySet(const TraceSet& legacy, uint16_t instrument, const std::string& path, const std::string& folder,
                       const PrintContext& context, PrintRequest& request) {
    const TestCondition& condition = legacy.condition;
    const TraceRecord& first = legacy.slots[0];
    request.traceCount = legacy.traceCount;
    for (int k = 0; k < legacy.traceCount; ++k) {
        request.wavelengthNm[k] = kWavelengthNm[legacy.slots[k].wavelengthIndex];
        request.samples[k] = legacy.slots[k].samples;
    }
    request.testMode = condition.testMode;
    request.rangeIndex = condition.rangeIndex;
    request.lengthUnit = condition.lengthUnit;
    request.resolutionMode = condition.resolutionMode;
    request.sampleSpacing = SpacingForRange(context.groupIndexTable, condition.rangeIndex, first.wavelengthIndex);
    request.pulseWidthNs = condition.pulseWidthNs;
    request.averagingTime = AveragingTimeOf(condition);
    request.groupIndex = static_cast<float>(first.groupIndex * 0.00001);
    request.helixFactor = context.helixFactor;
    TakeContextThresholds(context, request);
    request.fileTime = LocalDateTimeOf(first.acquiredAt);
    request.fileName = FileNameOf(path, folder);
    request.markerA = legacy.markerA;
    request.markerB = legacy.markerB;
    request.supplier = SupplierInfo{"QUARLO", FormatText("OTDR-%d", instrument), "", "", "", "", ""};
    request.fiberType = request.wavelengthNm[0] == 850 || request.wavelengthNm[0] == 1300 ? 651 : 652;
    request.dataFlag = "BC";
    TakeContextTexts(context, request);
    request.eventCount = first.hasKeyEvents ? first.eventCount : 0;
    request.events = first.events;
}

// Markers limited to the trace, and the A-B results between them on trace 0, measured as the window
// measures them.
void FinishRequest(PrintRequest& request) {
    request.markerA = std::clamp(request.markerA, 0, kSamplesPerTrace - 1);
    request.markerB = std::clamp(request.markerB, 0, kSamplesPerTrace - 1);
    const SampleArray& samples = request.samples[0];
    const double spacing = request.sampleSpacing;
    const int32_t a = request.markerA;
    const int32_t b = request.markerB;
    request.distanceA = a * spacing * 0.001;
    request.distanceB = b * spacing * 0.001;
    request.distanceAB = request.distanceB - request.distanceA;
    // As the window measures it: from the front panel's level when marker A is on sample 0.
    const uint16_t start = StartLevel(samples, spacing, request.wavelengthNm[0], request.Events());
    request.lossAB = LossBetween(samples, a, b, start);
    request.averageLoss = AverageLossOf(a, b, samples, spacing);
    request.eventLoss = EventLossOf(a, b, samples, request.wavelengthNm[0], spacing);
    request.returnLoss = ReturnLossOf(a, b, samples, request.wavelengthNm[0], request.pulseWidthNs);
    request.activeMarker = 0;
}

}  // namespace

void PlaceMarkersOnEvents(PrintRequest& request) {
    MarkersOnEvents(request);
    FinishRequest(request);
}

bool HasPrintableExtension(const std::string& path) {
    if (path.size() < 3) return false;
    const std::string_view ending(path.data() + path.size() - 3, 3);
    return ending == "sor" || ending == "SOR";
}

bool LoadFileIntoRequest(const std::string& path, const std::string& folder, PrintRequest& request,
                         const PrintContext& context, FileWorkspace& work) {
    if (!HasPrintableExtension(path)) return false;
    if (!ReadFileInto(path, work.bytes, kMaxTraceFileBytes).Ok()) return false;
    const std::vector<uint8_t>& bytes = work.bytes;
    request.fileListMode = 1;
    request.reportTime = context.clock();
    if (IsSorTraceFile(bytes)) {
        if (work.image.ReadBytes(bytes) != SorStatus::kOk) return false;
        FillFromSorImage(work.image, path, folder, context, work.staging->slots[0], request);
    } else {
        TraceSet& legacy = *work.staging;
        if (LoadLegacyContainer(bytes, legacy) != LegacyStatus::kOk) return false;
        FillFromLegacySet(legacy, LegacyInstrumentNumber(bytes), path, folder, context, request);
    }
    FinishRequest(request);
    return true;
}

}  // namespace lumetra
