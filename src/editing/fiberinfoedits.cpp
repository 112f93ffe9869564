/*
 * Applies field-by-field edits to a slot by building the slot's form, overwriting only the given
 * fields and sending it through the same check and store as the dialog. IdentificationEditsOf
 * turns a whole form into such edits, so the identification fields of one trace can be stored into
 * others by StoreFiberInfoEdits.
 */
#include "editing/fiberinfoedits.h"

#include "text/numbertext.h"

namespace lumetra {

FiberInfoEdits IdentificationEditsOf(const FiberInfoForm& form) {
    FiberInfoEdits edits;
    // Every text field, including user, device name and task, which the check does not test.
    for (std::string FiberInfoForm::*field :
         {&FiberInfoForm::cableId, &FiberInfoForm::fiberId, &FiberInfoForm::cableCode, &FiberInfoForm::startLocation,
          &FiberInfoForm::endLocation, &FiberInfoForm::operatorName, &FiberInfoForm::user, &FiberInfoForm::deviceName,
          &FiberInfoForm::taskId, &FiberInfoForm::comment})
        edits.texts.emplace_back(field, form.*field);
    edits.dataFlagItem = form.dataFlagItem;
    edits.fiberTypeItem = form.fiberTypeItem;
    return edits;
}

std::optional<FiberInfoRefusal> StoreFiberInfoEdits(TraceSet& set, int slotIndex, const FiberInfoEdits& edits,
                                                    const TextSettings& text) {
    const LengthUnit unit = set.condition.lengthUnit;
    // The unit is km for the whole call, so the form shows, the check reads and the store takes
    // lengths in km like launchKm and receiveKm; it is put back before returning, refused or not.
    set.condition.lengthUnit = LengthUnit::km;
    FiberInfoForm form = FiberInfoFormOf(set, slotIndex);
    for (const auto& [field, value] : edits.texts) form.*field = value;
    if (edits.dataFlagItem) form.dataFlagItem = *edits.dataFlagItem;
    if (edits.fiberTypeItem) form.fiberTypeItem = *edits.fiberTypeItem;
    // Nine decimals, against the four the form shows, so the given km value reaches the store at
    // that precision.
    if (edits.launchKm) form.launchFiber = FixedText(*edits.launchKm, 9);
    if (edits.receiveKm) form.receiveFiber = FixedText(*edits.receiveKm, 9);
    if (edits.date) form.date = *edits.date;
    std::optional<FiberInfoRefusal> refusal = CheckFiberInfo(set, slotIndex, form, text);
    if (!refusal) {
        FiberInformation& fiber = set.slots[slotIndex].fiber;
        const FiberInformation stored = fiber;
        StoreFiberInfo(set, slotIndex, form);
        // StoreFiberInfo writes the combo's code, which turns an unlisted flag into "OT" and an
        // unlisted type into 652; restoring the saved copy keeps a code that was not edited.
        if (!edits.dataFlagItem) fiber.dataFlag = stored.dataFlag;
        if (!edits.fiberTypeItem) fiber.fiberType = stored.fiberType;
    }
    set.condition.lengthUnit = unit;
    return refusal;
}

}  // namespace lumetra
