// The batch print dialog's file side and pictures without a window: listing a folder's SR-4731
// files with their dates, the preview of one file and its value texts, the curve points and the
// sketch of each print type.
#include <gtest/gtest.h>

#include "print/batchlayout.h"
#include "print/batchpreview.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

using test::TempFolder;

// Only names ending in .sor in any letter case are listed, so notes.txt and the dot-prefixed file
// are left out. A file that cannot be read is still listed, but with an empty measured date. A
// readable file's date has the width of "2024.01.01  00:00:00", and its folder is the listed root.
TEST(BatchPrint, FolderListsSorFilesInAnyCaseWithTheirFixedParameterDates) {
    TempFolder folder;
    test::WriteFile(folder.Path("b.sor"), test::TypicalSorFile(test::RampPoints(100), {}));
    test::WriteFile(folder.Path("A.SOR"), test::TypicalSorFile(test::RampPoints(100), {}));
    test::WriteFile(folder.Path("broken.Sor"), {'M', 'a', 'p'});
    test::WriteFile(folder.Path("notes.txt"), {'x'});
    test::WriteFile(folder.Path(".hidden.sor"), {'x'});
    // The file reader is passed in so the listing can read each file's fixed-parameter date.
    CSorFileRW image{TextSettings{}};
    const CFileInformationArray files = ListSorFiles(folder.Root(), image);
    ASSERT_EQ(files.Size(), 3u);
    EXPECT_EQ(files.At(0).name, "A.SOR");
    EXPECT_EQ(files.At(1).name, "b.sor");
    EXPECT_EQ(files.At(2).name, "broken.Sor");
    EXPECT_EQ(files.At(1).folder, folder.Root());
    EXPECT_FALSE(files.At(1).fileTime.empty());
    EXPECT_EQ(files.At(1).measuredAt.size(), std::string("2024.01.01  00:00:00").size()) << files.At(1).measuredAt;
    EXPECT_EQ(files.At(2).measuredAt, "");  // unreadable: no date
}

// Although route-1310 and route-1550 form a wavelength group, the preview loads only the named
// file. That gives one trace, and its wavelength text has no "/" separator.
TEST(BatchPrint, PreviewReadsOneFileAloneAndRefusesWhatItCannotUse) {
    TempFolder folder;
    const std::vector<std::string> group = {folder.Path("route-1310.sor"), folder.Path("route-1550.sor")};
    for (const std::string& path : group) test::WriteFile(path, test::TypicalSorFile(test::RampPoints(16384), {}));
    FileWorkspace work{TextSettings{}};
    const auto preview = std::make_unique<TraceSet>();
    ASSERT_TRUE(LoadBatchPreview(group[0], *preview, work));
    EXPECT_EQ(preview->traceCount, 1);                                           // no wavelength group
    EXPECT_NE(preview->slots[0].samples[100], preview->slots[0].samples[5000]);  // the ramp
    EXPECT_EQ(PreviewValuesOf(*preview).wavelength.find('/'), std::string::npos);

    // Each of these is refused: a mixed-case ending with a 100-point trace, a four-byte stub,
    // 40000 bytes of one value, and a path that does not exist.
    test::WriteFile(folder.Path("upper.Sor"), test::TypicalSorFile(test::RampPoints(100), {}));
    test::WriteFile(folder.Path("short.sor"), {'M', 'a', 'p', 0});
    test::WriteFile(folder.Path("noise.sor"), std::vector<uint8_t>(40000, 7));
    for (const char* name : {"upper.Sor", "short.sor", "noise.sor", "missing.sor"})
        EXPECT_FALSE(LoadBatchPreview(folder.Path(name), *preview, work)) << name;
}

// A three-trace legacy container with wavelength indices 1, 6 and 8 shows all three, truncated to
// hundreds of nanometres as "13/15/16 nm". The -1 marks the unused fourth entry. Slot 2's first
// sample of 3000 shows the third trace was read too.
TEST(BatchPrint, LegacyContainerShowsEveryWavelengthInHundredsOfNanometres) {
    TempFolder folder;
    test::LegacyFixture legacy;
    legacy.traceCount = 3;
    legacy.wavelength = {1, 6, 8, -1};  // 1310, 1550, 1625 nm
    legacy.hasEvents = {0, 0, 0, 0};
    legacy.slotsWritten = 3;
    test::WriteFile(folder.Path("legacy.sor"), legacy.Build());
    FileWorkspace work{TextSettings{}};
    const auto preview = std::make_unique<TraceSet>();
    ASSERT_TRUE(LoadBatchPreview(folder.Path("legacy.sor"), *preview, work));
    const BatchPreviewValues values = PreviewValuesOf(*preview);
    EXPECT_EQ(values.wavelength, "13/15/16 nm");
    EXPECT_EQ(values.pulse, "800 ns");
    EXPECT_EQ(values.averaging, "10");  // the averaging-test time: test mode 2
    EXPECT_EQ(values.range, "53 kft");
    EXPECT_EQ(preview->slots[2].samples[0], 3000);
}

// Fewer decimals are shown as a value grows: 4 km has one, 8 km has none, and miles go 2.485,
// 9.94, 19.9, 159. The smallest km range is given in metres.
TEST(BatchPrint, RangeTextsFollowTheLengthUnit) {
    struct Case {
        int index;
        LengthUnit unit;
        const char* text;
    };
    const Case cases[] = {
        {0, LengthUnit::km, "500 m"},   {3, LengthUnit::km, "4.0 km"},   {4, LengthUnit::km, "8 km"},
        {9, LengthUnit::km, "256 km"},  {3, LengthUnit::mi, "2.485 mi"}, {5, LengthUnit::mi, "9.94 mi"},
        {6, LengthUnit::mi, "19.9 mi"}, {9, LengthUnit::mi, "159 mi"},   {0, LengthUnit::kft, "1.64 kft"},
        {3, LengthUnit::kft, "13 kft"},
    };
    for (const Case& c : cases) EXPECT_EQ(PreviewRangeText(c.index, c.unit), c.text) << c.index;
}

// The frame's right edge is 300, and the curve has one point per column from x = 3 to 300, 298 in
// all. Setting the first 54 samples to 25000, half of the 50000 full scale, lifts column 0 to 93
// pixels above the frame bottom at 188. Values above full scale clip to the frame top, and zero
// lies on the bottom.
TEST(BatchPrint, CurveColumnsAreLimitedToTheFrame) {
    const PlotRect area{0, 0, kPreviewAreaWidth, kPreviewAreaHeight};
    const PreviewAreaLayout layout = PreviewAreaLayoutOf(area, false);
    EXPECT_EQ(layout.frame.right, 300);
    auto samples = std::make_unique<SampleArray>();
    samples->fill(60000);  // above the full scale of 50,000: the top of the frame
    for (int i = 0; i < 54; ++i) (*samples)[static_cast<size_t>(i)] = 25000;  // column 0: half way
    const std::vector<PlotPoint> points = PreviewCurvePoints(*samples, area);
    ASSERT_EQ(points.size(), 298u);
    EXPECT_EQ(points[0].x, 3);
    EXPECT_EQ(points[0].y, 190 - 2 - 93);
    EXPECT_EQ(points[1].y, layout.frame.top);
    EXPECT_EQ(points.back().x, 300);
    samples->fill(0);
    EXPECT_EQ(PreviewCurvePoints(*samples, area)[5].y, layout.frame.bottom);
}

// Print types 0 to 5 give 0, 2, 4, 4, 6 and 8 frames, and every frame keeps a 14-pixel margin from
// the sketch edges.
TEST(BatchPrint, SketchShowsOneFramePerTracePosition) {
    const PlotRect sketch{0, 0, kSketchWidth, kSketchHeight};
    const std::pair<int, size_t> counts[] = {{0, 0}, {1, 2}, {2, 4}, {3, 4}, {4, 6}, {5, 8}};
    for (const auto& [type, count] : counts) {
        const std::vector<PlotRect> frames = SketchFrames(type, sketch);
        ASSERT_EQ(frames.size(), count) << type;
        for (const PlotRect& frame : frames) {
            EXPECT_GE(frame.left, 14);
            EXPECT_GE(frame.top, 14);
            EXPECT_LE(frame.right, kSketchWidth - 14);
            EXPECT_LE(frame.bottom, kSketchHeight - 14);
        }
    }
    // Four in one column, 8 pixels apart, each (190 - 28 - 24) / 4 high.
    const std::vector<PlotRect> column = SketchFrames(3, sketch);
    EXPECT_EQ(column[0].Height(), 34);
    EXPECT_EQ(column[1].top - column[0].bottom, 8);
    // Eight in two columns 12 pixels apart, rows 6 apart.
    const std::vector<PlotRect> eight = SketchFrames(5, sketch);
    EXPECT_EQ(eight[1].left - eight[0].right, 12);
    EXPECT_EQ(eight[2].top - eight[0].bottom, 6);
    EXPECT_EQ(eight[0].Height(), (190 - 28 - 18) / 4);
}

}  // namespace
}  // namespace lumetra
