// Limits a link is held against: the loss and return loss of its events, the attenuation of its
// sections, its whole loss by a budget, and the margins of the bend check across wavelengths. A
// limit a set does not fix is absent and is not checked.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

struct WavelengthLimit {
    int wavelengthNm = 0;
    double maxDbPerKm = 0;
};

// Allowed link loss = max attenuation at the wavelength x link length + connectors x connectorDb
// + splices x spliceDb + fixedDb.
struct LinkBudget {
    double connectorDb = 0;
    double spliceDb = 0;
    double fixedDb = 0;
};

struct CriteriaSet {
    std::string name;
    std::string description;                         // where the limits come from, and which the source leaves open
    std::optional<double> maxConnectorLossDb;        // reflective events
    std::optional<double> maxSpliceLossDb;           // non-reflective events
    std::optional<double> minConnectorReturnLossDb;  // reflective events, positive dB
    std::vector<WavelengthLimit> maxAttenuation;     // per wavelength; a wavelength not listed is not checked
    std::optional<LinkBudget> linkBudget;
    // Sections shorter than this are not held against the attenuation limit: over a short section
    // the slope of a trace says little.
    double minSectionKm = 0.5;
    // An event whose loss at a longer wavelength exceeds its loss at the shortest by more than
    // this is a bend.
    double bendMarginDb = 0.5;
    // A section whose attenuation at 1550 nm or above exceeds its attenuation at the shortest
    // wavelength (at most 1310 nm) by more than this holds a bend.
    double sectionBendMarginDbPerKm = 0.05;
    bool bendsFailLink = false;

    // The attenuation limit at a wavelength, when the set lists one.
    std::optional<double> MaxAttenuationAt(int wavelengthNm) const;
};

// The sets built into the program, in the order a menu lists them.
std::span<const CriteriaSet> BuiltInCriteriaSets();
// A built-in set by its exact name, or nullptr.
const CriteriaSet* FindBuiltInCriteriaSet(std::string_view name);

}  // namespace lumetra
