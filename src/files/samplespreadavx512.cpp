// Sample u takes point (u x N) >> 14. What a block of samples needs to find its points (their
// offsets from its first point, or the products (u + j) x N) stays in vector lanes that grow by
// addition from block to block, so no multiplication is left in the loops. Points that repeat (N up
// to 16,384) or thin by less than 2 or 4 are picked by byte permutations from 64-byte loads; farther
// apart, gathers of 16 fetch them.
#include "files/samplespreadavx512.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// GCC 12 takes the undefined pass-through operand inside several AVX-512 intrinsics for an
// uninitialized variable (GCC bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

#include "model/traceset.h"

#define LUMETRA_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace lumetra {

namespace {

constexpr unsigned kBlock = 32;       // samples per store
constexpr unsigned kIndexShift = 14;  // 16,384 samples
static_assert(kSamplesPerTrace == 1 << kIndexShift);

// The scale's constants in 16-bit lanes: q, and m split into its high and low 16 bits.
struct ScaleLanes {
    __m512i whole;
    __m512i fractionHigh;
    __m512i fractionLow;
};

LUMETRA_AVX512 ScaleLanes ScaleLanesOf(ScaleSteps steps) {
    return {_mm512_set1_epi16(static_cast<short>(steps.whole)),
            _mm512_set1_epi16(static_cast<short>(steps.fraction >> 16)),
            _mm512_set1_epi16(static_cast<short>(steps.fraction & 0xFFFF))};
}

// w = p x q + ((p x m) >> 32), saturated at 65,535, in 16-bit lanes. With m = mh 2^16 + ml:
// p x m = (p x mh) 2^16 + p x ml, so (p x m) >> 32 is the high half of p x mh plus the carry out of
// adding its low half to the high half of p x ml (the low half of p x ml cannot carry further).
LUMETRA_AVX512 inline __m512i ScaledPoints(__m512i p, const ScaleLanes& scale) {
    const __m512i allOnes = _mm512_set1_epi16(-1);
    const __m512i high = _mm512_mulhi_epu16(p, scale.fractionHigh);
    const __m512i low = _mm512_mullo_epi16(p, scale.fractionHigh);
    const __m512i middle = _mm512_add_epi16(low, _mm512_mulhi_epu16(p, scale.fractionLow));
    const __m512i fraction = _mm512_mask_sub_epi16(high, _mm512_cmplt_epu16_mask(middle, low), high, allOnes);
    const __m512i w = _mm512_adds_epu16(_mm512_mullo_epi16(p, scale.whole), fraction);
    const __mmask32 above = _mm512_test_epi16_mask(_mm512_mulhi_epu16(p, scale.whole), allOnes);
    return _mm512_mask_mov_epi16(w, above, allOnes);
}

// Writes 32 samples: the points scaled (unless the scale is 1,000) and complemented.
template <bool kScaled>
LUMETRA_AVX512 inline void StoreBlock(__m512i picked, [[maybe_unused]] const ScaleLanes& scale, uint16_t* out) {
    if constexpr (kScaled) picked = ScaledPoints(picked, scale);
    _mm512_storeu_si512(out, _mm512_xor_si512(picked, _mm512_set1_epi16(-1)));
}

// Where N is at most 16,384 the points of 32 samples lie within 32 consecutive ones: one load and a
// one-source byte permutation pick them. Lane j holds the offset I = x >> 14 of sample u + j's point
// from first = (u x N) >> 14, with x = (u + j) x N - first x 2^14, as the byte indices 2I (low byte)
// and 2I + 1 (high byte) of the point, and beside it x mod 2^14. From one block to the next x grows
// by 32 N = whole x 2^14 + part and drops by 2^14 for each point first moves.
template <bool kScaled>
LUMETRA_AVX512 size_t SpreadRepeating(const uint8_t* points, size_t count, uint32_t total, size_t produced,
                                      const ScaleLanes& scale, uint16_t* out) {
    alignas(64) uint16_t startIndices[kBlock];
    alignas(64) uint16_t startRest[kBlock];
    for (uint32_t j = 0; j < kBlock; ++j) {
        startIndices[j] = static_cast<uint16_t>(((j * total) >> kIndexShift) * 0x0202 + 0x0100);
        startRest[j] = static_cast<uint16_t>((j * total) & 0x3FFF);
    }
    __m512i indices = _mm512_load_si512(startIndices);
    __m512i rest = _mm512_load_si512(startRest);
    const uint32_t advance = total * kBlock;
    const __m512i part = _mm512_set1_epi16(static_cast<short>(advance & 0x3FFF));
    const __m512i one = _mm512_set1_epi16(0x4000);
    const __m512i nextPoint = _mm512_set1_epi16(0x0202);
    uint32_t firstProduct = 0;  // u x N
    uint32_t first = 0;
    size_t u = 0;
    for (; u + kBlock <= produced; u += kBlock) {
        const size_t left = count - first;
        const __m512i near = left >= kBlock ? _mm512_loadu_si512(points + 2 * first)
                                            : _mm512_maskz_loadu_epi16((1u << left) - 1, points + 2 * first);
        StoreBlock<kScaled>(_mm512_permutexvar_epi8(indices, near), scale, out + u);
        firstProduct += advance;
        const uint32_t next = firstProduct >> kIndexShift;
        rest = _mm512_add_epi16(rest, part);
        const __mmask32 carry = _mm512_cmpge_epu16_mask(rest, one);
        rest = _mm512_mask_sub_epi16(rest, carry, rest, one);
        const auto moved = static_cast<short>(((advance >> kIndexShift) - (next - first)) * 0x0202);
        indices = _mm512_add_epi16(indices, _mm512_set1_epi16(moved));
        indices = _mm512_mask_add_epi16(indices, carry, indices, nextPoint);
        first = next;
    }
    return u;
}

// Byte indices of points from words that hold twice a point's offset, plus one or not, in both
// bytes: bit 0 cleared in the low byte and set in the high one.
LUMETRA_AVX512 inline __m512i PointBytes(__m512i doubledOffsets) {
    return _mm512_ternarylogic_epi32(doubledOffsets, _mm512_set1_epi16(static_cast<short>(0xFEFE)),
                                     _mm512_set1_epi16(0x0100), 0xEA);  // (a & b) | c
}

// What lanes holding 8x add when their samples move on by `samples` and first by `moved` points.
LUMETRA_AVX512 inline __m512i EightXStep(uint32_t total, uint32_t samples, uint32_t moved) {
    return _mm512_set1_epi32(static_cast<int>(8 * samples * total - (moved << 17)));
}

// The 64 points from first (fewer near the end: no point beyond the last is loaded), picked by
// byte indices.
LUMETRA_AVX512 inline __m512i PickWithin64(const uint8_t* points, size_t count, uint32_t first, __m512i index) {
    const size_t left = count - first;
    if (left >= 64) {
        return _mm512_permutex2var_epi8(_mm512_loadu_si512(points + 2 * first), index,
                                        _mm512_loadu_si512(points + 2 * (first + 32)));
    }
    return _mm512_permutex2var_epi8(
        _mm512_maskz_loadu_epi16(left >= 32 ? ~0u : (1u << left) - 1, points + 2 * first), index,
        _mm512_maskz_loadu_epi16(left <= 32 ? 0u : (1u << (left - 32)) - 1, points + 2 * (first + 32)));
}

// Where N is below 2 x 16,384 the points of 32 samples lie within 64 consecutive ones, picked by a
// two-source byte permutation. The offset of sample u + j's point from first is x >> 14 as above,
// with x below 2^20, so twice the offset, plus one where bit 13 is set, is byte 2 of 8x. The lanes
// hold 8x for the block's samples (0-15 and 16-31) and move on by 8 x 32 N less 2^17 for each point
// first moves.
template <bool kScaled>
LUMETRA_AVX512 size_t SpreadNear(const uint8_t* points, size_t count, uint32_t total, size_t produced,
                                 const ScaleLanes& scale, uint16_t* out) {
    const __m512i eightN = _mm512_set1_epi32(static_cast<int>(8 * total));
    __m512i low = _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), eightN);
    __m512i high = _mm512_add_epi32(low, _mm512_slli_epi32(eightN, 4));
    // Byte 2 of each lane in both halves of its word.
    const __m512i thirdBytes =
        _mm512_set_epi64(0x7E7E7A7A76767272, 0x6E6E6A6A66666262, 0x5E5E5A5A56565252, 0x4E4E4A4A46464242,
                         0x3E3E3A3A36363232, 0x2E2E2A2A26262222, 0x1E1E1A1A16161212, 0x0E0E0A0A06060202);
    uint32_t firstProduct = 0;  // u x N
    uint32_t first = 0;
    size_t u = 0;
    for (; u + kBlock <= produced; u += kBlock) {
        const __m512i index = PointBytes(_mm512_permutex2var_epi8(low, thirdBytes, high));
        StoreBlock<kScaled>(PickWithin64(points, count, first, index), scale, out + u);
        firstProduct += total * kBlock;
        const uint32_t next = firstProduct >> kIndexShift;
        const __m512i step = EightXStep(total, kBlock, next - first);
        low = _mm512_add_epi32(low, step);
        high = _mm512_add_epi32(high, step);
        first = next;
    }
    return u;
}

// Where N is below 4 x 16,384 the points of 16 samples lie within 64 consecutive ones: a block is
// two such halves, each picked by a two-source byte permutation into the low half of a vector. The
// offset of sample u + j's point from first is x >> 14 as above, with x below 2^14 + 15 N < 2^20,
// read as byte 2 of 8x from the 16 lanes, which move on by 8 x 16 N less 2^17 for each point first
// moves.
struct ThinningHalf {
    static constexpr unsigned kSamples = kBlock / 2;
    __m512i lanes;
    uint32_t firstProduct = 0;  // u x N
    uint32_t first = 0;

    LUMETRA_AVX512 explicit ThinningHalf(uint32_t total)
        : lanes(_mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                   _mm512_set1_epi32(static_cast<int>(8 * total)))) {}

    // The next 16 samples' points in the low half, and on to the 16 after them.
    LUMETRA_AVX512 __m512i Pick(const uint8_t* points, size_t count, uint32_t total) {
        // Byte 2 of lane j in both halves of word j (and again in words 16-31, which are not used).
        const __m512i thirdBytes =
            _mm512_set_epi64(0x3E3E3A3A36363232, 0x2E2E2A2A26262222, 0x1E1E1A1A16161212, 0x0E0E0A0A06060202,
                             0x3E3E3A3A36363232, 0x2E2E2A2A26262222, 0x1E1E1A1A16161212, 0x0E0E0A0A06060202);
        const __m512i picked =
            PickWithin64(points, count, first, PointBytes(_mm512_permutexvar_epi8(thirdBytes, lanes)));
        firstProduct += total * kSamples;
        const uint32_t next = firstProduct >> kIndexShift;
        lanes = _mm512_add_epi32(lanes, EightXStep(total, kSamples, next - first));
        first = next;
        return picked;
    }
};

template <bool kScaled>
LUMETRA_AVX512 size_t SpreadThinning(const uint8_t* points, size_t count, uint32_t total, size_t produced,
                                     const ScaleLanes& scale, uint16_t* out) {
    const __m512i lowHalves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
    ThinningHalf half(total);
    size_t u = 0;
    for (; u + kBlock <= produced; u += kBlock) {
        const __m512i firstHalf = half.Pick(points, count, total);
        const __m512i secondHalf = half.Pick(points, count, total);
        StoreBlock<kScaled>(_mm512_permutex2var_epi64(firstHalf, lowHalves, secondHalf), scale, out + u);
    }
    return u;
}

// Two gathers of 16 points, each read as the 32-bit word that begins with it, and the low halves of
// the 32 words in sample order. The caller keeps the word of the last point within the points.
template <bool kScaled>
LUMETRA_AVX512 size_t SpreadFar(const uint8_t* points, size_t count, uint32_t total, size_t produced,
                                const ScaleLanes& scale, uint16_t* out) {
    const __m512i n = _mm512_set1_epi32(static_cast<int>(total));
    __m512i products = _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), n);
    const __m512i half = _mm512_slli_epi32(n, 4);
    const __m512i step = _mm512_slli_epi32(n, 5);
    const __m512i lowHalves = _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28,
                                               26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    size_t u = 0;
    for (; u + kBlock <= produced; u += kBlock) {
        const uint64_t last = (uint64_t{u} + kBlock - 1) * total >> kIndexShift;
        if (last + 1 >= count) break;
        const __m512i first16 = _mm512_i32gather_epi32(_mm512_srli_epi32(products, kIndexShift), points, 2);
        const __m512i next16 =
            _mm512_i32gather_epi32(_mm512_srli_epi32(_mm512_add_epi32(products, half), kIndexShift), points, 2);
        StoreBlock<kScaled>(_mm512_permutex2var_epi16(first16, lowHalves, next16), scale, out + u);
        products = _mm512_add_epi32(products, step);
    }
    return u;
}

template <bool kScaled>
LUMETRA_AVX512 size_t Spread(const uint8_t* points, size_t count, uint32_t total, size_t produced,
                             const ScaleLanes& scale, uint16_t* out) {
    if (total <= kSamplesPerTrace) return SpreadRepeating<kScaled>(points, count, total, produced, scale, out);
    if (total < 2 * kSamplesPerTrace) return SpreadNear<kScaled>(points, count, total, produced, scale, out);
    if (total < 4 * kSamplesPerTrace) return SpreadThinning<kScaled>(points, count, total, produced, scale, out);
    return SpreadFar<kScaled>(points, count, total, produced, scale, out);
}

}  // namespace

bool HasSpreadAvx512() {
    static const bool has =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    return has;
}

LUMETRA_AVX512 size_t SpreadScaledAvx512(const uint8_t* points, size_t count, uint32_t total, size_t produced,
                                         uint32_t scale, uint16_t* out) {
    const ScaleLanes lanes = ScaleLanesOf(ScaleStepsOf(scale));
    if (scale == 1000) return Spread<false>(points, count, total, produced, lanes, out);
    return Spread<true>(points, count, total, produced, lanes, out);
}

}  // namespace lumetra

#endif
