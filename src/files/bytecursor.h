// Bounded little-endian reading of one block of a file held in memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace lumetra {

// What a failed read found: the block, the absolute file offset and what was expected there.
struct ReadError {
    std::string block;
    size_t offset = 0;
    std::string expected;
    // The block lies beyond the end of the file, which has fileSize bytes.
    bool truncated = false;
    size_t fileSize = 0;

    std::string Describe() const;
};

// Reads fields from [begin, end) of a byte buffer. A read that would pass the end reads nothing,
// returns zero or an empty view and leaves the cursor failed with the first error; every later read
// of a failed cursor also returns zero. Integers are assembled from bytes with shifts, so the
// result does not depend on the host's byte order or alignment.
class ByteCursor {
public:
    ByteCursor(std::span<const uint8_t> bytes, size_t begin, size_t end, std::string_view block)
        : bytes_(bytes), position_(begin), end_(end < bytes.size() ? end : bytes.size()), block_(block) {
        if (position_ > end_) position_ = end_;
    }

    size_t Offset() const { return position_; }
    size_t Remaining() const { return end_ - position_; }
    bool Failed() const { return failed_; }
    const ReadError& Error() const { return error_; }

    uint8_t ReadU8() { return Need(1, "a byte") ? bytes_[position_++] : 0; }
    uint16_t ReadU16le() {
        if (!Need(2, "a 16-bit integer")) return 0;
        const uint16_t value = static_cast<uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
        position_ += 2;
        return value;
    }
    int16_t ReadS16le() { return static_cast<int16_t>(ReadU16le()); }
    uint32_t ReadU32le() {
        if (!Need(4, "a 32-bit integer")) return 0;
        const uint8_t* p = bytes_.data() + position_;
        position_ += 4;
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
    }
    int32_t ReadS32le() { return static_cast<int32_t>(ReadU32le()); }
    uint64_t ReadU64le() {
        const uint64_t low = ReadU32le();
        return low | (static_cast<uint64_t>(ReadU32le()) << 32);
    }
    float ReadF32le() { return std::bit_cast<float>(ReadU32le()); }
    double ReadF64le() { return std::bit_cast<double>(ReadU64le()); }

    // Fills out[0..count) with 16-bit values; fails without reading when fewer bytes remain.
    bool ReadU16leArray(uint16_t* out, size_t count) {
        const std::span<const uint8_t> words = ReadWords(count);
        if (words.size() != count * 2) return false;
        if constexpr (std::endian::native == std::endian::little) {
            if (count > 0) std::memcpy(out, words.data(), count * 2);
        } else {
            for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(words[2 * i] | (words[2 * i + 1] << 8));
        }
        return true;
    }

    // The bytes of count 16-bit values; fails without reading when fewer bytes remain.
    std::span<const uint8_t> ReadWords(size_t count) {
        if (count > Remaining() / 2) {
            Fail(count * 2, "the 16-bit values it announced");
            return {};
        }
        const std::span<const uint8_t> span = bytes_.subspan(position_, count * 2);
        position_ += count * 2;
        return span;
    }

    // The next count bytes as they are.
    std::span<const uint8_t> ReadSpan(size_t count) {
        if (!Need(count, "raw bytes")) return {};
        const std::span<const uint8_t> span = bytes_.subspan(position_, count);
        position_ += count;
        return span;
    }

    // A zero-terminated string: the bytes up to the terminator or the end of the range, of which
    // at most keep are returned. The cursor moves past the terminator.
    std::string_view ReadZeroTerminated(size_t keep);

    // Exactly width bytes, of which at most keep are returned.
    std::string_view ReadFixed(size_t width, size_t keep);

    // True when count more bytes remain; otherwise fails the cursor, saying what was expected.
    bool Require(size_t count, std::string_view what) { return Need(count, what); }

private:
    bool Need(size_t count, std::string_view what) {
        if (!failed_ && Remaining() >= count) return true;
        return Fail(count, what);
    }
    bool Fail(size_t count, std::string_view what);

    std::span<const uint8_t> bytes_;
    size_t position_;
    size_t end_;
    std::string_view block_;
    bool failed_ = false;
    ReadError error_;
};

}  // namespace lumetra
