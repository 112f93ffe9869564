// The print preview without a window: navigation over files, groups and pages with its button
// states, the go-to correction, the page geometry and the wheel's line steps.
#include <gtest/gtest.h>

#include "print/previewgeometry.h"
#include "print/previewnavigation.h"

namespace lumetra {
namespace {

PrintRequest FileListRequest(int files, std::vector<int32_t> pagesPerFile = {}) {
    PrintRequest request;
    request.fileListMode = 1;
    request.fileCount = files;
    request.fileIndex = 1;
    request.pageToDraw = 1;
    request.pagesPerFile = pagesPerFile.empty() ? std::vector<int32_t>(static_cast<size_t>(files), 1) : pagesPerFile;
    return request;
}

PrintRequest SnapshotRequest(int pages) {
    PrintRequest request;
    request.fileCount = 1;
    request.fileIndex = 1;
    request.pageToDraw = 1;
    request.pagesPerFile = {pages};
    return request;
}

constexpr int kFourInOneColumn = 3;

TEST(PreviewNavigation, TenFilesAtFourPerPageFormThreeGroups) {
    PreviewNavigation nav(FileListRequest(10), kFourInOneColumn);
    EXPECT_EQ(nav.FilesPerPage(), 4);
    EXPECT_EQ(nav.GroupCount(), 3);
    EXPECT_EQ(nav.Buttons(), (PreviewButtons{false, false, true, true}));

    std::vector<int> firstFiles = {nav.FileIndex()};
    for (int k = 0; k < 2; ++k) {
        nav.NextPage();
        firstFiles.push_back(nav.FileIndex());
    }
    EXPECT_EQ(firstFiles, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(nav.Buttons(), (PreviewButtons{true, true, false, false}));
    nav.NextPage();  // the last page of the last group stays where it is
    EXPECT_EQ(nav.FileIndex(), 9);
    EXPECT_EQ(nav.PageToDraw(), 1);

    nav.FirstOrPreviousFile();
    EXPECT_EQ(nav.FileIndex(), 1);
    nav.LastOrNextFile();
    EXPECT_EQ(nav.FileIndex(), 9);
    EXPECT_EQ(nav.GroupNumber(), 3);
    nav.PreviousPage();
    EXPECT_EQ(nav.FileIndex(), 5);
}

TEST(PreviewNavigation, OneTracePerPageStepsThroughEachFilesPages) {
    // Three files of 1, 3 and 2 pages, one trace per page.
    PreviewNavigation nav(FileListRequest(3, {1, 3, 2}), 0);
    nav.NextPage();
    EXPECT_EQ(nav.FileIndex(), 2);
    EXPECT_EQ(nav.PageCount(), 3);
    nav.NextPage();
    nav.NextPage();
    EXPECT_EQ(nav.PageToDraw(), 3);
    nav.NextPage();
    EXPECT_EQ(nav.FileIndex(), 3);
    EXPECT_EQ(nav.PageToDraw(), 1);
    nav.NextPage();
    EXPECT_EQ(nav.Buttons().nextPage, false);
    // Back a group starts at its first page.
    nav.PreviousPage();
    nav.PreviousPage();
    EXPECT_EQ(nav.FileIndex(), 2);
    EXPECT_EQ(nav.PageToDraw(), 1);
}

TEST(PreviewNavigation, ThreePageReportEnablesThePageButtonsByPage) {
    PreviewNavigation nav(SnapshotRequest(3), 5);
    EXPECT_EQ(nav.FilesPerPage(), 1);  // the selector counts only for file lists
    EXPECT_EQ(nav.Buttons(), (PreviewButtons{false, false, true, false}));
    nav.NextPage();
    EXPECT_EQ(nav.Buttons(), (PreviewButtons{false, true, true, false}));
    nav.NextPage();
    EXPECT_EQ(nav.Buttons(), (PreviewButtons{false, true, false, false}));
    nav.NextPage();
    EXPECT_EQ(nav.PageToDraw(), 3);
    nav.PreviousPage();
    EXPECT_EQ(nav.PageToDraw(), 2);
}

TEST(PreviewNavigation, GoToCorrectsTheNumberAndStartsTheGroup) {
    const std::pair<int, int> corrections[] = {{0, 1}, {-4, 1}, {1, 1}, {3, 3}, {4, 3}, {INT32_MAX, 3}};
    for (const auto& [typed, kept] : corrections) EXPECT_EQ(ClampGoToNumber(typed, 3), kept) << typed;

    PreviewNavigation nav(FileListRequest(10), kFourInOneColumn);
    EXPECT_EQ(nav.GoToMaximum(), 3);
    nav.GoTo(2);
    EXPECT_EQ(nav.FileIndex(), 5);
    EXPECT_EQ(nav.GoToNumber(), 2);
    nav.GoTo(7);
    EXPECT_EQ(nav.FileIndex(), 9);

    PreviewNavigation single(SnapshotRequest(3), 0);
    single.NextPage();
    single.GoTo(0);
    EXPECT_EQ(single.FileIndex(), 1);
    EXPECT_EQ(single.PageToDraw(), 1);
}

TEST(PreviewNavigation, PreparesTheRequestForTheScreenAndForPrinting) {
    PreviewNavigation nav(FileListRequest(10), kFourInOneColumn);
    nav.NextPage();
    PrintRequest request = FileListRequest(10);
    nav.PrepareScreenPage(request);
    EXPECT_EQ(request.printToDevice, 0);
    EXPECT_EQ(request.fileIndex, 5);
    EXPECT_EQ(request.pageToDraw, 1);
    nav.PreparePrinting(request);
    EXPECT_EQ(request.printToDevice, 1);
    EXPECT_EQ(request.fileListMode, 1);

    PreviewNavigation single(SnapshotRequest(3), 0);
    single.NextPage();
    PrintRequest snapshot = SnapshotRequest(3);
    single.PrepareScreenPage(snapshot);
    EXPECT_EQ(snapshot.pageToDraw, 2);
    EXPECT_EQ(snapshot.pagesPerFile[0], 3);
}

TEST(PreviewGeometry, PageAtTheScreenResolutionBetweenGreyBands) {
    const PreviewPageGeometry geometry{96, 96};
    EXPECT_EQ(geometry.PageWidth(), 793);
    EXPECT_EQ(geometry.PageHeight(), 1122);
    // A wide client centres the page with a quarter inch of grey above and below.
    const int client = 1193;
    EXPECT_EQ(geometry.Margin(client), 200);
    EXPECT_EQ(geometry.Page(client).left, 200);
    EXPECT_EQ(geometry.Page(client).top, 24);
    EXPECT_EQ(geometry.LeftBand(client).right, 200);
    EXPECT_EQ(geometry.RightBand(client).left, 993);
    EXPECT_EQ(geometry.BottomBand(client).top, 1146);
    EXPECT_EQ(geometry.VerticalScrollMaximum(800), 1122 + 46 - 800 + 1);
    EXPECT_EQ(geometry.VerticalScrollMaximum(2000), 0);

    // A client narrower than the page: a negative margin, no side bands, and the horizontal bar
    // scrolls far enough to show the page's right edge.
    const int narrow = 500;
    EXPECT_EQ(geometry.Margin(narrow), -146);
    EXPECT_LT(geometry.Page(narrow).left, 0);
    EXPECT_EQ(geometry.LeftBand(narrow).Width(), 0);
    EXPECT_GE(geometry.HorizontalScrollMaximum(narrow) + narrow, geometry.Page(narrow).right);
}

TEST(PreviewGeometry, WheelStepsFollowTheSystemsScrollLines) {
    WheelAccumulator three(3);
    EXPECT_EQ(three.Step(), 40);
    EXPECT_EQ(three.Add(120), 3);
    EXPECT_EQ(three.Add(-60), -1);  // the rest, -20, waits for more
    EXPECT_EQ(three.Add(-20), -1);
    EXPECT_EQ(three.Add(30), 0);
    EXPECT_EQ(three.Add(10), 1);

    WheelAccumulator none(0);  // a setting of no lines never scrolls
    EXPECT_EQ(none.Step(), 0);
    EXPECT_EQ(none.Add(120), 0);
}

}  // namespace
}  // namespace lumetra
