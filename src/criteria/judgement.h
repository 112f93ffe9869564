// Judging one trace's events against a criteria set: each event and section gets the limits it was
// held against and whether it kept them, the link gets a verdict with the reasons it failed. Works
// on the event list and the fiber lengths alone, so every command that has an event table can call it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "criteria/bends.h"
#include "criteria/criteriaset.h"
#include "model/traceset.h"

namespace lumetra {

enum class LimitKind { kConnectorLoss, kSpliceLoss, kReturnLoss, kAttenuation, kLinkLoss, kBend };

// One value held against one limit. Losses and attenuation pass at or below the limit, return
// loss at or above it; a bend check passes unless the set lets bends fail the link.
struct LimitCheck {
    LimitKind kind = LimitKind::kConnectorLoss;
    double measured = 0;  // dB, dB/km for attenuation
    double limit = 0;
    bool pass = true;
};

struct ItemJudgement {
    bool judged = false;  // inside the link and of a kind the set has limits for
    bool bend = false;
    std::vector<LimitCheck> checks;

    bool Pass() const;
    const LimitCheck* Failed(LimitKind kind) const;
};

// A failed check and where: the number of the event (as the event table numbers it) or of the
// section's first event; -1 for the link.
struct LinkFailure {
    LimitCheck check;
    int number = -1;
    bool section = false;
};

struct LinkJudgement {
    std::string criteriaName;
    int wavelengthNm = 0;
    std::vector<ItemJudgement> events;    // by event index
    std::vector<ItemJudgement> sections;  // by the index of the section's first event
    std::optional<LimitCheck> linkLoss;   // absent when the set has no budget for the wavelength
    double linkLengthKm = 0;
    double linkLossDb = 0;
    int connectors = 0;
    int splices = 0;
    std::vector<LinkFailure> failures;  // in the order of the link, the link loss last

    bool Pass() const { return failures.empty(); }
};

// Where the link lies in the trace: it begins at the end of the launch fiber (the front panel
// without one) and ends at the start of the receive fiber (the fiber end without one).
struct LinkSpan {
    double launchFiberKm = 0;
    double receiveFiberKm = 0;
    double spacingM = 0;  // metres per sample
};

// Judges the events of one trace at wavelengthNm. Reflective events are held against the connector
// limits, non-reflective ones (gains too) against the splice limit, splitters against none; the
// front panel and the fiber end are not judged. The link loss is the sum of the link's event losses
// and section losses; its limit is the set's budget over the link's length, connectors and splices.
// bends, when given, marks the events and sections the group's wavelengths show as bends.
LinkJudgement JudgeLink(std::span<const EventRecord> events, const LinkSpan& span, int wavelengthNm,
                        const CriteriaSet& criteria, const BendMarks* bends = nullptr);

// The judgement of a loaded slot of the set: its fiber lengths, spacing and wavelength, and the
// bends across the set's wavelengths with the set's margins.
LinkJudgement JudgeSlot(const TraceSet& set, int slot, const CriteriaSet& criteria);
LinkJudgement JudgeCurrentSlot(const TraceSet& set, const CriteriaSet& criteria);

}  // namespace lumetra
