// The manual page lumetra(1), written from the program's usage text.
#pragma once

#include <string>

namespace lumetra {

std::string DesktopManualPage();

}  // namespace lumetra
