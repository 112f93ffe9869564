// The files of one measurement taken at several wavelengths: named alike, differing only in the
// wavelength in nm in front of the extension (x1310.sor, x1550.sor), with the same date/time
// stamp, pulse width count and acquisition range.
#pragma once

#include <string>
#include <vector>

#include "files/sorfilerw.h"

namespace lumetra {

// The group of the SR-4731 file at path, in slot order (1 to 4 paths, path among them), or an
// empty list when path cannot be read or has no pulse width. Uses image for the fixed parameters.
std::vector<std::string> FindWavelengthGroup(const std::string& path, CSorFileRW& image);

}  // namespace lumetra
