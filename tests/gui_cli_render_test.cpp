// lumetra-cli render end to end: a saved trace group in, a PNG of the trace view out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdlib>

#include "files/fileflow.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        FileWorkspace work;
        ASSERT_EQ(SaveTraceSet(*test::FilledTraceSet(2), folder_.Path("route.sor"), work.image).code, kSaveOk);
        input_ = folder_.Path("route-1310.sor");
        output_ = folder_.Path("view.png");
    }

    // Runs lumetra-cli render with the given arguments; the exit code.
    static int Run(const std::string& arguments) {
        const std::string command = std::string(LUMETRA_CLI) + " render " + arguments + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The same on the saved group.
    int Render(const std::string& options) const { return Run(input_ + ' ' + options); }

    test::TempFolder folder_;
    std::string input_;
    std::string output_;
};

const QColor kRed(255, 0, 0);

TEST_F(RenderCommand, WritesThePlotOfTheClientArea) {
    ASSERT_EQ(Render("-o " + output_ + " --size 1014x650 --marker-a 2801 --marker-b 8403"), 0);
    const QImage image(QString::fromStdString(output_));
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
    ASSERT_EQ(Render("-o " + output_), 0);
    EXPECT_EQ(QImage(QString::fromStdString(output_)).size(), QSize(566, 394));
    // Two steps from 28 samples per column give 8; marker A sits in the middle column 292.
    ASSERT_EQ(Render("-o " + output_ + " --size 1014x650 --marker-a 8000 --zoom 2"), 0);
    EXPECT_EQ(QImage(QString::fromStdString(output_)).pixelColor(303, 300), kRed);
}

TEST_F(RenderCommand, UsageAndFileErrors) {
    const std::string output = " -o " + output_;
    EXPECT_EQ(Render(""), 2);
    EXPECT_EQ(Render(output + " --size 800x600"), 2);
    EXPECT_EQ(Render(output + " --size 1000"), 2);
    EXPECT_EQ(Render(output + " --marker-a 9000 --marker-b 100"), 2);
    EXPECT_EQ(Render(output + " --marker-b 16384"), 2);
    EXPECT_EQ(Render(output + " --zoom many"), 2);
    EXPECT_EQ(Run("-o " + output_), 2);  // no trace file
    EXPECT_EQ(Run(folder_.Path("missing.sor") + output), 1);
    EXPECT_EQ(Render("-o " + folder_.Path("no/such/folder.png")), 1);
}

}  // namespace
}  // namespace lumetra
