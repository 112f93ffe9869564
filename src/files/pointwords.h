// The data points of a trace file as it stores them: 16-bit little-endian words. After a read they
// are a view of the bytes read, so a load does not copy them; points set by the program are held
// here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumetra {

// One little-endian 16-bit word at any alignment.
inline uint16_t LoadU16le(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

class PointWords {
public:
    // Refers to count words at bytes without copying them: the bytes must outlive every use.
    void View(const uint8_t* bytes, size_t count) {
        owned_.clear();
        owns_ = false;
        view_ = bytes;
        count_ = count;
    }

    // Holds count words, word i being valueAt(i).
    template <typename ValueAt>
    void AssignBy(size_t count, ValueAt valueAt) {
        owned_.resize(count * 2);
        for (size_t i = 0; i < count; ++i) {
            const uint16_t value = valueAt(i);
            owned_[2 * i] = static_cast<uint8_t>(value);
            owned_[2 * i + 1] = static_cast<uint8_t>(value >> 8);
        }
        owns_ = true;
        view_ = nullptr;
        count_ = count;
    }

    void Assign(std::span<const uint16_t> values) {
        AssignBy(values.size(), [&](size_t i) { return values[i]; });
    }

    void Clear() { View(nullptr, 0); }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    uint16_t operator[](size_t i) const { return LoadU16le(Bytes().data() + 2 * i); }
    // The words' bytes, two per word.
    std::span<const uint8_t> Bytes() const { return {owns_ ? owned_.data() : view_, 2 * count_}; }

private:
    std::vector<uint8_t> owned_;
    const uint8_t* view_ = nullptr;
    size_t count_ = 0;
    bool owns_ = false;
};

}  // namespace lumetra
