// The print job: the file list and the traces-per-page selector of the batch print, the values the
// file reader takes from the main window, and the order in which a request's pages are printed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/fileflow.h"
#include "model/fileinformation.h"
#include "model/traceset.h"
#include "print/printrequest.h"

namespace lumetra {

// What a file read for printing takes from the main window rather than from the file.
struct PrintContext {
    std::string taskId;  // of the current slot
    std::string user;
    std::string deviceName;
    AnalysisThresholds thresholds;  // used when a file carries none
    double helixFactor = 1.0;
    GroupIndexTable groupIndexTable = InitialGroupIndexTable();  // spacing of legacy files
    std::function<LocalDateTime()> clock = LocalDateTimeNow;     // the time a file is read
};
PrintContext PrintContextOf(const TraceSet& set);

// Traces-per-page selector: 0 one trace, 1 two, 2 four in two columns, 3 four in one column, 4 six,
// 5 eight traces per sheet.
inline constexpr int kSelectorCount = 6;
// Traces on one sheet of the selector; any other selector counts as one.
int TracesPerSheet(int selector);

class PrintJob {
public:
    // text: the settings the files of the job are read with.
    explicit PrintJob(const TextSettings& text);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    CFileInformationArray fileList;  // the files of a file-list request, in print order
    int tracesPerPage = 0;           // selector 0 .. 5
    PrintContext context;

    // The full path of file list entry i (0-based): folder, separator, name.
    std::string PathOf(size_t i) const;
    // Working storage of the file reader, reused for every file.
    FileWorkspace& Workspace() { return *workspace_; }

private:
    std::unique_ptr<FileWorkspace> workspace_;
};

// One printed page: the first file of its sheet (file-list mode; 1-based) and the page of that
// file or report (1-based).
struct JobPage {
    int firstFile = 1;
    int page = 1;
    bool operator==(const JobPage&) const = default;
};

// Every page of the request in print order: in file-list mode sheet s = 1 .. (fileCount - 1) / t + 1
// with the pages of its first file, in snapshot mode the pages of the report.
std::vector<JobPage> JobPages(const PrintJob& job, const PrintRequest& request);

}  // namespace lumetra
