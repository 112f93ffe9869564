#include "bidir/pairing.h"

#include <algorithm>
#include <cmath>

#include "text/bidirtexts.h"
#include "text/format.h"

namespace lumetra {

double PairLengthToleranceKm(double lengthAKm, double lengthBKm) {
    return std::max(kPairLengthFraction * std::max(lengthAKm, lengthBKm), kPairLengthMinimumKm);
}

std::optional<std::string> PairRefusal(const DirectionTrace& a, const DirectionTrace& b, UiLanguage language) {
    const auto text = [&](const TriText& tri) { return std::string(TextOrBuiltIn(tri, language)); };
    if (a.WavelengthNm() != b.WavelengthNm())
        return FormatText(text(texts::kBidirWavelengthsDiffer).c_str(), a.WavelengthNm(), b.WavelengthNm());
    for (const auto& [direction, end] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
        if (direction->Events().size() < 2) return FormatText(text(texts::kBidirNoFiberEnd).c_str(), end);
    }
    const double lengthA = a.FiberLengthKm();
    const double lengthB = b.FiberLengthKm();
    const double tolerance = PairLengthToleranceKm(lengthA, lengthB);
    if (std::fabs(lengthA - lengthB) > tolerance)
        return FormatText(text(texts::kBidirLengthsDiffer).c_str(), lengthA, lengthB, tolerance);
    return std::nullopt;
}

}  // namespace lumetra
