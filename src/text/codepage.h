// The 8-bit code page of texts inside files, a setting for the run, converted with iconv.
#pragma once

#include <string>
#include <string_view>

#include "text/language.h"

namespace lumetra {

// GBK for Simplified Chinese, BIG5 for Traditional Chinese, WINDOWS-1252 otherwise.
std::string DefaultCodePageFor(UiLanguage language);

const std::string& CurrentCodePage();
// Returns false (and keeps the previous code page) when iconv does not know the name.
bool SetCodePage(const std::string& name);

// File bytes -> UTF-8. Bytes that do not decode become U+FFFD; never fails.
std::string DecodeFileText(std::string_view bytes);

// UTF-8 -> file bytes. Characters the code page cannot encode become '?'. When maxBytes is
// given the result is cut at a character boundary so that it fits.
std::string EncodeFileText(std::string_view utf8, size_t maxBytes = std::string::npos);

}  // namespace lumetra
