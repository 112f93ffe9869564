// The user-interface language code and the text selection rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumetra {

// 0 Simplified Chinese, 3 Traditional Chinese, 2 none (texts chosen by language are not set),
// 1 and any other value English.
using UiLanguage = uint16_t;

inline constexpr UiLanguage kLanguageSimplifiedChinese = 0;
inline constexpr UiLanguage kLanguageEnglish = 1;
inline constexpr UiLanguage kLanguageNone = 2;
inline constexpr UiLanguage kLanguageTraditionalChinese = 3;

// Simplified or Traditional Chinese: the languages with their own fonts, column grid and file
// language code.
bool IsChineseLanguage(UiLanguage language);

// One user-visible text in its three languages (UTF-8).
struct TriText {
    std::string_view en;
    std::string_view zhCN;
    std::string_view zhTW;
};

// The text of the given language; empty optional for language 2, whose step is skipped.
std::optional<std::string_view> SelectText(const TriText& text, UiLanguage language);

// The selected text, or an empty string for language 2 (for places that always need a string).
std::string_view TextOrEmpty(const TriText& text, UiLanguage language);

// The selected text; language 2 keeps the built-in (Simplified Chinese) text, as the captions and
// dialog texts do that every language shows.
std::string_view TextOrBuiltIn(const TriText& text, UiLanguage language);

// Parses "en", "zh-CN", "zh-TW" or a decimal code; empty optional when the name is unknown.
std::optional<UiLanguage> ParseLanguage(std::string_view name);

}  // namespace lumetra
