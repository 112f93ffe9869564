#include "paint/pagesink.h"

#include "print/pageitems.h"

namespace lumetra {

PagedDeviceSink::PagedDeviceSink(QPagedPaintDevice& device, std::function<void(const QString&)> setName)
    : device_(device), setName_(std::move(setName)) {}

bool PagedDeviceSink::BeginDocument(const QString& name) {
    if (setName_) setName_(name);
    pages_ = 0;
    return painter_.begin(&device_);
}

QPainter* PagedDeviceSink::BeginPage() {
    if (pages_++ > 0 && !device_.newPage()) return nullptr;
    return &painter_;
}

bool PagedDeviceSink::EndDocument() {
    return !painter_.isActive() || painter_.end();
}

void PagedDeviceSink::AbortDocument() {
    if (painter_.isActive()) painter_.end();
}

DeviceScale PagedDeviceSink::Scale() const {
    return DeviceScale::FromDpi(device_.logicalDpiX(), device_.logicalDpiY());
}

ImageSink::ImageSink(double dpi, std::function<bool(const QImage&, int)> pageDone)
    : ImageSink(dpi, dpi, std::move(pageDone)) {}

ImageSink::ImageSink(double dpiX, double dpiY, std::function<bool(const QImage&, int)> pageDone)
    : dpiX_(dpiX), dpiY_(dpiY), pageDone_(std::move(pageDone)) {}

bool ImageSink::BeginDocument(const QString&) {
    pages_ = 0;
    return true;
}

QPainter* ImageSink::BeginPage() {
    const DeviceScale scale = Scale();
    image_ = QImage(scale.X(kPageWidthMm), scale.Y(kPageHeightMm), QImage::Format_RGB32);
    if (image_.isNull()) return nullptr;
    image_.setDotsPerMeterX(static_cast<int>(dpiX_ / 0.0254 + 0.5));
    image_.setDotsPerMeterY(static_cast<int>(dpiY_ / 0.0254 + 0.5));
    image_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&image_);
    return painter_.get();
}

bool ImageSink::EndPage() {
    painter_.reset();
    return pageDone_(image_, ++pages_);
}

void ImageSink::AbortDocument() {
    painter_.reset();
}

}  // namespace lumetra
