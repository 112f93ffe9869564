// Conversion between UTF-8 and the 8-bit code page of texts inside files, with iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/textsettings.h"

namespace lumetra {

// GBK for Simplified Chinese, BIG5 for Traditional Chinese, WINDOWS-1252 otherwise.
std::string DefaultCodePageFor(UiLanguage language);

// Whether iconv converts between the code page and UTF-8.
bool IsKnownCodePage(const std::string& name);

// File bytes in the settings' code page -> UTF-8. Bytes that do not decode become U+FFFD; never fails.
std::string DecodeFileText(std::string_view bytes, const TextSettings& text);
// The same into out, reusing its storage.
void DecodeFileTextInto(std::string_view bytes, const TextSettings& text, std::string& out);

// UTF-8 -> file bytes in the settings' code page. Characters the code page cannot encode become
// '?'. When maxBytes is given the result is cut at a character boundary so that it fits.
std::string EncodeFileText(std::string_view utf8, const TextSettings& text, size_t maxBytes = std::string::npos);

// The checked form for texts a user typed: the whole text in the code page, or nothing when a
// character has no encoding in it (or the text is not UTF-8), so that nothing is stored as '?'.
std::optional<std::string> EncodeFileTextExactly(std::string_view utf8, const TextSettings& text);

}  // namespace lumetra
