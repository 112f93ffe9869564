// Changes to the fiber information given field by field (lumetra-cli edit): each given field
// replaces the one the fiber information form shows, and a field not given keeps its stored value
// exactly.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editing/fiberinfocheck.h"
#include "editing/fiberinfoform.h"
#include "model/localtime.h"

namespace lumetra {

struct FiberInfoEdits {
    std::vector<std::pair<std::string FiberInfoForm::*, std::string>> texts;
    std::optional<int> dataFlagItem;   // into kDataFlags
    std::optional<int> fiberTypeItem;  // into kFiberTypeCodes
    std::optional<double> launchKm;
    std::optional<double> receiveKm;
    std::optional<LocalDateTime> date;
};

// Stores the edits into a slot through the form of the fiber information dialog, with the lengths
// taken in km whatever the set's length unit; a form the file cannot hold is refused and nothing is
// stored. The dialog's combos show any other data flag as "OT" and any other fiber type as 652: a
// code that is not edited keeps the stored one.
// Where an accepted form of the fiber information dialog goes: the current trace only, or also the
// identification fields of every loaded trace of the fiber.
enum class FiberInfoReach { kCurrentTrace, kEveryTrace };

// The identification fields of a form as edits: every text, the data flag and the fiber type; not
// the lengths and the date, which belong to one wavelength's measurement.
FiberInfoEdits IdentificationEditsOf(const FiberInfoForm& form);

std::optional<FiberInfoRefusal> StoreFiberInfoEdits(TraceSet& set, int slotIndex, const FiberInfoEdits& edits,
                                                    const TextSettings& text);

}  // namespace lumetra
