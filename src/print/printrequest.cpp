#include "print/printrequest.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "text/format.h"

namespace lumetra {

namespace {

LocalDateTime FromTm(const std::tm& local, int millisecond) {
    LocalDateTime time;
    time.year = static_cast<uint16_t>(local.tm_year + 1900);
    time.month = static_cast<uint16_t>(local.tm_mon + 1);
    time.dayOfWeek = static_cast<uint16_t>(local.tm_wday);
    time.day = static_cast<uint16_t>(local.tm_mday);
    time.hour = static_cast<uint16_t>(local.tm_hour);
    time.minute = static_cast<uint16_t>(local.tm_min);
    time.second = static_cast<uint16_t>(local.tm_sec);
    time.millisecond = static_cast<uint16_t>(millisecond);
    return time;
}

}  // namespace

LocalDateTime LocalDateTimeOf(int64_t secondsSince1970) {
    const auto seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return {};
    return FromTm(local, 0);
}

LocalDateTime LocalDateTimeNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    LocalDateTime time = LocalDateTimeOf(milliseconds / 1000);
    time.millisecond = static_cast<uint16_t>(milliseconds % 1000);
    return time;
}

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

std::unique_ptr<PrintRequest> MakePrintRequest() {
    return std::make_unique<PrintRequest>();
}

double LaunchKmOf(const PrintRequest& request) {
    return request.launchFiberDistance * 0.0001;
}

double ReceiveKmOf(const PrintRequest& request) {
    return request.receiveFiberDistance * 0.0001;
}

}  // namespace lumetra
