// The text settings of a run: the user-interface language and the 8-bit code page of texts inside
// files. A value handed to every piece of code that formats texts or converts them; the programs'
// entry points make the one value of a run from the command line and the environment.
#pragma once

#include <string>
#include <utility>

#include "text/language.h"

namespace lumetra {

struct TextSettings {
    TextSettings() = default;
    explicit TextSettings(UiLanguage languageCode, std::string chosenCodePage = {})
        : language(languageCode), codePage(std::move(chosenCodePage)) {}

    UiLanguage language = kLanguageEnglish;
    std::string codePage;  // an iconv name; empty for the default of the language

    // The code page in use: the one chosen, otherwise GBK for Simplified Chinese, BIG5 for
    // Traditional Chinese and WINDOWS-1252 for every other language.
    std::string CodePage() const;
    bool Chinese() const { return IsChineseLanguage(language); }
};

}  // namespace lumetra
