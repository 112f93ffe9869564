// The message as a polynomial over GF(2), first bit highest: its CRC is M(x) x^16 mod P(x). Folding
// keeps a 128-bit remainder X equivalent to the bytes read so far: with X = H x^64 + L, moving X d
// bits further (so that the next d bits can be added) is X x^d = H x^(d+64) + L x^d, and each power
// of x may be replaced by its remainder mod P, a 16-bit constant, giving two carry-less products of
// at most 79 bits. Several remainders run side by side to hide the multiplier's latency and are
// folded into one at the end; the last 16-byte remainder and the bytes after it go through the
// table. The initial value 0xFFFF is the same as the first two bytes inverted.
#include "files/crc16fold.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include "files/crc16table.h"

namespace lumetra {

namespace {

// x^n mod P(x), P = x^16 + x^12 + x^5 + 1.
constexpr uint64_t PowerOfXModP(unsigned n) {
    uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000) r ^= 0x11021;
    }
    return r;
}

// The pair of constants that moves a 128-bit remainder D bits further: x^(D+64) for its high half
// (high quadword) and x^D for its low half.
template <unsigned D>
struct FoldBy {
    static constexpr long long kHigh = static_cast<long long>(PowerOfXModP(D + 64));
    static constexpr long long kLow = static_cast<long long>(PowerOfXModP(D));
};

template <unsigned D>
__attribute__((target("sse4.1,pclmul"))) inline __m128i FoldConstants() {
    return _mm_set_epi64x(FoldBy<D>::kHigh, FoldBy<D>::kLow);
}

__attribute__((target("sse4.1,pclmul"))) inline __m128i Fold(__m128i x, __m128i constants) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x11), _mm_clmulepi64_si128(x, constants, 0x00));
}

// Sixteen bytes as a polynomial: the first byte in the top bits.
__attribute__((target("sse4.1,pclmul"))) inline __m128i Load128(const uint8_t* at) {
    const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), reverse);
}

// The two inverted first bytes of the initial value, in the top bits of the first 16 bytes.
constexpr long long kInitialHigh = static_cast<long long>(0xFFFF000000000000ull);

// Folds the 16-byte blocks that are left into x, then runs the remainder's bytes and the last
// bytes through the table.
__attribute__((target("sse4.1,pclmul"))) uint16_t Finish(__m128i x, const uint8_t* p, size_t left) {
    const __m128i by128 = FoldConstants<128>();
    for (; left >= 16; p += 16, left -= 16) x = _mm_xor_si128(Fold(x, by128), Load128(p));
    alignas(16) uint8_t remainder[16];
    const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    _mm_store_si128(reinterpret_cast<__m128i*>(remainder), _mm_shuffle_epi8(x, reverse));
    return Crc16TableUpdate(Crc16TableUpdate(0, remainder, sizeof remainder), p, left);
}

}  // namespace

bool HasFold128() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

bool HasFold512() {
    static const bool has = __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("avx512bw") && HasFold128();
    return has;
}

// Four 16-byte remainders, each 64 bytes apart.
__attribute__((target("sse4.1,pclmul"))) uint16_t Crc16Fold128(const uint8_t* p, size_t left) {
    __m128i x0 = _mm_xor_si128(Load128(p), _mm_set_epi64x(kInitialHigh, 0));
    __m128i x1 = Load128(p + 16);
    __m128i x2 = Load128(p + 32);
    __m128i x3 = Load128(p + 48);
    p += 64;
    left -= 64;
    const __m128i by512 = FoldConstants<512>();
    for (; left >= 64; p += 64, left -= 64) {
        x0 = _mm_xor_si128(Fold(x0, by512), Load128(p));
        x1 = _mm_xor_si128(Fold(x1, by512), Load128(p + 16));
        x2 = _mm_xor_si128(Fold(x2, by512), Load128(p + 32));
        x3 = _mm_xor_si128(Fold(x3, by512), Load128(p + 48));
    }
    const __m128i by128 = FoldConstants<128>();
    x1 = _mm_xor_si128(Fold(x0, by128), x1);
    x2 = _mm_xor_si128(Fold(x1, by128), x2);
    x3 = _mm_xor_si128(Fold(x2, by128), x3);
    return Finish(x3, p, left);
}

namespace {

__attribute__((target("avx512f,avx512bw,vpclmulqdq"))) inline __m512i Fold(__m512i x, __m512i constants) {
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(x, constants, 0x11), _mm512_clmulepi64_epi128(x, constants, 0x00));
}

// The same 128-bit value (high and low quadword) in every lane.
__attribute__((target("avx512f"))) inline __m512i EveryLane(long long high, long long low) {
    return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

template <unsigned D>
__attribute__((target("avx512f"))) inline __m512i FoldConstants512() {
    return EveryLane(FoldBy<D>::kHigh, FoldBy<D>::kLow);
}

__attribute__((target("avx512f,avx512bw,vpclmulqdq"))) inline __m512i Load512(const uint8_t* at) {
    const __m512i reverse = EveryLane(0x0001020304050607, 0x08090A0B0C0D0E0F);
    return _mm512_shuffle_epi8(_mm512_loadu_si512(at), reverse);
}

// a ^ b ^ c in one instruction.
__attribute__((target("avx512f"))) inline __m512i Xor3(__m512i a, __m512i b, __m512i c) {
    return _mm512_ternarylogic_epi64(a, b, c, 0x96);
}

__attribute__((target("avx512f,avx512bw,vpclmulqdq"))) inline __m512i FoldAndAdd(__m512i x, __m512i constants,
                                                                                 __m512i next) {
    return Xor3(_mm512_clmulepi64_epi128(x, constants, 0x11), _mm512_clmulepi64_epi128(x, constants, 0x00), next);
}

}  // namespace

// Four 64-byte registers of four remainders each, 256 bytes apart; then one register, then its four
// lanes moved 384, 256, 128 and 0 bits on to the end of the last lane and added.
__attribute__((target("avx512f,avx512bw,vpclmulqdq,sse4.1,pclmul"))) uint16_t Crc16Fold512(const uint8_t* p,
                                                                                           size_t left) {
    __m512i z0 = _mm512_xor_si512(Load512(p), _mm512_set_epi64(0, 0, 0, 0, 0, 0, kInitialHigh, 0));
    __m512i z1 = Load512(p + 64);
    __m512i z2 = Load512(p + 128);
    __m512i z3 = Load512(p + 192);
    p += 256;
    left -= 256;
    const __m512i by2048 = FoldConstants512<2048>();
    for (; left >= 256; p += 256, left -= 256) {
        z0 = FoldAndAdd(z0, by2048, Load512(p));
        z1 = FoldAndAdd(z1, by2048, Load512(p + 64));
        z2 = FoldAndAdd(z2, by2048, Load512(p + 128));
        z3 = FoldAndAdd(z3, by2048, Load512(p + 192));
    }
    const __m512i by512 = FoldConstants512<512>();
    z1 = FoldAndAdd(z0, by512, z1);
    z2 = FoldAndAdd(z1, by512, z2);
    z3 = FoldAndAdd(z2, by512, z3);
    for (; left >= 64; p += 64, left -= 64) z3 = FoldAndAdd(z3, by512, Load512(p));

    const __m512i toLast = _mm512_set_epi64(0, 0, FoldBy<128>::kHigh, FoldBy<128>::kLow, FoldBy<256>::kHigh,
                                            FoldBy<256>::kLow, FoldBy<384>::kHigh, FoldBy<384>::kLow);
    const __m512i moved = _mm512_mask_blend_epi64(0xC0, Fold(z3, toLast), z3);
    alignas(64) __m128i lanes[4];
    _mm512_store_si512(lanes, moved);
    return Finish(_mm_xor_si128(_mm_xor_si128(lanes[0], lanes[1]), _mm_xor_si128(lanes[2], lanes[3])), p, left);
}

}  // namespace lumetra

#endif
