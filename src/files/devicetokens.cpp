/*
 * Splits text into white-space separated tokens and parses each as an int32_t, double or float.
 * Bytes arrive through a Source callback into a fixed buffer, which is refilled whenever it is
 * used up, so a token may straddle two refills. NextToken copies one token into token_ and counts
 * it. Parse converts that token with std::from_chars and reports end, not-a-number or
 * out-of-range. LastToken and DescribeTokenFailure turn the status into a reason that quotes the
 * token escaped.
 */
#include "files/devicetokens.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "text/escape.h"

namespace lumetra {

namespace {

// The white space of the C library's number scanning.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

DeviceTokenReader::DeviceTokenReader(Source source) : source_(std::move(source)) {}

DeviceTokenReader::DeviceTokenReader(std::string_view text)
    : source_([text, offset = size_t{0}](char* destination, size_t size) mutable {
          const size_t count = std::min(size, text.size() - offset);
          std::memcpy(destination, text.data() + offset, count);
          offset += count;
          return count;
      }) {}

bool DeviceTokenReader::Refill() {
    position_ = 0;
    // A source that returns 0 marks the end; position_ starts again at the buffer's start.
    filled_ = source_(buffer_.data(), buffer_.size());
    return filled_ > 0;
}

bool DeviceTokenReader::NextToken() {
    tokenLength_ = 0;
    tokenTooLong_ = false;
    for (;;) {  // skip white space
        // White space may run across refills; reaching the end here means there is no token at
        // all.
        if (position_ == filled_ && !Refill()) return false;
        if (!IsSpace(buffer_[position_])) break;
        ++position_;
    }
    // Counted before the token is copied, so the first token is number 1 and a failure reports the
    // failing token's number.
    ++tokenNumber_;
    for (;;) {
        // The end of input ends the token normally; the next call then reports kEnd.
        if (position_ == filled_ && !Refill()) return true;
        const char c = buffer_[position_];
        if (IsSpace(c)) return true;
        if (tokenLength_ < token_.size()) {
            token_[tokenLength_++] = c;
        } else {
            tokenTooLong_ = true;  // keep consuming the token; it fails as a whole
        }
        ++position_;
    }
}

template <typename T>
DeviceTokenReader::Status DeviceTokenReader::Parse(T& value) {
    if (!NextToken()) return Status::kEnd;
    if (tokenTooLong_) return Status::kNotANumber;
    const char* first = token_.data();
    const char* last = first + tokenLength_;
    // The C library accepts an explicit plus sign; std::from_chars does not.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    T parsed{};
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error == std::errc::result_out_of_range) return Status::kOutOfRange;
    // end != last catches trailing text: "12abc" parses 12 and then fails.
    if (error != std::errc() || end != last) return Status::kNotANumber;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(parsed)) return Status::kNotANumber;  // "inf", "nan"
    }
    // value is written only on success and keeps its old content on every failure.
    value = parsed;
    return Status::kOk;
}

DeviceTokenReader::Status DeviceTokenReader::ReadInt(int32_t& value) {
    return Parse(value);
}
DeviceTokenReader::Status DeviceTokenReader::ReadDouble(double& value) {
    return Parse(value);
}
DeviceTokenReader::Status DeviceTokenReader::ReadFloat(float& value) {
    return Parse(value);
}

std::string DeviceTokenReader::LastToken() const {
    // At most 32 bytes are quoted, with control bytes escaped.
    std::string text = EscapeControlBytes(std::string_view(token_.data(), std::min<size_t>(tokenLength_, 32)));
    if (tokenLength_ > 32 || tokenTooLong_) text += "...";
    return text;
}

std::string DescribeTokenFailure(const DeviceTokenReader& reader, DeviceTokenReader::Status status,
                                 std::string_view field) {
    std::string text(field);
    switch (status) {
    // The end has no token to quote, so this reason carries no token number.
    case DeviceTokenReader::Status::kEnd:
        return text + ": the file ends before it";
    case DeviceTokenReader::Status::kNotANumber:
        text += ": \"" + reader.LastToken() + "\" is not a number";
        break;
    case DeviceTokenReader::Status::kOutOfRange:
        text += ": \"" + reader.LastToken() + "\" is too large";
        break;
    case DeviceTokenReader::Status::kOk:
        break;
    }
    // A letter token as the first number gives "point count: \"abc\" is not a number (number 1 of
    // the file)".
    return text + " (number " + std::to_string(reader.TokenNumber()) + " of the file)";
}

}  // namespace lumetra
