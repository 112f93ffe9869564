// The print job without painting: page counts, the requests of the print command and of a file
// list, the page order of a job, and reading files for printing.
#include <gtest/gtest.h>

#include "analysis/canalyse.h"
#include "files/fileflow.h"
#include "print/buildrequest.h"
#include "print/loadfileintorequest.h"
#include "print/multitracepage.h"
#include "print/reportvalues.h"
#include "sorfixture.h"
#include "text/format.h"
#include "view/abresult.h"

namespace lumetra {
namespace {

using test::TempFolder;

// The first page holds up to 9 event rows and each later page 43 more. So 9 fits on one page, 52 =
// 9 + 43 on two, 95 on three, and 96 needs a fourth.
TEST(PrintJob, PageCountFollowsTheEventRows) {
    const std::pair<int, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {52, 2}, {53, 3}, {95, 3}, {96, 4}};
    for (const auto& [events, pages] : cases) EXPECT_EQ(ReportPageCount(events), pages) << events << " events";
}

// A clock that advances one second per reading, so that each read shows its own time.
std::function<LocalDateTime()> CountingClock() {
    // The counter lives in a shared_ptr so that every copy of the returned std::function advances
    // the same count. Only the second field changes between readings.
    auto seconds = std::make_shared<int>(0);
    return [seconds] {
        LocalDateTime t{2024, 5, 7, 10, 20, 0};
        t.second = (*seconds)++;
        return t;
    };
}

// count SR-4731 files in the folder, file k with k + 1 events.
std::vector<std::string> WriteFiles(const TempFolder& folder, int count, std::string_view supplier = "Acme") {
    // File k (counting from 0) gets k + 1 identical events, 2000 travel-time units apart and
    // starting at 1000, all from the given supplier.
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) {
        std::vector<test::FixtureEvent> events;
        for (int e = 0; e <= k; ++e) events.push_back(test::MakeEvent(1000 + 2000 * e, 330, 100, 0));
        names.push_back("file" + std::to_string(k + 1) + ".sor");
        test::WriteFile(folder.Path(names.back()), test::TypicalSorFile(test::RampPoints(16384), events, supplier));
    }
    return names;
}

void ListFiles(PrintJob& job, const TempFolder& folder, const std::vector<std::string>& names) {
    // The list is cleared first so a second call replaces the files instead of adding to them.
    // Entries carry only a name and folder, with empty times.
    job.fileList.Clear();
    for (const std::string& name : names) job.fileList.Append({name, folder.Root(), "", ""});
}

// Saving three traces writes a wavelength group, and loading one member brings all three back.
// Slot 2 is set to index 8 so that its wavelength is one the group's file names use.
TEST(PrintJob, ThreeLoadedTracesPrintThreeReportsInSlotOrder) {
    TempFolder folder;
    const auto saved = test::FilledTraceSet(3);
    saved->slots[2].wavelengthIndex = 8;  // 1625 nm: a wavelength of the group names
    FileWorkspace work{TextSettings{}};
    ASSERT_TRUE(SaveTraceSet(*saved, folder.Path("route.sor"), work.image).Saved());
    auto set = std::make_unique<TraceSet>();
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("route-1310.sor"), work).Replaced());
    ASSERT_EQ(set->traceCount, 3);

    PrintJob job{TextSettings{}};
    job.tracesPerPage = 4;
    const auto analyse = std::make_unique<CAnalyse>();
    const auto request = MakePrintRequest();
    AbResult ab;
    // With three loaded traces, the print command switches to file-list mode aimed at the device.
    // It sets tracesPerPage to 0, so each trace gets its own report. That is why the pages are
    // (file, page) pairs (1,1), (2,1) and (3,1), each labelled with its slot's file name.
    BuildPrintCommandRequest(*set, *analyse, ab, 0, kLanguageEnglish, job, *request);
    EXPECT_EQ(request->fileListMode, 1);
    EXPECT_EQ(request->printToDevice, 1);
    EXPECT_EQ(job.tracesPerPage, 0);
    const auto pages = JobPages(job, *request);
    ASSERT_EQ(pages, (std::vector<JobPage>{{1, 1}, {2, 1}, {3, 1}}));
    for (int k = 0; k < 3; ++k) {
        const PageDescription page = LayoutMultiTracePage(job, *request, pages[k].firstFile, 1, kLanguageEnglish);
        EXPECT_NE(page.FindText("File : " + set->slots[k].fileName + "\n"), nullptr) << "slot " << k;
        EXPECT_NE(page.FindText(FormatText("Page %d / Total 3 Pages", k + 1)), nullptr);
    }
}

// tracesPerPage = 2 puts four files on a sheet, so five files give sheets starting at files 1 and
// 5. The first sheet places them left to right, then top to bottom. The second sheet shows file 5
// alone in the top-left place with one plot.
TEST(PrintJob, FiveFilesFourPerSheetGiveTwoSheets) {
    TempFolder folder;
    PrintJob job{TextSettings{}};
    ListFiles(job, folder, WriteFiles(folder, 5));
    job.tracesPerPage = 2;
    const auto request = MakePrintRequest();
    BuildFileListRequest(job, *request);
    request->printToDevice = 1;
    ASSERT_EQ(JobPages(job, *request), (std::vector<JobPage>{{1, 1}, {5, 1}}));

    const PageDescription first = LayoutMultiTracePage(job, *request, 1, 1, kLanguageEnglish);
    std::vector<const PageText*> files;
    for (int k = 1; k <= 4; ++k) files.push_back(first.FindText(FormatText("File: file%d.sor\n", k)));
    for (const PageText* file : files) ASSERT_NE(file, nullptr);
    // Top-left, top-right, bottom-left, bottom-right.
    EXPECT_LT(files[0]->box.left, files[1]->box.left);
    EXPECT_EQ(files[0]->box.top, files[1]->box.top);
    EXPECT_EQ(files[2]->box.left, files[0]->box.left);
    EXPECT_GT(files[2]->box.top, files[0]->box.top);
    EXPECT_EQ(files[3]->box.left, files[1]->box.left);
    EXPECT_NE(first.FindText("Page 1 / Total 2 Pages"), nullptr);
    EXPECT_EQ(first.plots.size(), 4u);

    const PageDescription second = LayoutMultiTracePage(job, *request, 5, 1, kLanguageEnglish);
    const PageText* fifth = second.FindText("File: file5.sor\n");
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->box.left, files[0]->box.left);
    EXPECT_EQ(fifth->box.top, files[0]->box.top);
    EXPECT_EQ(second.plots.size(), 1u);
    EXPECT_NE(second.FindText("Page 2 / Total 2 Pages"), nullptr);
}

// With file 3 missing, the sheet draws files 1 and 2 and then the failure notice with the full
// path. File 4 is not drawn, and the sheet has neither a page number nor a report date.
TEST(PrintJob, UnreadableFileOfASheetEndsTheSheetWithItsNotice) {
    TempFolder folder;
    std::vector<std::string> names = WriteFiles(folder, 4);
    names[2] = "missing.sor";
    PrintJob job{TextSettings{}};
    ListFiles(job, folder, names);
    job.tracesPerPage = 2;
    const auto request = MakePrintRequest();
    BuildFileListRequest(job, *request);
    const PageDescription sheet = LayoutMultiTracePage(job, *request, 1, 1, kLanguageEnglish);
    EXPECT_EQ(sheet.plots.size(), 2u);
    EXPECT_NE(sheet.FindText("Reading file：" + folder.Path("missing.sor") + " is failed!"), nullptr);
    EXPECT_EQ(sheet.FindText("File: file4.sor\n"), nullptr);
    EXPECT_EQ(sheet.FindTextStartingWith("Page "), nullptr);
    EXPECT_EQ(sheet.FindTextStartingWith("Report Date"), nullptr);
}

// File k has k events, so files 10 to 12 pass the 9-row first page and take two pages each: 12 + 3
// = 15 job pages. The counting clock gives each file read its own time, so the report dates of
// pages 1 and 2 differ. Page labels count files, with the sub-page in brackets, as in "Page
// 12(2)".
TEST(PrintJob, FileListPagesShowTheTimeTheirFileWasRead) {
    TempFolder folder;
    PrintJob job{TextSettings{}};
    ListFiles(job, folder, WriteFiles(folder, 12));
    job.context.clock = CountingClock();
    const auto request = MakePrintRequest();
    BuildFileListRequest(job, *request);
    // File k has k events: files 10 to 12 have two pages.
    EXPECT_EQ(request->PagesOfFile(12), 2);
    EXPECT_EQ(request->PagesOfFile(10), 2);
    EXPECT_EQ(request->PagesOfFile(9), 1);
    EXPECT_EQ(JobPages(job, *request).size(), 15u);

    const PageDescription one = LayoutMultiTracePage(job, *request, 1, 1, kLanguageEnglish);
    const PageDescription two = LayoutMultiTracePage(job, *request, 2, 1, kLanguageEnglish);
    const PageText* dateOne = one.FindTextStartingWith("Report Date");
    const PageText* dateTwo = two.FindTextStartingWith("Report Date");
    ASSERT_NE(dateOne, nullptr);
    ASSERT_NE(dateTwo, nullptr);
    EXPECT_NE(dateOne->text, dateTwo->text);
    EXPECT_NE(one.FindText("Page 1 / Total 12 Pages"), nullptr);
    EXPECT_NE(LayoutMultiTracePage(job, *request, 12, 2, kLanguageEnglish).FindText("Page 12(2) / Total 12 Pages"),
              nullptr);
}

// The demo file is cut to one trace with no events. Building the print request with active marker
// 1 then analyses it, writing the found events (more than two) back to the set. The request stays
// in single-file mode, with a page count from ReportPageCount.
TEST(PrintJob, SnapshotOfASlotWithoutEventsAnalysesItFirst) {
    FileWorkspace work{TextSettings{}};
    auto set = std::make_unique<TraceSet>();
    ASSERT_TRUE(LoadTraceFile(*set, LUMETRA_SOURCE_DIR "/demo/demo-1310.sor", work).Replaced());
    set->traceCount = 1;
    set->Current().eventCount = 0;
    const auto analyse = std::make_unique<CAnalyse>();
    AbResult ab;
    MeasureAB(*set, ab);
    PrintJob job{TextSettings{}};
    job.context.clock = CountingClock();
    const auto request = MakePrintRequest();
    BuildPrintCommandRequest(*set, *analyse, ab, 1, kLanguageEnglish, job, *request);
    EXPECT_EQ(request->fileListMode, 0);
    EXPECT_GT(request->eventCount, 2);
    EXPECT_EQ(request->eventCount, set->Current().eventCount);
    EXPECT_EQ(request->activeMarker, 1);
    EXPECT_EQ(request->fileName, "demo-1310.sor");
    EXPECT_EQ(request->PagesOfFile(1), ReportPageCount(request->eventCount));
    EXPECT_EQ(JobPages(job, *request).size(), static_cast<size_t>(request->PagesOfFile(1)));
}

// a.Sor and a.txt exist but are refused for their endings, and b.sor is never written, so it is
// refused as unreadable. The all-capital c.SOR is accepted, and its name is stored with a trailing
// newline.
TEST(LoadFileIntoRequest, RefusesOtherEndingsAndUnreadableFiles) {
    TempFolder folder;
    const auto bytes = test::TypicalSorFile(test::RampPoints(100), {});
    for (const char* name : {"a.Sor", "a.txt", "b.sor"}) {
        if (std::string(name) != "b.sor") test::WriteFile(folder.Path(name), bytes);
        const auto request = MakePrintRequest();
        EXPECT_FALSE(LoadFileIntoRequest(folder.Path(name), folder.Root(), *request, {},
                                         *std::make_unique<FileWorkspace>(TextSettings{})))
            << name;
    }
    test::WriteFile(folder.Path("c.SOR"), bytes);
    const auto request = MakePrintRequest();
    FileWorkspace work{TextSettings{}};
    EXPECT_TRUE(LoadFileIntoRequest(folder.Path("c.SOR"), folder.Root(), *request, {}, work));
    EXPECT_EQ(request->fileName, "c.SOR\n");
}

// Another supplier's file with no events gets markers 0 and 8192. An own-brand file with events
// puts A at 0 and B on the last event's sample, even though its stored markers are 700 and 900.
// Without events, the stored markers are used, and 20000 is clipped to the last sample, 16383.
TEST(LoadFileIntoRequest, MarkersByFileKind) {
    TempFolder folder;
    const auto points = test::RampPoints(16384);
    const std::vector<test::FixtureEvent> events = {test::MakeEvent(0, 0, 0, -40000, "1F9999"),
                                                    test::MakeEvent(48970, 330, 200, 0),
                                                    test::MakeEvent(97940, 330, 0, -20000, "1E9999")};
    auto ownFile = [&](const std::vector<test::FixtureEvent>& rows, uint16_t markerA, uint16_t markerB) {
        return test::SorFile({{"GenParams", test::GenParamsBlock(1550)},
                              {"SupParams", test::SupParamsBlock("QUARLO")},
                              {"FxdParams", test::FxdParamsBlock({})},
                              {"KeyEvents", test::KeyEventsBlock(rows)},
                              {"DataPts", test::DataPtsBlock({{points}})},
                              {"SpclProprietary", test::OwnProprietaryBlock(2, markerA, markerB, 0)},
                              {"Cksum", test::CksumBlock()}});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int markerA, markerB, eventCount;
    };
    const auto request = MakePrintRequest();
    FileWorkspace work{TextSettings{}};
    const std::vector<test::FixtureEvent> none;
    const Case cases[] = {
        {"another supplier, no events", test::TypicalSorFile(points, none), 0, 8192, 0},
        {"own brand, events", ownFile(events, 700, 900), 0, -1, 3},
        {"own brand, marker beyond the trace", ownFile(none, 100, 20000), 100, 16383, 0},
    };
    for (const Case& c : cases) {
        test::WriteFile(folder.Path("t.sor"), c.bytes);
        *request = PrintRequest{};
        ASSERT_TRUE(LoadFileIntoRequest(folder.Path("t.sor"), folder.Root(), *request, {}, work)) << c.what;
        EXPECT_EQ(request->eventCount, c.eventCount) << c.what;
        EXPECT_EQ(request->markerA, c.markerA) << c.what;
        const int lastEvent = c.eventCount > 0 ? request->events[c.eventCount - 1].sampleIndex : -1;
        EXPECT_EQ(request->markerB, c.markerB >= 0 ? c.markerB : lastEvent) << c.what;
        EXPECT_GT(request->markerB, 0) << c.what;
        // In every case distanceAB equals distanceB − distanceA, markerB is positive and the
        // request is in file-list mode.
        EXPECT_NEAR(request->distanceB - request->distanceA, request->distanceAB, 1e-9);
        EXPECT_EQ(request->fileListMode, 1);
    }
}

// Texts the file lacks come from the print context: the device name is cut to 20 characters and
// the user is copied. The cable id, wavelength and loss threshold come from the file.
TEST(LoadFileIntoRequest, TakesTheTextsTheFileDoesNotCarryFromTheWindow) {
    TempFolder folder;
    test::WriteFile(folder.Path("t.sor"), test::TypicalSorFile(test::RampPoints(16384), {}));
    PrintContext context;
    context.deviceName = "A device name longer than twenty";
    context.user = "Tech";
    const auto request = MakePrintRequest();
    FileWorkspace work{TextSettings{}};
    ASSERT_TRUE(LoadFileIntoRequest(folder.Path("t.sor"), folder.Root(), *request, context, work));
    EXPECT_EQ(request->deviceName, "A device name longer");
    EXPECT_EQ(request->user, "Tech");
    EXPECT_EQ(request->cableId, "C1");
    EXPECT_EQ(request->wavelengthNm[0], 1310);
    EXPECT_FLOAT_EQ(request->lossThreshold, 0.2f);
}

// CutText counts UTF-8 characters, so three Chinese characters survive a limit of 3. Text shorter
// than the limit is returned unchanged.
TEST(PrintRequest, CutTextCountsCharactersNotBytes) {
    EXPECT_EQ(CutText("abcdef", 4), "abcd");
    EXPECT_EQ(CutText("光纤链路", 3), "光纤链");
    EXPECT_EQ(CutText("ab", 20), "ab");
}

}  // namespace
}  // namespace lumetra
