// Reports and pictures as files: the pages and images are made in memory and handed to the
// replacing writer, so that a failed or interrupted write leaves the old file as it was.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfWriter>
#include <string>

#include "files/filewriter.h"
#include "paint/pagesink.h"

namespace lumetra {

// The PNG encoding of image; empty when it cannot be encoded.
QByteArray PngBytes(const QImage& image);

// Writes bytes over path with WriteFileReplacing.
FileWriteResult WriteBytesReplacing(const std::string& path, const QByteArray& bytes);

// An A4 portrait PDF without margins, made in memory: print into Sink(), end the document, then
// write Bytes() where it belongs.
class PdfInMemory {
public:
    explicit PdfInMemory(int dpi);
    PdfInMemory(const PdfInMemory&) = delete;
    PdfInMemory& operator=(const PdfInMemory&) = delete;

    PageSink& Sink() { return sink_; }
    const PageSink& Sink() const { return sink_; }
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    QPdfWriter pdf_;
    PagedDeviceSink sink_;
};

}  // namespace lumetra
