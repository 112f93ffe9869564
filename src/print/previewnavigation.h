// Where the print preview stands in its job: the shown file (or group of files sharing a sheet) and
// page, the toolbar's steps between them and which steps are possible. Every step is clamped, so
// navigation never leaves the job.
#pragma once

#include <cstdint>
#include <vector>

#include "print/printrequest.h"

namespace lumetra {

// Which toolbar steps are possible.
struct PreviewButtons {
    bool firstFile = false;  // first group (file-list mode) or previous file (one trace)
    bool previousPage = false;
    bool nextPage = false;
    bool lastFile = false;  // last group (file-list mode) or next file (one trace)
    bool operator==(const PreviewButtons&) const = default;
};

class PreviewNavigation {
public:
    // Takes the job's mode, file count, shown file and page and page counts from request; in
    // file-list mode the files per sheet follow the traces-per-page selector.
    PreviewNavigation(const PrintRequest& request, int tracesPerPageSelector);

    bool FileListMode() const { return fileListMode_; }
    int FilesPerPage() const { return filesPerPage_; }
    int FileCount() const { return fileCount_; }
    // 1-based shown file; in file-list mode the first file of the shown group (1, k + 1, 2k + 1, ...).
    int FileIndex() const { return fileIndex_; }
    int PageToDraw() const { return pageToDraw_; }
    int PageCount() const { return pageCount_; }

    // In file-list mode: the group of the shown file, (f - 1) / k + 1, and the number of groups.
    int GroupNumber() const;
    int GroupCount() const;
    // The go-to dialog's range 1 .. GoToMaximum() (groups, or files) and its starting number.
    int GoToMaximum() const;
    int GoToNumber() const;

    // The toolbar steps.
    void FirstOrPreviousFile();
    void PreviousPage();
    void NextPage();
    void LastOrNextFile();
    // The go-to dialog's OK with number n (group or file), clamped to 1 .. GoToMaximum().
    void GoTo(int n);

    PreviewButtons Buttons() const;

    // The request fields the renderer reads for the shown page (printToDevice 0) and for printing
    // the whole job from here (printToDevice 1).
    void PrepareScreenPage(PrintRequest& request) const;
    void PreparePrinting(PrintRequest& request) const;

private:
    void ShowFile(int fileIndex);
    int FirstFileOfLastGroup() const;
    int PagesOf(int fileIndex) const;

    bool fileListMode_ = false;
    int filesPerPage_ = 1;
    int fileCount_ = 1;
    int fileIndex_ = 1;
    std::vector<int32_t> pagesPerFile_;
    int pageToDraw_ = 1;
    int pageCount_ = 1;
};

// n limited to 1 .. maximum (1 when the maximum is below 1): the go-to dialog's correction.
int ClampGoToNumber(int n, int maximum);

}  // namespace lumetra
