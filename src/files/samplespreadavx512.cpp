// Sample u takes point (u x N) >> 14. Below N = 2 x 16,384 the points of 32 consecutive samples lie
// within 64 consecutive points, and their offsets from the first follow from u x N mod 2^14 alone:
// a two-source byte permutation picks them from two 64-byte loads. No multiplication is left in the
// loop.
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
static_assert(kSpreadAvx512Totals == 2 * kSamplesPerTrace);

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
// value is carried from block to block. Lane j serves sample j.
class PointOffsets {
public:
    LUMETRA_AVX512 explicit PointOffsets(uint32_t total) {
        alignas(64) uint16_t bytes[kBlock];
        alignas(64) uint16_t reach[kBlock];
        for (uint32_t j = 0; j < kBlock; ++j) {
            bytes[j] = static_cast<uint16_t>(((j * total) >> kIndexShift) * 0x0202 + 0x0100);
            reach[j] = static_cast<uint16_t>((1u << kIndexShift) - ((j * total) & 0x3FFF));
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

template <bool kScaled>
LUMETRA_AVX512 size_t Spread(const uint8_t* points, size_t count, uint32_t total, size_t produced,
                             const ScaleLanes& scale, uint16_t* out) {
    const PointOffsets offsets(total);
    const uint32_t advance = total * kBlock;
    uint32_t product = 0;  // u x N
    size_t u = 0;
    for (; u + kBlock <= produced; u += kBlock, product += advance) {
        const __m512i picked = PickWithin64(points, count, product >> kIndexShift, offsets.Of(product & 0x3FFF));
        StoreBlock<kScaled>(picked, scale, out + u);
    }
    return u;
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
