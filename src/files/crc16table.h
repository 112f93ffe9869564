// The table-driven CRC-16 register update behind Crc16Ccitt, shared with its folding forms, which
// finish their last bytes with it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumetra {

// The register after the bytes, starting from crc (0xFFFF for a whole file's CRC).
uint16_t Crc16TableUpdate(uint16_t crc, const uint8_t* bytes, size_t size);

}  // namespace lumetra
