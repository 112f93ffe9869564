// The check of an accepted fiber information form against what the trace file can hold: texts in
// the file's code page, launch and receive lengths that a load keeps. The dialog and lumetra-cli edit
// both refuse with its message.
#pragma once

#include <optional>
#include <string>

#include "editing/fiberinfoform.h"
#include "text/textsettings.h"

namespace lumetra {

struct FiberInfoRefusal {
    const TriText* message = nullptr;  // a format: the field's name, then value
    const TriText* field = nullptr;    // the dialog's label of the field
    std::string value;                 // the code page, or the longest length with its unit
};

// Checks the fields of typed that differ from what FiberInfoFormOf(set, slotIndex) shows (the set's
// length unit): each text the file stores must have an encoding in the code page of text, each
// length must lie from 0 to kMaxFiberLengthKm in the unit. A field left as shown holds what the file
// held and is not checked. The first refused field in the dialog's order is given back.
std::optional<FiberInfoRefusal> CheckFiberInfo(const TraceSet& set, int slotIndex, const FiberInfoForm& typed,
                                               const TextSettings& text);

// The message of a refusal in the language; empty for language 2.
std::string FiberInfoRefusalText(const FiberInfoRefusal& refusal, UiLanguage language);

}  // namespace lumetra
