/*
 * Reads the language and code page settings for a run. Environment variables give the defaults and
 * command-line options override them, while unrelated arguments pass through in order. Both values
 * are validated only after the scan, so the last value given for an option wins.
 */
#include "text/runsettings.h"

#include <cstdlib>
#include <optional>

#include "text/codepage.h"
#include "text/language.h"

namespace lumetra {

namespace {

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Matches "--name value" or "--name=value"; advances index past what it used.
bool TakeOption(const std::vector<std::string>& args, size_t& index, const std::string& name,
                std::optional<std::string>& value, std::string& error) {
    const std::string& arg = args[index];
    if (arg == name) {
        // A trailing "--language" with nothing after it records the error yet still reports a
        // match, so the argument is not copied into rest.
        if (index + 1 >= args.size()) {
            error = name + " needs a value";
            return true;
        }
        value = args[++index];
        return true;
    }
    // rfind from position 0 is a prefix test: "--language=zh-TW" gives "zh-TW", while
    // "--languages" matches neither form and passes through.
    if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

RunSettingsResult ParseRunSettings(const std::vector<std::string>& args) {
    RunSettingsResult result;
    std::optional<std::string> language = Environment("LUMETRA_LANGUAGE");
    std::optional<std::string> codePage = Environment("LUMETRA_CODEPAGE");
    for (size_t index = 0; index < args.size(); ++index) {
        if (TakeOption(args, index, "--language", language, result.error)) continue;
        if (TakeOption(args, index, "--codepage", codePage, result.error)) continue;
        result.rest.push_back(args[index]);
    }
    // A missing option value stops parsing here, before either value is validated.
    if (!result.error.empty()) {
        result.ok = false;
        return result;
    }
    if (language) {
        const std::optional<UiLanguage> code = ParseLanguage(*language);
        if (!code) {
            result.ok = false;
            result.error = "unknown language \"" + *language + "\" (use en, zh-CN, zh-TW or a number)";
            return result;
        }
        result.text.language = *code;
    }
    if (codePage) {
        if (!IsKnownCodePage(*codePage)) {
            result.ok = false;
            result.error = "unknown code page \"" + *codePage + "\"";
            return result;
        }
        result.text.codePage = *codePage;
    }
    return result;
}

}  // namespace lumetra
