// Whether two analysed traces can be the two directions of one fiber: the same wavelength and fiber
// lengths within max(1 %, 50 m) of each other.
#pragma once

#include <optional>
#include <string>

#include "bidir/direction.h"
#include "text/language.h"

namespace lumetra {

inline constexpr double kPairLengthFraction = 0.01;
inline constexpr double kPairLengthMinimumKm = 0.050;

// The largest difference of the two fiber lengths a pair may have.
double PairLengthToleranceKm(double lengthAKm, double lengthBKm);

// Why a (from end 1) and b (from end 2) are not a pair, in the language; nothing when they are.
std::optional<std::string> PairRefusal(const DirectionTrace& a, const DirectionTrace& b, UiLanguage language);

}  // namespace lumetra
