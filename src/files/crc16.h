// The CRC-16 that SR-4731 files carry in their Cksum block: polynomial 0x1021, initial value
// 0xFFFF, no reflection, no final XOR (the check value of "123456789" is 0x29B1).
#pragma once

#include <cstdint>
#include <span>

namespace lumetra {

uint16_t Crc16Ccitt(std::span<const uint8_t> bytes);

// The ways of computing it: table lookups eight bytes at a time, and folding 16 or 64 bytes at a
// time with carry-less multiplication where the processor has it. Crc16Ccitt picks the fastest
// one available for the length; tests and the fuzz target compare them.
enum class Crc16Method { kTable, kCarrylessMultiply, kWideCarrylessMultiply };

bool Crc16MethodAvailable(Crc16Method method);

// The CRC by the given method; an unavailable method, or a length too short for folding, falls
// back to the table.
uint16_t Crc16CcittBy(Crc16Method method, std::span<const uint8_t> bytes);

}  // namespace lumetra
