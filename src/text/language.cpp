/*
 * Maps UiLanguage codes to one of the three strings of a TriText and parses language names from
 * settings. SelectText carries the selection rule, and the two wrappers differ only in what
 * language 2 falls back to: empty text or the Simplified Chinese one.
 */
#include "text/language.h"

#include <charconv>

namespace lumetra {

bool IsChineseLanguage(UiLanguage language) {
    return language == kLanguageSimplifiedChinese || language == kLanguageTraditionalChinese;
}

std::optional<std::string_view> SelectText(const TriText& text, UiLanguage language) {
    if (language == kLanguageSimplifiedChinese) return text.zhCN;
    if (language == kLanguageNone) return std::nullopt;
    if (language == kLanguageTraditionalChinese) return text.zhTW;
    return text.en;
}

std::string_view TextOrEmpty(const TriText& text, UiLanguage language) {
    return SelectText(text, language).value_or(std::string_view{});
}

std::string_view TextOrBuiltIn(const TriText& text, UiLanguage language) {
    return SelectText(text, language).value_or(text.zhCN);
}

std::optional<UiLanguage> ParseLanguage(std::string_view name) {
    if (name == "en") return kLanguageEnglish;
    if (name == "zh-CN") return kLanguageSimplifiedChinese;
    if (name == "zh-TW") return kLanguageTraditionalChinese;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be decimal digits. For example, "3" gives Traditional Chinese, while
    // "70000" (above 0xFFFF), "-1" or "3x" give an empty optional.
    if (name.empty() || error != std::errc{} || end != name.data() + name.size() || value > 0xFFFF) return std::nullopt;
    return static_cast<UiLanguage>(value);
}

}  // namespace lumetra
