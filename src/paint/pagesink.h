// Where a print job's pages go: a printer or PDF writer (one paged device), or images.
#pragma once

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

#include "print/devicescale.h"

namespace lumetra {

class PageSink {
public:
    virtual ~PageSink() = default;
    // Starts the document; false when the device cannot start one.
    virtual bool BeginDocument(const QString& name) = 0;
    // The painter of the next page; nullptr when the page cannot be started.
    virtual QPainter* BeginPage() = 0;
    virtual bool EndPage() { return true; }
    virtual bool EndDocument() = 0;
    virtual void AbortDocument() = 0;
    virtual DeviceScale Scale() const = 0;
};

// A QPrinter or QPdfWriter: one painter over every page, newPage() between them. The page should
// be A4 portrait with its origin at the paper's corner (no margins, or a full-page printer).
class PagedDeviceSink : public PageSink {
public:
    // setName gives the device the document name (QPrinter::setDocName, QPdfWriter::setTitle).
    PagedDeviceSink(QPagedPaintDevice& device, std::function<void(const QString&)> setName);
    bool BeginDocument(const QString& name) override;
    QPainter* BeginPage() override;
    bool EndDocument() override;
    void AbortDocument() override;
    DeviceScale Scale() const override;

private:
    QPagedPaintDevice& device_;
    std::function<void(const QString&)> setName_;
    QPainter painter_;
    int pages_ = 0;
};

// Every page as a white A4 image at the given resolution (one for both axes, or one per axis), handed to pageDone (page
// numbers from 1); a false return from pageDone ends the job as a failed page.
class ImageSink : public PageSink {
public:
    ImageSink(double dpi, std::function<bool(const QImage&, int page)> pageDone);
    ImageSink(double dpiX, double dpiY, std::function<bool(const QImage&, int page)> pageDone);
    bool BeginDocument(const QString& name) override;
    QPainter* BeginPage() override;
    bool EndPage() override;
    bool EndDocument() override { return true; }
    void AbortDocument() override;
    DeviceScale Scale() const override { return DeviceScale::FromDpi(dpiX_, dpiY_); }

private:
    double dpiX_;
    double dpiY_;
    std::function<bool(const QImage&, int)> pageDone_;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
};

}  // namespace lumetra
