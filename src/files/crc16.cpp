#include "files/crc16.h"

#include <array>

namespace lumetra {

namespace {

// The CRC of each byte value shifted through the register, one table lookup per byte.
constexpr std::array<uint16_t, 256> MakeTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned crc = byte << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[byte] = static_cast<uint16_t>(crc);
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();

}  // namespace

uint16_t Crc16Ccitt(std::span<const uint8_t> bytes) {
    uint16_t crc = 0xFFFF;
    for (const uint8_t byte : bytes) crc = static_cast<uint16_t>((crc << 8) ^ kTable[(crc >> 8) ^ byte]);
    return crc;
}

}  // namespace lumetra
