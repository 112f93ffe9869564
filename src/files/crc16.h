// The CRC-16 that SR-4731 files carry in their Cksum block: polynomial 0x1021, initial value
// 0xFFFF, no reflection, no final XOR (the check value of "123456789" is 0x29B1).
#pragma once

#include <cstdint>
#include <span>

namespace lumetra {

uint16_t Crc16Ccitt(std::span<const uint8_t> bytes);

}  // namespace lumetra
