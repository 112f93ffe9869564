// A strict reader of white-space separated decimal numbers from a byte source, through a fixed
// buffer: any file size is read with bounded memory, and a token that is not exactly one number of
// the asked type (or is longer than any number needs) fails instead of being read in part.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lumetra {

// The longest token the reader takes as a number; a longer one fails as a whole.
inline constexpr size_t kMaxDeviceTokenBytes = 128;

class DeviceTokenReader {
public:
    // Fills up to size bytes at destination; returns how many were stored, 0 at the end.
    using Source = std::function<size_t(char* destination, size_t size)>;

    explicit DeviceTokenReader(Source source);
    // Reads from memory.
    explicit DeviceTokenReader(std::string_view text);

    enum class Status { kOk, kEnd, kNotANumber, kOutOfRange };

    Status ReadInt(int32_t& value);
    Status ReadDouble(double& value);
    Status ReadFloat(float& value);

    // The last token read (cut to its first 32 bytes, control bytes escaped), for error messages.
    std::string LastToken() const;
    // 1-based number of the last token read.
    int64_t TokenNumber() const { return tokenNumber_; }

private:
    // Reads the next token into token_; false at the end of the input.
    bool NextToken();
    bool Refill();
    template <typename T>
    Status Parse(T& value);

    Source source_;
    std::array<char, 16384> buffer_{};
    size_t position_ = 0;
    size_t filled_ = 0;
    std::array<char, kMaxDeviceTokenBytes> token_{};
    size_t tokenLength_ = 0;
    bool tokenTooLong_ = false;
    int64_t tokenNumber_ = 0;
};

// Text for a failed number read: "the range (number 16,386): end of file" and the like.
std::string DescribeTokenFailure(const DeviceTokenReader& reader, DeviceTokenReader::Status status,
                                 std::string_view field);

}  // namespace lumetra
