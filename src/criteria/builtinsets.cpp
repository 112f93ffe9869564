#include <algorithm>

#include "criteria/criteriaset.h"

namespace lumetra {

namespace {

// Connection and splice allowances shared by the structured-cabling standards: 0.75 dB per mated
// connector pair, 0.3 dB per splice, also the per-event limits.
constexpr LinkBudget kCablingBudget{0.75, 0.3, 0};

std::vector<CriteriaSet> MakeBuiltInSets() {
    std::vector<CriteriaSet> sets;
    {
        CriteriaSet s;
        s.name = "TIA-568 OSP";
        s.description =
            "ANSI/TIA-568.3-D, singlemode outside-plant cable: mated connector pair 0.75 dB, splice 0.3 dB, "
            "singlemode connector return loss 35 dB, cable 0.5 dB/km at 1310 and 1550 nm; link budget = "
            "cable attenuation x length + 0.75 dB per connection + 0.3 dB per splice. The standard fixes "
            "no cable attenuation at 1383, 1490 or 1625 nm (not checked there) and no bend margin (0.5 dB "
            "is this program's default; bends are listed but do not fail the link).";
        s.maxConnectorLossDb = 0.75;
        s.maxSpliceLossDb = 0.3;
        s.minConnectorReturnLossDb = 35;
        s.maxAttenuation = {{1310, 0.5}, {1550, 0.5}};
        s.linkBudget = kCablingBudget;
        sets.push_back(s);
    }
    {
        CriteriaSet s;
        s.name = "TIA-568 premises singlemode";
        s.description =
            "ANSI/TIA-568.3-D, singlemode inside-plant cable: mated connector pair 0.75 dB, splice 0.3 dB, "
            "singlemode connector return loss 35 dB, cable 1.0 dB/km at 1310 and 1550 nm; link budget as "
            "for outside plant. No attenuation at other wavelengths and no bend margin are fixed by the "
            "standard (0.5 dB is this program's default; bends do not fail the link).";
        s.maxConnectorLossDb = 0.75;
        s.maxSpliceLossDb = 0.3;
        s.minConnectorReturnLossDb = 35;
        s.maxAttenuation = {{1310, 1.0}, {1550, 1.0}};
        s.linkBudget = kCablingBudget;
        sets.push_back(s);
    }
    {
        CriteriaSet s;
        s.name = "TIA-568 multimode";
        s.description =
            "ANSI/TIA-568-C.3, multimode cable: mated connector pair 0.75 dB, splice 0.3 dB, multimode "
            "connector return loss 20 dB, cable 3.5 dB/km at 850 nm and 1.5 dB/km at 1300 nm; link budget "
            "as for singlemode. Later editions may give 50/125 um cable a lower 850 nm limit; check the "
            "edition a contract names. The bend check needs singlemode wavelengths and is not fixed by the "
            "standard.";
        s.maxConnectorLossDb = 0.75;
        s.maxSpliceLossDb = 0.3;
        s.minConnectorReturnLossDb = 20;
        s.maxAttenuation = {{850, 3.5}, {1300, 1.5}};
        s.linkBudget = kCablingBudget;
        sets.push_back(s);
    }
    {
        CriteriaSet s;
        s.name = "ISO/IEC 11801 premises OS2";
        s.description =
            "ISO/IEC 11801-1, OS2 cabled singlemode fiber: connection 0.75 dB, splice 0.3 dB, singlemode "
            "connection return loss 35 dB, cable 0.4 dB/km at 1310, 1383 and 1550 nm; link budget = cable "
            "attenuation x length + 0.75 dB per connection + 0.3 dB per splice. ISO/IEC 14763-3 allows the "
            "two end connections to reference-grade test cords only 0.5 dB; a trace does not tell them "
            "apart, so every connection takes 0.75 dB here. No attenuation at 1625 nm and no bend margin "
            "are fixed (0.5 dB is this program's default; bends do not fail the link).";
        s.maxConnectorLossDb = 0.75;
        s.maxSpliceLossDb = 0.3;
        s.minConnectorReturnLossDb = 35;
        s.maxAttenuation = {{1310, 0.4}, {1383, 0.4}, {1550, 0.4}};
        s.linkBudget = kCablingBudget;
        sets.push_back(s);
    }
    {
        CriteriaSet s;
        s.name = "ISO/IEC 11801 premises OS1a";
        s.description =
            "ISO/IEC 11801-1, OS1a cabled singlemode fiber: connection 0.75 dB, splice 0.3 dB, singlemode "
            "connection return loss 35 dB, cable 1.0 dB/km at 1310, 1383 and 1550 nm; link budget as for "
            "OS2 (every connection 0.75 dB). No attenuation at 1625 nm and no bend margin are fixed.";
        s.maxConnectorLossDb = 0.75;
        s.maxSpliceLossDb = 0.3;
        s.minConnectorReturnLossDb = 35;
        s.maxAttenuation = {{1310, 1.0}, {1383, 1.0}, {1550, 1.0}};
        s.linkBudget = kCablingBudget;
        sets.push_back(s);
    }
    {
        CriteriaSet s;
        s.name = "ITU-T G.652.D cable attenuation";
        s.description =
            "ITU-T G.652, category D cabled fiber: 0.4 dB/km from 1310 to 1625 nm (1383 nm included), "
            "0.3 dB/km from 1530 to 1565 nm. "
            "The recommendation covers the fiber only: it fixes no connector loss, splice loss, return loss "
            "or link budget (none is checked) and no bend margin (0.5 dB is this program's default).";
        s.maxAttenuation = {{1310, 0.4}, {1383, 0.4}, {1410, 0.4}, {1490, 0.4}, {1550, 0.3}, {1570, 0.4}, {1625, 0.4}};
        sets.push_back(s);
    }
    return sets;
}

}  // namespace

std::optional<double> CriteriaSet::MaxAttenuationAt(int wavelengthNm) const {
    for (const WavelengthLimit& limit : maxAttenuation) {
        if (limit.wavelengthNm == wavelengthNm) return limit.maxDbPerKm;
    }
    return std::nullopt;
}

std::span<const CriteriaSet> BuiltInCriteriaSets() {
    static const std::vector<CriteriaSet> sets = MakeBuiltInSets();
    return sets;
}

const CriteriaSet* FindBuiltInCriteriaSet(std::string_view name) {
    const auto sets = BuiltInCriteriaSets();
    const auto found = std::find_if(sets.begin(), sets.end(), [&](const CriteriaSet& s) { return s.name == name; });
    return found == sets.end() ? nullptr : &*found;
}

}  // namespace lumetra
