// Little-endian writing of SR-4731 fields into a byte buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/textsettings.h"

namespace lumetra {

// A zero-terminated text as the file stores it: converted to the settings' code page, cut at the
// longest length a reader keeps and at any zero byte. Without the terminator.
std::string EncodeZeroTerminated(std::string_view utf8, const TextSettings& text);

class ByteWriter {
public:
    // Texts are written in the code page of text.
    ByteWriter(std::vector<uint8_t>& out, const TextSettings& text) : out_(out), text_(text) {}

    void WriteU8(uint8_t value) { out_.push_back(value); }
    void WriteU16le(uint16_t value) {
        out_.push_back(static_cast<uint8_t>(value));
        out_.push_back(static_cast<uint8_t>(value >> 8));
    }
    void WriteS16le(int16_t value) { WriteU16le(static_cast<uint16_t>(value)); }
    void WriteU32le(uint32_t value) {
        WriteU16le(static_cast<uint16_t>(value));
        WriteU16le(static_cast<uint16_t>(value >> 16));
    }
    void WriteS32le(int32_t value) { WriteU32le(static_cast<uint32_t>(value)); }
    void WriteBytes(const void* data, size_t count) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), bytes, bytes + count);
    }
    void WriteZeros(size_t count) { out_.insert(out_.end(), count, 0); }
    // A name or other text already in file bytes, with its terminator.
    void WriteName(std::string_view bytes) {
        WriteBytes(bytes.data(), bytes.size());
        WriteU8(0);
    }
    void WriteZeroTerminated(std::string_view utf8) { WriteName(EncodeZeroTerminated(utf8, text_)); }
    // Exactly width bytes: the converted text cut to the width or filled with zero bytes.
    void WriteFixed(std::string_view utf8, size_t width);

    size_t Size() const { return out_.size(); }

private:
    std::vector<uint8_t>& out_;
    const TextSettings& text_;
};

}  // namespace lumetra
