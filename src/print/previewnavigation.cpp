#include "print/previewnavigation.h"

#include <algorithm>

#include "print/printjob.h"

namespace lumetra {

int ClampGoToNumber(int n, int maximum) {
    return std::clamp(n, 1, std::max(maximum, 1));
}

PreviewNavigation::PreviewNavigation(const PrintRequest& request, int tracesPerPageSelector)
    : fileListMode_(request.fileListMode != 0),
      filesPerPage_(fileListMode_ ? TracesPerSheet(tracesPerPageSelector) : 1),
      fileCount_(std::max(request.fileCount, 1)),
      fileIndex_(std::clamp(request.fileIndex, 1, fileCount_)),
      pagesPerFile_(request.pagesPerFile),
      pageToDraw_(std::max(request.pageToDraw, 1)) {
    pageCount_ = PagesOf(fileIndex_);
    pageToDraw_ = std::min(pageToDraw_, pageCount_);
}

int PreviewNavigation::PagesOf(int fileIndex) const {
    const size_t at = static_cast<size_t>(fileIndex - 1);
    return at < pagesPerFile_.size() ? std::max(pagesPerFile_[at], 1) : 1;
}

int PreviewNavigation::GroupNumber() const {
    return (fileIndex_ - 1) / filesPerPage_ + 1;
}

int PreviewNavigation::GroupCount() const {
    return (fileCount_ - 1) / filesPerPage_ + 1;
}

int PreviewNavigation::FirstFileOfLastGroup() const {
    return (GroupCount() - 1) * filesPerPage_ + 1;
}

int PreviewNavigation::GoToMaximum() const {
    return fileListMode_ ? GroupCount() : fileCount_;
}

int PreviewNavigation::GoToNumber() const {
    return fileListMode_ ? GroupNumber() : fileIndex_;
}

void PreviewNavigation::ShowFile(int fileIndex) {
    fileIndex_ = fileIndex;
    pageToDraw_ = 1;
    pageCount_ = PagesOf(fileIndex_);
}

void PreviewNavigation::FirstOrPreviousFile() {
    ShowFile(fileListMode_ ? 1 : std::clamp(fileIndex_ - 1, 1, fileCount_));
}

void PreviewNavigation::LastOrNextFile() {
    ShowFile(fileListMode_ ? FirstFileOfLastGroup() : std::clamp(fileIndex_ + 1, 1, fileCount_));
}

void PreviewNavigation::PreviousPage() {
    if (!fileListMode_ || pageToDraw_ > 1) {
        pageToDraw_ = std::clamp(pageToDraw_ - 1, 1, pageCount_);
        return;
    }
    const int previous = std::clamp(fileIndex_ - filesPerPage_, 1, FirstFileOfLastGroup());
    if (previous != fileIndex_) ShowFile(previous);
}

void PreviewNavigation::NextPage() {
    if (!fileListMode_ || pageToDraw_ < pageCount_) {
        pageToDraw_ = std::clamp(pageToDraw_ + 1, 1, pageCount_);
        return;
    }
    // On the last page of the last group the preview stays where it is.
    const int next = std::min(fileIndex_ + filesPerPage_, FirstFileOfLastGroup());
    if (next != fileIndex_) ShowFile(next);
}

void PreviewNavigation::GoTo(int n) {
    const int number = ClampGoToNumber(n, GoToMaximum());
    ShowFile(fileListMode_ ? (number - 1) * filesPerPage_ + 1 : number);
}

PreviewButtons PreviewNavigation::Buttons() const {
    if (fileListMode_) {
        const int group = GroupNumber();
        const int groups = GroupCount();
        return {group > 1, group > 1 || pageToDraw_ > 1, group < groups || pageToDraw_ < pageCount_, group < groups};
    }
    return {fileIndex_ > 1, pageToDraw_ > 1, pageToDraw_ < pageCount_, fileIndex_ < fileCount_};
}

void PreviewNavigation::PrepareScreenPage(PrintRequest& request) const {
    request.printToDevice = 0;
    request.fileCount = fileCount_;
    request.fileIndex = fileIndex_;
    request.pageToDraw = pageToDraw_;
    if (!fileListMode_) {
        if (request.pagesPerFile.empty()) request.pagesPerFile.resize(1);
        request.pagesPerFile[0] = pageCount_;
    }
}

void PreviewNavigation::PreparePrinting(PrintRequest& request) const {
    request.printToDevice = 1;
    request.fileListMode = fileListMode_ ? 1 : 0;
    request.fileCount = fileCount_;
    request.fileIndex = fileIndex_;
    if (!fileListMode_) {
        request.pageToDraw = pageToDraw_;
        if (request.pagesPerFile.empty()) request.pagesPerFile.resize(1);
        request.pagesPerFile[0] = pageCount_;
    }
}

}  // namespace lumetra
