/*
 * Refuses an edited fiber information form that the trace file could not hold. CheckFiberInfo
 * builds the form FiberInfoFormOf shows for the same slot and compares each typed field with it.
 * Only a changed field is tested: stored texts must encode exactly in the code page, and launch
 * and receive lengths must lie from 0 to the longest length in the set's unit. The refusal points
 * at static message and label texts, and FiberInfoRefusalText turns it into one line in a
 * language, with the label's colon cut off.
 */
#include "editing/fiberinfocheck.h"

#include "model/conversions.h"
#include "text/codepage.h"
#include "text/fiberinfotexts.h"
#include "text/format.h"
#include "text/numbertext.h"

namespace lumetra {

namespace {

// The texts the file stores, in the dialog's order (user, device name and task are not stored).
struct FormField {
    // A member pointer into the form, so one loop reads the same field of the typed and of the
    // shown form.
    std::string FiberInfoForm::*field;
    const TriText* label;
};
// The order decides the refusal when several texts fail: the first failing entry is returned.
constexpr FormField kStoredTexts[] = {
    {&FiberInfoForm::cableId, &texts::kCableIdLabel},
    {&FiberInfoForm::fiberId, &texts::kFiberIdLabel},
    {&FiberInfoForm::cableCode, &texts::kCableCodeLabel},
    {&FiberInfoForm::operatorName, &texts::kFiberOperatorLabel},
    {&FiberInfoForm::startLocation, &texts::kStartLocationLabel},
    {&FiberInfoForm::endLocation, &texts::kEndLocationLabel},
    {&FiberInfoForm::comment, &texts::kCommentLabel},
};

constexpr FormField kStoredLengths[] = {
    {&FiberInfoForm::launchFiber, &texts::kLaunchFiberLabel},
    {&FiberInfoForm::receiveFiber, &texts::kReceiveFiberLabel},
};

// A label without its closing colon ("Operator:", "操作者：").
std::string FieldName(std::string_view label) {
    // Removes the ASCII colon and the full-width one; a label ending in neither comes back
    // unchanged.
    for (const std::string_view colon : {":", "："}) {
        if (label.ends_with(colon)) label.remove_suffix(colon.size());
    }
    return std::string(label);
}

}  // namespace

std::optional<FiberInfoRefusal> CheckFiberInfo(const TraceSet& set, int slotIndex, const FiberInfoForm& typed,
                                               const TextSettings& text) {
    const FiberInfoForm shown = FiberInfoFormOf(set, slotIndex);
    for (const FormField& stored : kStoredTexts) {
        const std::string& value = typed.*stored.field;
        // An unchanged field is skipped even when it would not encode, since it holds what the
        // file held.
        if (value != shown.*stored.field && !EncodeFileTextExactly(value, text))
            return FiberInfoRefusal{&texts::kTextOutsideCodePage, stored.label, text.CodePage()};
    }
    // Compared in the unit, where the longest length is shown with the four decimals of the field.
    const LengthUnit unit = set.condition.lengthUnit;
    const double longest = KmToUnit(kMaxFiberLengthKm, unit);
    for (const FormField& stored : kStoredLengths) {
        const std::string& value = typed.*stored.field;
        // Only the number at the start of the text counts, so "12.5 km" reads as 12.5; the negated
        // test below also refuses a NaN.
        const double length = LeadingNumber(value);
        if (value != shown.*stored.field && !(length >= 0 && length <= longest)) {
            return FiberInfoRefusal{&texts::kFiberLengthRange, stored.label,
                                    FixedText(longest, 4) + " " + std::string(UnitName(unit))};
        }
    }
    return std::nullopt;
}

std::string FiberInfoRefusalText(const FiberInfoRefusal& refusal, UiLanguage language) {
    const auto format = SelectText(*refusal.message, language);
    // A language without a format gets an empty message rather than a partial one.
    if (!format) return {};
    const std::string field = FieldName(SelectText(*refusal.field, language).value_or(""));
    // The format's two places are filled in order: the field name, then the code page or the
    // longest length.
    return FormatText(std::string(*format).c_str(), field.c_str(), refusal.value.c_str());
}

}  // namespace lumetra
