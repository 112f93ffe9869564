// Access keys of menu captions (Alt+letter), in each language's convention.
#pragma once

#include <string>
#include <string_view>

#include "text/language.h"

namespace lumetra {

// The caption with the access key letter marked for a menu: English marks the first occurrence of
// the letter in the caption ("&File", "A&dd Event Point"); the Chinese languages, and language 2
// whose captions are the built-in Chinese ones, append it ("文件(&F)"), as does English when the
// caption lacks the letter. Ampersands of the caption itself are doubled so that they show.
std::string CaptionWithMnemonic(std::string_view caption, char letter, UiLanguage language);

}  // namespace lumetra
