#include "paint/pagefiles.h"

#include <span>

namespace lumetra {

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

FileWriteResult WriteBytesReplacing(const std::string& path, const QByteArray& bytes) {
    return WriteFileReplacing(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()));
}

PdfInMemory::PdfInMemory(int dpi)
    : buffer_(&bytes_), pdf_(&buffer_), sink_(pdf_, [this](const QString& name) { pdf_.setTitle(name); }) {
    buffer_.open(QIODevice::WriteOnly);
    pdf_.setResolution(dpi);
    pdf_.setPageSize(QPageSize(QPageSize::A4));
    pdf_.setPageOrientation(QPageLayout::Portrait);
    pdf_.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf_.setCreator(QStringLiteral("Lumetra"));
}

}  // namespace lumetra
