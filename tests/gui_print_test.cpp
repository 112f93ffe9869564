// Report pages painted at a fixed resolution: frame, rules and plot box where the layout puts
// them, black on paper and the trace colours in the preview; the print job's page loop and its
// failures.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "paint/paintview.h"
#include "paint/runprintjob.h"
#include "print/reportpage.h"
#include "qt_test_main.h"

namespace lumetra {
namespace {

constexpr double kDpi = 100;

std::unique_ptr<PrintRequest> Request(int events, int printToDevice) {
    auto r = MakePrintRequest();
    r->printToDevice = printToDevice;
    r->traceCount = 2;
    r->wavelengthNm = {1310, 1550, 0, 0};
    r->rangeIndex = 3;
    r->sampleSpacing = 0.25;
    r->fileCount = 1;
    r->fileIndex = 1;
    r->pageToDraw = 1;
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < kSamplesPerTrace; ++i) r->samples[k][i] = static_cast<uint16_t>(30000 - 5000 * k - i / 2);
    }
    r->eventCount = static_cast<uint16_t>(events);
    for (int e = 0; e < events; ++e) {
        r->events[e].position = static_cast<float>(e * 0.3);
        r->events[e].sampleIndex = static_cast<uint16_t>(e * 1200);
        r->events[e].cumulativeLoss = e * 0.2f;
    }
    r->pagesPerFile = {ReportPageCount(events)};
    r->markerA = 2000;
    r->markerB = 9000;
    return r;
}

// The pages of the request's job as images.
std::vector<QImage> Render(const PrintRequest& request) {
    std::vector<QImage> pages;
    ImageSink sink(kDpi, [&](const QImage& image, int) {
        pages.push_back(image.copy());
        return true;
    });
    PrintJob job{TextSettings{}};
    EXPECT_TRUE(RunPrintJob(sink, job, request, kLanguageEnglish).Ok());
    return pages;
}

bool IsDark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 100;
}

// Dark pixels in a rectangle given in millimetres.
int DarkPixelsIn(const QImage& image, const MmRect& mm) {
    const DeviceScale s = DeviceScale::FromDpi(kDpi, kDpi);
    int count = 0;
    for (int y = s.Y(mm.top); y < s.Y(mm.bottom); ++y) {
        for (int x = s.X(mm.left); x < s.X(mm.right); ++x) count += IsDark(image, x, y);
    }
    return count;
}

TEST(PrintedPage, FrameRulesAndPlotBoxAtTheirPositions) {
    const std::vector<QImage> pages = Render(*Request(5, 1));
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    const DeviceScale s = DeviceScale::FromDpi(kDpi, kDpi);
    ASSERT_EQ(page.size(), QSize(s.X(210), s.Y(297)));
    for (int y : {10, page.height() / 2, page.height() - 10}) {
        EXPECT_TRUE(IsDark(page, 0, y));
        EXPECT_TRUE(IsDark(page, page.width() - 1, y));
        EXPECT_FALSE(IsDark(page, 3, y));
    }
    EXPECT_TRUE(IsDark(page, page.width() / 2, 0));
    // The rules at the top of rows 0, 7 and 7.4, across L .. R.
    for (double row : {0.0, 7.0, 7.4}) {
        const int y = s.Y(22 + row * 6);
        EXPECT_TRUE(IsDark(page, s.X(10), y)) << row;
        EXPECT_TRUE(IsDark(page, s.X(199), y)) << row;
        EXPECT_FALSE(IsDark(page, s.X(5), y)) << row;
    }
    // The plot box from row 8.5 to row 22.5.
    const int plotTop = s.Y(22 + 8.5 * 6), plotBottom = s.Y(22 + 22.5 * 6);
    EXPECT_TRUE(IsDark(page, s.X(10), (plotTop + plotBottom) / 2));
    EXPECT_TRUE(IsDark(page, s.X(200) - 1, (plotTop + plotBottom) / 2));
    EXPECT_TRUE(IsDark(page, s.X(150), plotTop));
    EXPECT_TRUE(IsDark(page, s.X(150), plotBottom - 1));
    EXPECT_FALSE(IsDark(page, s.X(150), plotTop - 3));
}

TEST(PrintedPage, BlackOnPaperColoursInThePreview) {
    auto coloured = [](const QImage& image, QColor colour) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == colour) return true;
            }
        }
        return false;
    };
    auto grey = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) return false;
            }
        }
        return true;
    };
    const QImage paper = Render(*Request(5, 1))[0];
    EXPECT_TRUE(grey(paper));
    const QImage preview = Render(*Request(5, 0))[0];
    EXPECT_TRUE(coloured(preview, CurveColour(0)));
    EXPECT_TRUE(coloured(preview, CurveColour(1)));
    EXPECT_TRUE(coloured(preview, QColor(255, 0, 0)));    // the active marker
    EXPECT_TRUE(coloured(preview, QColor(150, 10, 15)));  // event marks
}

TEST(PrintedPage, TenEventsPutEventNineFirstOnPageTwo) {
    const std::vector<QImage> pages = Render(*Request(10, 1));
    ASSERT_EQ(pages.size(), 2u);
    const double noLeft = 10, noRight = 10 + 0.035 * 190;
    EXPECT_GT(DarkPixelsIn(pages[1], {noLeft, 19 + 6, noRight, 19 + 12}), 0);           // "9"
    EXPECT_EQ(DarkPixelsIn(pages[1], {noLeft, 19 + 12.5, noRight, 19 + 18}), 0);        // nothing below
    EXPECT_GT(DarkPixelsIn(pages[0], {noLeft, 22 + 42 * 6, noRight, 22 + 43 * 6}), 0);  // "8", the last row of page 1
}

// An image sink whose document or n-th page cannot start.
class FailingSink : public ImageSink {
public:
    FailingSink(bool documentFails, int pagesBeforeFailure)
        : ImageSink(30, [](const QImage&, int) { return true; }),
          documentFails_(documentFails),
          pagesLeft_(pagesBeforeFailure) {}
    bool BeginDocument(const QString& name) override { return !documentFails_ && ImageSink::BeginDocument(name); }
    QPainter* BeginPage() override { return pagesLeft_-- > 0 ? ImageSink::BeginPage() : nullptr; }

private:
    bool documentFails_;
    int pagesLeft_;
};

TEST(PrintJobRun, FailuresAreReportedWithTheirMessages) {
    PrintJob job{TextSettings{}};
    const auto request = Request(60, 1);  // three pages
    FailingSink noDocument(true, 5);
    const PrintJobResult notStarted = RunPrintJob(noDocument, job, *request, kLanguageEnglish);
    EXPECT_EQ(notStarted.message, "Connection to Printer is failed!");
    EXPECT_EQ(notStarted.caption, "Error");
    EXPECT_EQ(notStarted.pages, 0);

    FailingSink secondPage(false, 1);
    const PrintJobResult stopped = RunPrintJob(secondPage, job, *request, kLanguageSimplifiedChinese);
    EXPECT_EQ(stopped.message, "打印失败!");
    EXPECT_EQ(stopped.pages, 1);

    FailingSink enough(false, 3);
    EXPECT_EQ(RunPrintJob(enough, job, *request, kLanguageEnglish).pages, 3);
}

}  // namespace
}  // namespace lumetra

int main(int argc, char** argv) {
    return lumetra::test::RunTestsWith<QGuiApplication>(argc, argv);
}
