// Sample u takes point (u x N) >> 14. Up to N = 4 x 16,384 the offsets of a block's points from its
// first follow from u x N mod 2^14 alone, and byte permutations pick the points from 64-byte loads
// (one load where points repeat, two where they thin by less than 2, two for each 16 samples where
// by less than 4); farther apart, gathers of 16 fetch them, with the products (u + j) x N kept in
// vector lanes that grow by addition. No multiplication is left in the loops.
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

// With r = u x N mod 2^14, sample u + j's point lies (r + j N) >> 14 points after the first point of
// the samples from u, (u x N) >> 14: that is (j N) >> 14, plus one where r reaches 2^14 - (j N mod
// 2^14). Each block finds its offsets from r alone (a broadcast, a comparison and a masked
// addition), as the byte indices 2I (low byte) and 2I + 1 (high byte) of each point, so no vector
// value is carried from block to block. Lane j serves sample j mod `samples`.
class PointOffsets {
public:
    LUMETRA_AVX512 PointOffsets(uint32_t total, uint32_t samples) {
        alignas(64) uint16_t bytes[kBlock];
        alignas(64) uint16_t reach[kBlock];
        for (uint32_t lane = 0; lane < kBlock; ++lane) {
            const uint32_t j = lane % samples;
            bytes[lane] = static_cast<uint16_t>(((j * total) >> kIndexShift) * 0x0202 + 0x0100);
            reach[lane] = static_cast<uint16_t>((1u << kIndexShift) - ((j * total) & 0x3FFF));
        }
        withoutCarry_ = _mm512_load_si512(bytes);
        reach_ = _mm512_load_si512(reach);
    }

    // The byte indices of the samples from u, given r = u x N mod 2^14.
    LUMETRA_AVX512 __m512i Of(uint32_t r) const {
        const __mmask32 carry = _mm512_cmpge_epu16_mask(_mm512_set1_epi16(static_cast<short>(r)), reach_);
        return _mm512_mask_add_epi16(withoutCarry_, carry, withoutCarry_, _mm512_set1_epi16(0x0202));
    }

private:
    __m512i withoutCarry_;
    __m512i reach_;
};

// The 32 points from first (fewer near the end: no point beyond the last is loaded), picked by
// byte indices: where N is at most 16,384 the points of 32 samples lie within them.
LUMETRA_AVX512 inline __m512i PickWithin32(const uint8_t* points, size_t count, uint32_t first, __m512i index) {
    const size_t left = count - first;
    const __m512i near = left >= 32 ? _mm512_loadu_si512(points + 2 * first)
                                    : _mm512_maskz_loadu_epi16((1u << left) - 1, points + 2 * first);
    return _mm512_permutexvar_epi8(index, near);
}

// The 64 points from first (fewer near the end), picked by byte indices: where N is below
// 2 x 16,384 the points of 32 samples lie within them, and below 4 x 16,384 those of 16 samples.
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

// 32 samples at a time, their points picked from those after the block's first by kPick: one load
// and a one-source permutation where points repeat, two loads and a two-source one where they thin
// by less than 2.
template <bool kScaled, __m512i (*kPick)(const uint8_t*, size_t, uint32_t, __m512i)>
LUMETRA_AVX512 size_t SpreadPicking(const uint8_t* points, size_t count, uint32_t total, size_t produced,
                                    const ScaleLanes& scale, uint16_t* out) {
    const PointOffsets offsets(total, kBlock);
    const uint32_t advance = total * kBlock;
    uint32_t product = 0;  // u x N
    size_t u = 0;
    for (; u + kBlock <= produced; u += kBlock, product += advance) {
        const __m512i picked = kPick(points, count, product >> kIndexShift, offsets.Of(product & 0x3FFF));
        StoreBlock<kScaled>(picked, scale, out + u);
    }
    return u;
}

// Where N is below 4 x 16,384 the points of 16 samples lie within 64 consecutive ones: a block is
// two such halves, each picked by a two-source byte permutation into the low half of a vector.
template <bool kScaled>
LUMETRA_AVX512 size_t SpreadThinning(const uint8_t* points, size_t count, uint32_t total, size_t produced,
                                     const ScaleLanes& scale, uint16_t* out) {
    constexpr uint32_t kHalf = kBlock / 2;
    const PointOffsets offsets(total, kHalf);
    const __m512i lowHalves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
    const uint32_t advance = total * kHalf;
    uint32_t product = 0;  // u x N
    size_t u = 0;
    for (; u + kBlock <= produced; u += kBlock, product += 2 * advance) {
        const uint32_t second = product + advance;
        const __m512i firstHalf = PickWithin64(points, count, product >> kIndexShift, offsets.Of(product & 0x3FFF));
        const __m512i secondHalf = PickWithin64(points, count, second >> kIndexShift, offsets.Of(second & 0x3FFF));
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
    if (total <= kSamplesPerTrace) {
        return SpreadPicking<kScaled, PickWithin32>(points, count, total, produced, scale, out);
    }
    if (total < 2 * kSamplesPerTrace) {
        return SpreadPicking<kScaled, PickWithin64>(points, count, total, produced, scale, out);
    }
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
