#include "files/crc16.h"

#include <array>

#include "files/crc16table.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "files/crc16fold.h"
#define LUMETRA_CRC_FOLD 1
#endif

namespace lumetra {

namespace {

// kTables[k][b]: the register after byte b and then k zero bytes, starting from 0. kTables[0] is
// the usual one-lookup-per-byte table; the others let eight bytes be folded at once (slicing by 8).
constexpr std::array<std::array<uint16_t, 256>, 8> MakeTables() {
    std::array<std::array<uint16_t, 256>, 8> tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned crc = byte << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        tables[0][byte] = static_cast<uint16_t>(crc);
    }
    for (size_t k = 1; k < tables.size(); ++k) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const uint16_t before = tables[k - 1][byte];
            tables[k][byte] = static_cast<uint16_t>((before << 8) ^ tables[0][before >> 8]);
        }
    }
    return tables;
}

constexpr std::array<std::array<uint16_t, 256>, 8> kTables = MakeTables();

}  // namespace

// The register enters the first two bytes of each group of eight; each byte then contributes its
// table entry for the bytes that follow it in the group.
uint16_t Crc16TableUpdate(uint16_t crc, const uint8_t* p, size_t left) {
    for (; left >= 8; p += 8, left -= 8) {
        crc = static_cast<uint16_t>(kTables[7][p[0] ^ (crc >> 8)] ^ kTables[6][p[1] ^ (crc & 0xFF)] ^ kTables[5][p[2]] ^
                                    kTables[4][p[3]] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^
                                    kTables[0][p[7]]);
    }
    for (; left > 0; ++p, --left) crc = static_cast<uint16_t>((crc << 8) ^ kTables[0][(crc >> 8) ^ *p]);
    return crc;
}

bool Crc16MethodAvailable(Crc16Method method) {
    switch (method) {
    case Crc16Method::kTable:
        return true;
#ifdef LUMETRA_CRC_FOLD
    case Crc16Method::kCarrylessMultiply:
        return HasFold128();
    case Crc16Method::kWideCarrylessMultiply:
        return HasFold512();
#endif
    default:
        return false;
    }
}

uint16_t Crc16CcittBy(Crc16Method method, std::span<const uint8_t> bytes) {
#ifdef LUMETRA_CRC_FOLD
    if (method == Crc16Method::kWideCarrylessMultiply && bytes.size() >= kFold512MinBytes && HasFold512())
        return Crc16Fold512(bytes.data(), bytes.size());
    if (method != Crc16Method::kTable && bytes.size() >= kFold128MinBytes && HasFold128())
        return Crc16Fold128(bytes.data(), bytes.size());
#endif
    return Crc16TableUpdate(0xFFFF, bytes.data(), bytes.size());
}

uint16_t Crc16Ccitt(std::span<const uint8_t> bytes) {
    return Crc16CcittBy(Crc16Method::kWideCarrylessMultiply, bytes);
}

}  // namespace lumetra
