// CRC-16 (polynomial 0x1021, initial value 0xFFFF) by carry-less multiplication on x86-64.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumetra {

// Folding 64 bytes per step with PCLMULQDQ on 16-byte registers; size at least kFold128MinBytes.
inline constexpr size_t kFold128MinBytes = 64;
bool HasFold128();
uint16_t Crc16Fold128(const uint8_t* bytes, size_t size);

// Folding 256 bytes per step with VPCLMULQDQ on 64-byte registers; size at least kFold512MinBytes.
inline constexpr size_t kFold512MinBytes = 256;
bool HasFold512();
uint16_t Crc16Fold512(const uint8_t* bytes, size_t size);

}  // namespace lumetra
