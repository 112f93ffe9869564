// printf-style formatting into a std::string, for the texts whose formats are fixed ("%.3f dB").
#pragma once

#include <string>

namespace lumetra {

[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);

}  // namespace lumetra
