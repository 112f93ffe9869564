#include "print/buildrequest.h"

#include <algorithm>

#include "analysis/analysisdriver.h"
#include "model/conversions.h"
#include "model/tables.h"
#include "print/loadfileintorequest.h"
#include "text/analysistexts.h"
#include "text/sidepaneltexts.h"

namespace lumetra {

namespace {

int32_t TenthMetresOf(int32_t travelTime, float groupIndex) {
    return static_cast<int32_t>(TravelTimeToKm(travelTime, static_cast<uint32_t>(groupIndex * 100000.0)) * 10000 + 0.5);
}

}  // namespace

std::string BuildSnapshotRequest(TraceSet& set, CAnalyse& analyse, const AbResult& ab, int activeMarker,
                                 UiLanguage language, PrintRequest& request) {
    std::string message;
    if (set.Current().eventCount == 0 && RunAnalysis(set, analyse, AnalysisPurpose::kPrint).LaunchReceiveFailed())
        message = std::string(SelectText(texts::kLaunchReceiveFailed, language).value_or(""));

    const TestCondition& condition = set.condition;
    const TraceRecord& current = set.Current();
    request.fileListMode = 0;
    request.fileCount = 1;
    request.fileIndex = 1;
    request.pageToDraw = 1;
    request.traceCount = std::min<int>(set.traceCount, kSlotCount);
    for (int k = 0; k < request.traceCount; ++k) {
        const int index = set.slots[k].wavelengthIndex;
        request.wavelengthNm[k] = index >= 0 && index < kWavelengthCount ? kWavelengthNm[index] : 0;
        request.samples[k] = set.slots[k].samples;
    }
    request.testMode = condition.testMode;
    request.rangeIndex = condition.rangeIndex;
    request.lengthUnit = condition.lengthUnit;
    request.sampleSpacing = CurrentSpacing(set);
    request.pulseWidthNs = condition.pulseWidthNs;
    request.averagingTime = AveragingTimeOf(condition);
    request.groupIndex = set.groupIndexTable[ShownWavelengthIndex(condition)];
    request.helixFactor = condition.helixFactor;
    request.resolutionMode = condition.resolutionMode;
    request.lossThreshold = set.thresholds.lossDb;
    request.reflectanceThreshold = set.thresholds.returnLossDb;
    request.endThreshold = set.thresholds.endLossDb;
    request.fileTime = LocalDateTimeOf(set.slots[0].acquiredAt);
    request.fileName = CutText(set.slots[0].fileName, kFileNameChars);
    request.currentSlot = set.currentSlot;
    request.markerA = set.markerA;
    request.markerB = set.markerB;
    request.distanceA = ab.distanceA;
    request.distanceB = ab.distanceB;
    request.distanceAB = ab.distanceAB;
    request.lossAB = ab.lossAB;
    request.averageLoss = ab.averageLoss;
    request.eventLoss = ab.eventLoss;
    request.returnLoss = ab.returnLoss;
    request.activeMarker = activeMarker;
    const SupplierInfo& supplier = set.supplier;
    request.supplier = {CutText(supplier.supplierName, kShortTextChars),
                        CutText(supplier.mainframeId, kShortTextChars),
                        CutText(supplier.mainframeSerial, kShortTextChars),
                        CutText(supplier.moduleId, kShortTextChars),
                        CutText(supplier.moduleSerial, kShortTextChars),
                        CutText(supplier.softwareRevision, kShortTextChars),
                        CutText(supplier.other, kShortTextChars)};
    CopyFiberInformation(current.fiber, request);
    request.eventCount = std::min<uint16_t>(current.eventCount, kEventsPerTrace);
    request.events = current.events;
    request.receiveFiberTime = current.fiber.receiveFiberTime;
    request.receiveFiberDistance = TenthMetresOf(current.fiber.receiveFiberTime, request.groupIndex);
    request.reservedDistance = current.reservedDistance;
    request.reservedDistanceFromTime = TenthMetresOf(current.reservedTime, request.groupIndex);
    request.reservedWord1 = current.reservedWord1;
    request.reservedWord2 = current.reservedWord2;
    request.pagesPerFile = {ReportPageCount(request.eventCount)};
    return message;
}

void FillFileListFromSet(const TraceSet& set, PrintJob& job) {
    job.tracesPerPage = 0;
    job.fileList.Clear();
    for (int k = 0; k < std::min<int>(set.traceCount, kSlotCount); ++k) {
        const TraceRecord& slot = set.slots[k];
        job.fileList.Append({slot.fileName, slot.folder, slot.fileTimeText, FileDateText(slot.acquiredAt)});
    }
}

void BuildFileListRequest(PrintJob& job, PrintRequest& request) {
    request.fileListMode = 1;
    request.fileCount = static_cast<int32_t>(job.fileList.Size());
    request.fileIndex = 1;
    request.pageToDraw = 1;
    request.pagesPerFile.assign(std::max<size_t>(job.fileList.Size(), 1), 1);
    if (job.tracesPerPage != 0) return;
    // The page count follows the events the page will print, so the file is read as the page reads it.
    const auto file = MakePrintRequest();
    for (size_t i = 0; i < job.fileList.Size(); ++i) {
        *file = PrintRequest{};
        if (LoadFileIntoRequest(job.PathOf(i), job.fileList.At(i).folder, *file, job.context, job.Workspace()))
            request.pagesPerFile[i] = ReportPageCount(file->eventCount);
    }
}

std::string BuildPrintCommandRequest(TraceSet& set, CAnalyse& analyse, const AbResult& ab, int activeMarker,
                                     UiLanguage language, PrintJob& job, PrintRequest& request) {
    std::string message;
    if (set.traceCount == 1) {
        message = BuildSnapshotRequest(set, analyse, ab, activeMarker, language, request);
    } else {
        FillFileListFromSet(set, job);
        BuildFileListRequest(job, request);
    }
    request.printToDevice = 1;
    request.reportTime = job.context.clock();
    return message;
}

}  // namespace lumetra
