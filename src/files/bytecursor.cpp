/*
 * Holds the failure record and the text reads of ByteCursor. Fail keeps only the first error, so
 * the message names where reading first went wrong.
 */
#include "files/bytecursor.h"

#include <algorithm>
#include <cstring>

namespace lumetra {

std::string ReadError::Describe() const {
    // Gives, for example, "FxdParams at offset 120: expected a byte (1 bytes, 0 left in the
    // block)".
    return block + " at offset " + std::to_string(offset) + ": expected " + expected;
}

bool ByteCursor::Fail(size_t count, std::string_view what) {
    // Later failures keep the first error in place and only return false.
    if (!failed_) {
        failed_ = true;
        error_.block = std::string(block_);
        error_.offset = position_;
        error_.expected = std::string(what) + " (" + std::to_string(count) + " bytes, " + std::to_string(Remaining()) +
                          " left in the block)";
    }
    return false;
}

std::string_view ByteCursor::ReadZeroTerminated(size_t keep) {
    if (failed_) return {};
    const uint8_t* start = bytes_.data() + position_;
    const size_t available = Remaining();
    // Without a terminator the text runs to the end of the range and the cursor stops there,
    // without failing.
    const void* terminator = std::memchr(start, 0, available);
    const size_t length = terminator ? static_cast<size_t>(static_cast<const uint8_t*>(terminator) - start) : available;
    // The cursor passes the terminator even when keep cuts the returned text shorter.
    position_ += terminator ? length + 1 : length;
    return {reinterpret_cast<const char*>(start), std::min(length, keep)};
}

std::string_view ByteCursor::ReadFixed(size_t width, size_t keep) {
    // Unlike a zero-terminated read, a field shorter than width fails the cursor.
    if (!Need(width, "a fixed-width text")) return {};
    const char* start = reinterpret_cast<const char*>(bytes_.data() + position_);
    position_ += width;
    return {start, std::min(width, keep)};
}

}  // namespace lumetra
