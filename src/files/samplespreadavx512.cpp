// Sample u takes point (u x N) >> 14. The products (u + k) x N for the 32 samples of a block stay in
// vectors of 32-bit lanes (below 2^14 x 2^18) and grow by 32 N per block, so no multiplication is
// left in the loop. Where the 32 points lie within 64 consecutive ones (N below 2 x 16,384) two
// loads and a word permutation pick them; farther apart, two gathers of 16 do.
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

#define LUMETRA_AVX512 __attribute__((target("avx512f,avx512bw")))

namespace lumetra {

namespace {

constexpr unsigned kBlock = 32;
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

// The products (u + k) x N of a block: the lanes of the first vector are samples 0-3, 8-11, 16-19 and
// 24-27 and those of the second the four after each, the order in which a pack of the two puts
// them back in sequence (packs interleave their sources by groups of four in each 128-bit lane).
struct PackedProducts {
    __m512i first;
    __m512i second;
};

LUMETRA_AVX512 PackedProducts PackedProductsAt(uint32_t u, uint32_t total) {
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27);
    const __m512i n = _mm512_set1_epi32(static_cast<int>(total));
    const __m512i first = _mm512_mullo_epi32(_mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(u)), lanes), n);
    return {first, _mm512_add_epi32(first, _mm512_slli_epi32(n, 2))};
}

// The block's 32 points by permutation: all lie in points[first .. first + 64).
LUMETRA_AVX512 inline __m512i PickNear(const uint16_t* points, size_t count, uint32_t first,
                                       const PackedProducts& products) {
    const __m512i base = _mm512_set1_epi32(static_cast<int>(first));
    const __m512i i0 = _mm512_sub_epi32(_mm512_srli_epi32(products.first, kIndexShift), base);
    const __m512i i1 = _mm512_sub_epi32(_mm512_srli_epi32(products.second, kIndexShift), base);
    const __m512i index = _mm512_packus_epi32(i0, i1);  // 0..63: no saturation
    const size_t left = count - first;
    if (left >= 64) {
        return _mm512_permutex2var_epi16(_mm512_loadu_si512(points + first), index,
                                         _mm512_loadu_si512(points + first + 32));
    }
    // Near the end: load no point beyond the last.
    const __mmask32 lowMask = left >= 32 ? ~0u : (1u << left) - 1;
    const __mmask32 highMask = left <= 32 ? 0u : (1u << (left - 32)) - 1;
    return _mm512_permutex2var_epi16(_mm512_maskz_loadu_epi16(lowMask, points + first), index,
                                     _mm512_maskz_loadu_epi16(highMask, points + first + 32));
}

// Writes a block: the points scaled (unless the scale is 1,000) and complemented.
template <bool kScaled>
LUMETRA_AVX512 inline void StoreBlock(__m512i picked, [[maybe_unused]] const ScaleLanes& scale, uint16_t* out) {
    if constexpr (kScaled) picked = ScaledPoints(picked, scale);
    _mm512_storeu_si512(out, _mm512_xor_si512(picked, _mm512_set1_epi16(-1)));
}

template <bool kScaled>
LUMETRA_AVX512 size_t SpreadNear(const uint16_t* points, size_t count, uint32_t total, size_t produced,
                                 const ScaleLanes& scale, uint16_t* out) {
    PackedProducts products = PackedProductsAt(0, total);
    const __m512i step = _mm512_set1_epi32(static_cast<int>(total * kBlock));
    uint32_t firstProduct = 0;  // u x N
    size_t u = 0;
    for (; u + kBlock <= produced; u += kBlock) {
        StoreBlock<kScaled>(PickNear(points, count, firstProduct >> kIndexShift, products), scale, out + u);
        products.first = _mm512_add_epi32(products.first, step);
        products.second = _mm512_add_epi32(products.second, step);
        firstProduct += total * kBlock;
    }
    return u;
}

// Two gathers of 16 points, each read as the 32-bit word that begins with it, and the low halves of
// the 32 words in sample order. The caller keeps the word of the last point within the points.
template <bool kScaled>
LUMETRA_AVX512 size_t SpreadFar(const uint16_t* points, size_t count, uint32_t total, size_t produced,
                                const ScaleLanes& scale, uint16_t* out) {
    const __m512i n = _mm512_set1_epi32(static_cast<int>(total));
    __m512i products = _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), n);
    const __m512i half = _mm512_slli_epi32(n, 4);
    const __m512i step = _mm512_slli_epi32(n, 5);
    const __m512i lowHalves =
        _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26, 24, 22, 20, 18, 16,
                         14, 12, 10, 8, 6, 4, 2, 0);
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

}  // namespace

bool HasSpreadAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

LUMETRA_AVX512 size_t SpreadScaledAvx512(const uint16_t* points, size_t count, uint32_t total, size_t produced,
                                         uint32_t scale, uint16_t* out) {
    const ScaleLanes lanes = ScaleLanesOf(ScaleStepsOf(scale));
    const bool near = total < 2 * kSamplesPerTrace;
    if (scale == 1000) {
        return near ? SpreadNear<false>(points, count, total, produced, lanes, out)
                    : SpreadFar<false>(points, count, total, produced, lanes, out);
    }
    return near ? SpreadNear<true>(points, count, total, produced, lanes, out)
                : SpreadFar<true>(points, count, total, produced, lanes, out);
}

}  // namespace lumetra

#endif
