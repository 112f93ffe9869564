// printf-style formatting into a std::string, for the texts whose formats are fixed ("%.3f dB").
#pragma once

#include <string>

namespace lumetra {

[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);

// Puts the C library's number formatting back to the "C" locale. Qt's application object takes the
// user's locale from the environment (setlocale(LC_ALL, "")), under which FormatText would write
// "1,500 km" in German while the files and every other number text keep the decimal point. Called
// right after the application object is created.
void KeepCNumberFormatting();

}  // namespace lumetra
