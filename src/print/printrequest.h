// The print request: everything one printed trace needs, either a snapshot of the main window's
// current trace or the description of a job over a list of files that are read while printing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysisengine.h"
#include "criteria/judgement.h"
#include "model/localtime.h"
#include "model/traceset.h"

namespace lumetra {

// "%4d-%d-%d %2d:%02d:%02d" (year, month, day, hour, minute, second): the dates of the report.
std::string ReportDateText(const LocalDateTime& time);

struct PrintRequest;

// A loaded trace as the session judged it, for its page of a file-list job: the page prints these
// events in place of the file's own, so that the values it marks are the ones the judgement held
// against their limits.
struct JudgedTrace {
    std::vector<EventRecord> events;
    LinkJudgement judgement;
    std::optional<AnalysisEngine> tableEngine;  // the engine whose analysis made the events
};

// The fiber texts (cut to their field lengths), type, data flag and launch fiber of a trace.
void CopyFiberInformation(const FiberInformation& fiber, PrintRequest& request);

// Field lengths of the request's texts, in characters; longer texts are cut.
inline constexpr size_t kFileNameChars = 255;
inline constexpr size_t kShortTextChars = 20;
inline constexpr size_t kLocationChars = 40;
inline constexpr size_t kOperatorChars = 30;
inline constexpr size_t kCommentChars = 100;

// The first maxChars characters (code points) of a UTF-8 text.
std::string CutText(std::string_view utf8, size_t maxChars);

// Event rows per page: 9 on the first page of a report, 43 on every further page.
inline constexpr int kFirstPageEvents = 9;
inline constexpr int kFurtherPageEvents = 43;
// Pages of the report of one trace with eventCount events.
int ReportPageCount(int eventCount);

struct PrintRequest {
    int32_t printToDevice = 0;  // 1 every page on a printer; 0 one page (preview)
    int32_t fileListMode = 0;   // 0 the snapshot below; 1 the files of the job's file list
    LocalDateTime reportTime;   // printed as the report date
    int32_t fileCount = 0;
    int32_t fileIndex = 0;   // 1-based file shown or printed first; below 1 counts as 1
    int32_t pageToDraw = 0;  // preview page, 1-based

    int32_t traceCount = 0;
    std::array<int32_t, kSlotCount> wavelengthNm{};
    int32_t testMode = 0;
    int32_t rangeIndex = 0;
    LengthUnit lengthUnit = LengthUnit::km;
    double sampleSpacing = 0;  // m
    int32_t pulseWidthNs = 0;
    int32_t averagingTime = 0;
    float groupIndex = 0;
    double helixFactor = 0;
    int32_t resolutionMode = 0;
    float lossThreshold = 0;
    float reflectanceThreshold = 0;
    float endThreshold = 0;
    LocalDateTime fileTime;
    std::string fileName;  // 255 characters; a file read for a sheet ends in a line feed
    // The engine whose analysis made the event table; none for a table read from the file.
    std::optional<AnalysisEngine> tableEngine;
    int32_t currentSlot = 0;
    // The samples of the loaded slots (128 KB): requests live on the heap (MakePrintRequest).
    std::array<SampleArray, kSlotCount> samples{};
    int32_t markerA = 0;
    int32_t markerB = 0;
    double distanceA = 0;  // km
    double distanceB = 0;
    double distanceAB = 0;
    double lossAB = 0;       // dB
    double averageLoss = 0;  // dB/km
    double eventLoss = 0;
    double returnLoss = 0;
    int32_t activeMarker = 0;  // 0 A, 1 B
    SupplierInfo supplier;     // 20 characters each
    std::string cableId;
    std::string fiberId;
    uint16_t fiberType = 0;
    std::string startLocation;
    std::string endLocation;
    std::string cableCode;
    std::string dataFlag;
    int32_t launchFiberTime = 0;      // 100 ps
    int32_t launchFiberDistance = 0;  // 0.1 m
    std::string operatorName;
    std::string taskId;
    std::string user;
    std::string deviceName;
    std::string comment;
    uint16_t eventCount = 0;
    std::array<EventRecord, kEventsPerTrace> events{};
    int32_t receiveFiberTime = 0;      // 100 ps
    int32_t receiveFiberDistance = 0;  // 0.1 m
    int32_t reservedDistance = 0;
    int32_t reservedDistanceFromTime = 0;  // 0.1 m
    int16_t reservedWord1 = 0;
    int16_t reservedWord2 = 0;
    // The snapshot's events judged against criteria; none when no criteria were chosen.
    std::shared_ptr<const LinkJudgement> judgement;
    // Page count of file k at position k - 1; a file without an entry has one page.
    std::vector<int32_t> pagesPerFile;
    // File-list mode: the judged trace of file k at position k - 1; a file without an entry prints
    // as read.
    std::vector<std::shared_ptr<const JudgedTrace>> judgedFiles;

    int PagesOfFile(int fileNumber) const;
    int FirstFile() const { return fileIndex < 1 ? 1 : fileIndex; }
    std::span<const EventRecord> Events() const;
};

// Puts the judged trace of file fileNumber of a file-list request into the request that file was
// read into: its events, its judgement and the engine that made them. False when it has none.
bool TakeJudgedTrace(const PrintRequest& job, int fileNumber, PrintRequest& file);

// A zeroed request on the heap.
std::unique_ptr<PrintRequest> MakePrintRequest();

// Launch and receive fiber lengths in km as the pages use them.
double LaunchKmOf(const PrintRequest& request);
double ReceiveKmOf(const PrintRequest& request);

}  // namespace lumetra
