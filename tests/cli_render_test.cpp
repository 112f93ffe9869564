// lumetra-cli render end to end: a saved trace group in, a PNG of the trace view out.
#include <gtest/gtest.h>

#include <QImage>

#include "cli_run.h"
#include "files/fileflow.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        FileWorkspace work{TextSettings{}};
        ASSERT_EQ(SaveTraceSet(*test::FilledTraceSet(2), folder_.Path("route.sor"), work.image).status,
                  SaveStatus::kOk);
        input_ = folder_.Path("route-1310.sor");
        output_ = folder_.Path("view.png");
    }

    // Renders the saved group with the given options; the exit code.
    int Render(std::vector<std::string> options) const {
        options.insert(options.begin(), {"render", input_});
        return test::RunCli(options).exitCode;
    }
    QImage Output() const { return QImage(QString::fromStdString(output_)); }

    test::TempFolder folder_;
    std::string input_;
    std::string output_;
};

const QColor kRed(255, 0, 0);

TEST_F(RenderCommand, WritesThePlotOfTheClientArea) {
    ASSERT_EQ(Render({"-o", output_, "--size", "1014x650", "--marker-a", "2801", "--marker-b", "8403"}), 0);
    const QImage image = Output();
    ASSERT_EQ(image.size(), QSize(640, 394));
    // The full view puts a marker in the column of its share of the trace: A (active, red) in
    // column 2801 x 585 / 16384 = 100, B (black) in column 300.
    EXPECT_EQ(image.pixelColor(111, 300), kRed);
    EXPECT_EQ(image.pixelColor(311, 300), QColor(Qt::black));
    bool green = false, blue = false;
    for (int y = 40; y < 344; ++y) {
        green = green || image.pixelColor(200, y) == QColor(0, 255, 0);
        blue = blue || image.pixelColor(200, y) == QColor(0, 0, 255);
    }
    EXPECT_TRUE(blue);  // the second trace is drawn over the first
    EXPECT_FALSE(green);
}

TEST_F(RenderCommand, DefaultSizeAndMagnificationOnMarkerA) {
    ASSERT_EQ(Render({"-o", output_}), 0);
    EXPECT_EQ(Output().size(), QSize(566, 394));
    // Two steps from 28 samples per column give 8; marker A sits in the middle column 292.
    ASSERT_EQ(Render({"-o", output_, "--size", "1014x650", "--marker-a", "8000", "--zoom", "2"}), 0);
    EXPECT_EQ(Output().pixelColor(303, 300), kRed);
}

TEST(RenderCommandAnalyse, MarksTheEventsTheAnalysisFinds) {
    test::TempFolder folder;
    auto set = test::FilledTraceSet(1);
    set->slots[0].eventCount = 0;
    FileWorkspace work{TextSettings{}};
    ASSERT_EQ(SaveTraceSet(*set, folder.Path("bare.sor"), work.image).status, SaveStatus::kOk);
    const std::string output = folder.Path("bare.png");
    const QColor eventMark(150, 10, 15);
    auto marked = [&] {
        const QImage image(QString::fromStdString(output));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == eventMark) return true;
        return false;
    };
    ASSERT_EQ(test::RunCli({"render", folder.Path("bare.sor"), "-o", output}).exitCode, 0);
    EXPECT_FALSE(marked());
    ASSERT_EQ(test::RunCli({"render", folder.Path("bare.sor"), "-o", output, "--analyse"}).exitCode, 0);
    EXPECT_TRUE(marked());
}

TEST_F(RenderCommand, UsageAndFileErrors) {
    const struct {
        std::vector<std::string> options;
        int exitCode;
    } cases[] = {
        {{}, 2},
        {{"-o", output_, "--size", "800x600"}, 2},
        {{"-o", output_, "--size", "1000"}, 2},
        {{"-o", output_, "--marker-a", "9000", "--marker-b", "100"}, 2},
        {{"-o", output_, "--marker-b", "16384"}, 2},
        {{"-o", output_, "--zoom", "many"}, 2},
        {{"-o", folder_.Path("no/such/folder.png")}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Render(c.options), c.exitCode) << testing::PrintToString(c.options);
    EXPECT_EQ(test::RunCli({"render", "-o", output_}).exitCode, 2);  // no trace file
    EXPECT_EQ(test::RunCli({"render", folder_.Path("missing.sor"), "-o", output_}).exitCode, 1);
}

}  // namespace
}  // namespace lumetra
