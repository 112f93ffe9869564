#include "print/printrequest.h"

#include <algorithm>

#include "text/format.h"

namespace lumetra {

std::string ReportDateText(const LocalDateTime& time) {
    return FormatText("%4d-%d-%d %2d:%02d:%02d", time.year, time.month, time.day, time.hour, time.minute, time.second);
}

std::string CutText(std::string_view utf8, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // A character starts at every byte that is not a continuation byte (10xxxxxx).
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (chars == maxChars) return std::string(utf8.substr(0, i));
            ++chars;
        }
    }
    return std::string(utf8);
}

int ReportPageCount(int eventCount) {
    if (eventCount <= kFirstPageEvents) return 1;
    return (eventCount - (kFirstPageEvents + 1)) / kFurtherPageEvents + 2;
}

int PrintRequest::PagesOfFile(int fileNumber) const {
    if (fileNumber < 1 || fileNumber > static_cast<int>(pagesPerFile.size())) return 1;
    return std::max(1, pagesPerFile[fileNumber - 1]);
}

std::span<const EventRecord> PrintRequest::Events() const {
    return {events.data(), std::min<size_t>(eventCount, events.size())};
}

bool TakeJudgedTrace(const PrintRequest& job, int fileNumber, PrintRequest& file) {
    if (fileNumber < 1 || fileNumber > static_cast<int>(job.judgedFiles.size())) return false;
    const std::shared_ptr<const JudgedTrace>& judged = job.judgedFiles[static_cast<size_t>(fileNumber - 1)];
    if (!judged) return false;
    file.eventCount = static_cast<uint16_t>(std::min<size_t>(judged->events.size(), kEventsPerTrace));
    std::copy_n(judged->events.begin(), file.eventCount, file.events.begin());
    file.judgement = std::shared_ptr<const LinkJudgement>(judged, &judged->judgement);
    file.tableEngine = judged->tableEngine;
    return true;
}

std::unique_ptr<PrintRequest> MakePrintRequest() {
    return std::make_unique<PrintRequest>();
}

double LaunchKmOf(const PrintRequest& request) {
    return request.launchFiberDistance * 0.0001;
}

double ReceiveKmOf(const PrintRequest& request) {
    return request.receiveFiberDistance * 0.0001;
}

void CopyFiberInformation(const FiberInformation& fiber, PrintRequest& request) {
    request.cableId = CutText(fiber.cableId, kShortTextChars);
    request.fiberId = CutText(fiber.fiberId, kShortTextChars);
    request.fiberType = fiber.fiberType;
    request.startLocation = CutText(fiber.startLocation, kLocationChars);
    request.endLocation = CutText(fiber.endLocation, kLocationChars);
    request.cableCode = CutText(fiber.cableCode, kShortTextChars);
    request.dataFlag = fiber.dataFlag.substr(0, 2);
    request.launchFiberTime = fiber.launchFiberTime;
    request.launchFiberDistance = fiber.launchFiberDistance;
    request.operatorName = CutText(fiber.operatorName, kOperatorChars);
    request.taskId = CutText(fiber.taskId, kShortTextChars);
    request.user = CutText(fiber.user, kShortTextChars);
    request.deviceName = CutText(fiber.deviceName, kShortTextChars);
    request.comment = CutText(fiber.comment, kCommentChars);
}

}  // namespace lumetra
