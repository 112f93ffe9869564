// lumetra-cli edit IN.sor OUT.sor [fiber information] [--thresholds L,R,E] [--analyse]: relabels or
// finishes a measurement from a script. The given fields go into every trace of the group as the
// fiber information dialog stores them, the thresholds as the thresholds dialog stores them; with
// --analyse every trace is analysed so that its event table is saved; the set is saved as "save"
// does. Fields that are not given keep their stored values exactly.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "analysis/analysisdriver.h"
#include "cli/loadfile.h"
#include "cli/options.h"
#include "cli/thresholdoption.h"
#include "editing/fiberinfocheck.h"
#include "editing/fiberinfoform.h"
#include "model/conversions.h"
#include "model/slotselection.h"
#include "text/analysistexts.h"
#include "text/numbertext.h"

namespace lumetra::cli {

namespace {

// The text options and the form field each sets.
struct TextField {
    const char* option;
    std::string FiberInfoForm::*field;
};
constexpr TextField kTextFields[] = {
    {"--cable-id", &FiberInfoForm::cableId},         {"--fiber-id", &FiberInfoForm::fiberId},
    {"--cable-code", &FiberInfoForm::cableCode},     {"--start-location", &FiberInfoForm::startLocation},
    {"--end-location", &FiberInfoForm::endLocation}, {"--operator", &FiberInfoForm::operatorName},
    {"--device-name", &FiberInfoForm::deviceName},   {"--task-id", &FiberInfoForm::taskId},
    {"--comment", &FiberInfoForm::comment},
};

// What to change in every slot; unset fields stay as loaded.
struct FiberEdits {
    std::vector<std::pair<std::string FiberInfoForm::*, std::string>> texts;
    std::optional<int> dataFlagItem;
    std::optional<int> fiberTypeItem;
    std::optional<double> launchKm;
    std::optional<double> receiveKm;
    std::optional<LocalDateTime> date;
};

// A length in km written as a plain number (no unit, nothing after it), from 0 to the longest
// fiber a load keeps.
std::optional<double> PlainLengthKm(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !(value >= 0 && value <= kMaxFiberLengthKm))
        return std::nullopt;
    return value;
}

bool OnTheCalendar(const LocalDateTime& d) {
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.month < 1 || d.month > 12 || d.day < 1) return false;
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const int days = kDaysInMonth[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    return d.day <= days && d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 &&
           d.second < 60;
}

// The date of --date, or why it is refused.
std::optional<LocalDateTime> ParseDate(const std::string& text, std::string& error) {
    LocalDateTime d;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second,
                    &tail) != 6 ||
        !OnTheCalendar(d)) {
        error = "--date wants \"yyyy-MM-dd HH:mm:ss\" in local time";
        return std::nullopt;
    }
    // A time the local clock skips (the hour a daylight-saving change jumps over) comes back changed.
    const int64_t seconds = SecondsOfLocal(d);
    const LocalDateTime back = LocalDateTimeOf(seconds);
    if (back.year != d.year || back.month != d.month || back.day != d.day || back.hour != d.hour ||
        back.minute != d.minute || back.second != d.second) {
        error = "--date: " + text + " does not exist in the local time zone (the clock skips it)";
        return std::nullopt;
    }
    if (!FitsFileTimeStamp(seconds)) {
        error = "--date: a file holds dates from 1970-01-01 00:00:00 to 2106-02-07 06:28:15 UTC";
        return std::nullopt;
    }
    return d;
}

// The edits of the options, or the usage error.
std::optional<FiberEdits> ReadEdits(const ParsedOptions& options, std::string& error) {
    FiberEdits edits;
    for (const TextField& text : kTextFields) {
        if (const auto value = options.Value(text.option)) edits.texts.emplace_back(text.field, *value);
    }
    if (const auto flag = options.Value("--data-flag")) {
        for (int item = 0; item < 3; ++item) {
            if (*flag == kDataFlags[item]) edits.dataFlagItem = item;
        }
        if (!edits.dataFlagItem) error = "--data-flag wants BC, RC or OT";
    }
    if (const auto type = options.Value("--fiber-type")) {
        for (int item = 0; item < 4; ++item) {
            if (*type == std::to_string(kFiberTypeCodes[item])) edits.fiberTypeItem = item;
        }
        if (!edits.fiberTypeItem) error = "--fiber-type wants 651, 652, 653 or 655";
    }
    for (const auto& [option, target] :
         {std::pair{"--launch-km", &edits.launchKm}, {"--receive-km", &edits.receiveKm}}) {
        if (const auto value = options.Value(option)) {
            *target = PlainLengthKm(*value);
            if (!*target) error = std::string(option) + " wants a length in km from 0 to 40";
        }
    }
    if (const auto date = options.Value("--date")) {
        edits.date = ParseDate(*date, error);
    }
    if (!error.empty()) return std::nullopt;
    return edits;
}

// Stores the edits into a slot through the form of the fiber information dialog, with the lengths
// taken in km whatever the set's length unit; a form the file cannot hold is refused and nothing
// is stored. The dialog's combos show any other data flag as "OT" and any other fiber type as 652:
// what edit is not given keeps the stored code.
std::optional<FiberInfoRefusal> StoreEdits(TraceSet& set, int slotIndex, const FiberEdits& edits,
                                           const TextSettings& text) {
    const LengthUnit unit = set.condition.lengthUnit;
    set.condition.lengthUnit = LengthUnit::km;
    FiberInfoForm form = FiberInfoFormOf(set, slotIndex);
    for (const auto& [field, value] : edits.texts) form.*field = value;
    if (edits.dataFlagItem) form.dataFlagItem = *edits.dataFlagItem;
    if (edits.fiberTypeItem) form.fiberTypeItem = *edits.fiberTypeItem;
    if (edits.launchKm) form.launchFiber = FixedText(*edits.launchKm, 9);
    if (edits.receiveKm) form.receiveFiber = FixedText(*edits.receiveKm, 9);
    if (edits.date) form.date = *edits.date;
    std::optional<FiberInfoRefusal> refusal = CheckFiberInfo(set, slotIndex, form, text);
    if (!refusal) {
        FiberInformation& fiber = set.slots[slotIndex].fiber;
        const FiberInformation stored = fiber;
        StoreFiberInfo(set, slotIndex, form);
        if (!edits.dataFlagItem) fiber.dataFlag = stored.dataFlag;
        if (!edits.fiberTypeItem) fiber.fiberType = stored.fiberType;
    }
    set.condition.lengthUnit = unit;
    return refusal;
}

}  // namespace

int RunEdit(const Arguments& args, const TextSettings& text) {
    std::set<std::string> valueNames = {"--data-flag",  "--fiber-type", "--launch-km",
                                        "--receive-km", "--date",       "--thresholds"};
    for (const TextField& text : kTextFields) valueNames.insert(text.option);
    const ParsedOptions options = ParseOptions(args, {"--analyse"}, valueNames);
    if (!options.ok) return UsageError("edit", options.error);
    if (options.positional.size() != 2) return UsageError("edit", "expects an input and an output file");
    std::string error;
    const std::optional<FiberEdits> edits = ReadEdits(options, error);
    if (!edits) return UsageError("edit", error);

    auto set = std::make_unique<TraceSet>();
    FileWorkspace work(text);
    if (!LoadForCommand(options.positional[0], *set, work)) return kExitFileError;
    if (const auto thresholds = options.Value("--thresholds")) {
        if (!ApplyThresholdOption("edit", *thresholds, text.language, *set)) return kExitUsage;
        // The writer stores thresholds in own-brand files only.
        if (!set->ownSupplier) {
            std::cerr << "lumetra-cli edit: warning: " << options.positional[0]
                      << " is not an own-brand file: --thresholds is not stored (the saved files carry the "
                         "default thresholds) and is used by --analyse only\n";
        }
    }
    for (int k = 0; k < set->traceCount; ++k) {
        if (const auto refusal = StoreEdits(*set, k, *edits, text)) {
            // Language 2 has no texts of its own; a refusal still says why.
            const UiLanguage language = text.language == kLanguageNone ? kLanguageEnglish : text.language;
            return UsageError("edit", FiberInfoRefusalText(*refusal, language));
        }
    }
    if (options.Has("--analyse")) {
        auto analyse = std::make_unique<CAnalyse>();
        for (int k = 0; k < set->traceCount; ++k) {
            SelectSlot(*set, k);
            if (RunAnalysis(*set, *analyse).LaunchReceiveFailed()) {
                if (const auto message = SelectText(texts::kLaunchReceiveFailed, text.language))
                    std::cerr << *message << '\n';
            }
        }
    }
    SelectSlot(*set, 0);

    return SaveForCommand(*set, options.positional[1], work.image);
}

}  // namespace lumetra::cli
