#include "print/printjob.h"

namespace lumetra {

PrintContext PrintContextOf(const TraceSet& set) {
    PrintContext context;
    const FiberInformation& fiber = set.Current().fiber;
    context.taskId = fiber.taskId;
    context.user = fiber.user;
    context.deviceName = fiber.deviceName;
    context.thresholds = set.thresholds;
    context.helixFactor = set.condition.helixFactor;
    context.groupIndexTable = set.groupIndexTable;
    return context;
}

int TracesPerSheet(int selector) {
    static constexpr int kTraces[kSelectorCount] = {1, 2, 4, 4, 6, 8};
    return selector >= 0 && selector < kSelectorCount ? kTraces[selector] : 1;
}

PrintJob::PrintJob(const TextSettings& text) : workspace_(std::make_unique<FileWorkspace>(text)) {}
PrintJob::~PrintJob() = default;

std::string PrintJob::PathOf(size_t i) const {
    const CFileInformation& entry = fileList.At(i);
    return entry.folder + '/' + entry.name;
}

std::vector<JobPage> JobPages(const PrintJob& job, const PrintRequest& request) {
    std::vector<JobPage> pages;
    if (request.fileListMode == 0) {
        for (int k = 1; k <= request.PagesOfFile(request.FirstFile()); ++k) pages.push_back({request.FirstFile(), k});
        return pages;
    }
    if (request.fileCount < 1) return pages;
    const int t = TracesPerSheet(job.tracesPerPage);
    for (int s = 1; s <= (request.fileCount - 1) / t + 1; ++s) {
        for (int j = 1; j <= request.PagesOfFile(s); ++j) pages.push_back({(s - 1) * t + 1, j});
    }
    return pages;
}

}  // namespace lumetra
