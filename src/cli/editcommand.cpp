// lumetra-cli edit IN.sor OUT.sor [fiber information] [--thresholds L,R,E] [--analyse]: relabels or
// finishes a measurement from a script. The given fields go into every trace of the group as the
// fiber information dialog stores them, the thresholds as the thresholds dialog stores them; with
// --analyse every trace is analysed so that its event table is saved; the set is saved as "save"
// does. Fields that are not given keep their stored values exactly.
#include <cstdio>
#include <iostream>
#include <optional>

#include "cli/engineoption.h"
#include "cli/loadfile.h"
#include "cli/options.h"
#include "cli/thresholdoption.h"
#include "model/conversions.h"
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

// A length in km written as a plain number (no unit, nothing after it), from 0 to the longest
// fiber a load keeps.
std::optional<double> PlainLengthKm(const std::string& text) {
    return NumberWithin(text, 0.0, kMaxFiberLengthKm);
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
std::optional<FiberInfoEdits> ReadEdits(const ParsedOptions& options, std::string& error) {
    FiberInfoEdits edits;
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

}  // namespace

int RunEdit(const Arguments& args, const TextSettings& text) {
    std::set<std::string> valueNames = {"--data-flag", "--fiber-type", "--launch-km", "--receive-km",
                                        "--date",      "--thresholds", "--engine"};
    for (const TextField& text : kTextFields) valueNames.insert(text.option);
    const ParsedOptions options = ParseOptions(args, {"--analyse"}, valueNames);
    if (!options.ok) return UsageError("edit", options.error);
    if (options.positional.size() != 2) return UsageError("edit", "expects an input and an output file");
    std::string error;
    const std::optional<FiberInfoEdits> edits = ReadEdits(options, error);
    if (!edits) return UsageError("edit", error);

    Session session(text, SessionKind::kFiles);
    if (!LoadForCommand(session, options.positional[0])) return kExitFileError;
    if (!ApplyEngineOption("edit", options.Value("--engine"), session)) return kExitUsage;
    if (const auto thresholds = options.Value("--thresholds")) {
        if (!ApplyThresholdOption("edit", *thresholds, session)) return kExitUsage;
        // The writer stores thresholds in own-brand files only.
        if (!session.Traces().ownSupplier) {
            std::cerr << "lumetra-cli edit: warning: " << options.positional[0]
                      << " is not an own-brand file: --thresholds is not stored (the saved files carry the "
                         "default thresholds) and is used by --analyse only\n";
        }
    }
    if (const SessionOutcome stored = session.EditFiberInformationOfEverySlot(*edits); stored.refused)
        return UsageError("edit", stored.messages.empty() ? std::string() : stored.messages.front());
    if (options.Has("--analyse"))
        PrintMessages(session.AnalyseEverySlot());
    else
        session.SelectSlot(0);

    return SaveForCommand(session, options.positional[1]);
}

}  // namespace lumetra::cli
