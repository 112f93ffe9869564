// The files of one measurement taken at several wavelengths: named alike, differing only in the
// wavelength in nm in front of the extension (x1310.sor, x1550.sor), with the same date/time
// stamp, pulse width count and acquisition range.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/sorfilerw.h"

namespace lumetra {

// A file of a wavelength group and its bytes, read once for the search and the load.
struct GroupFile {
    std::string path;
    std::span<const uint8_t> bytes;
};

// Storage for the bytes of the siblings of an opened file, reused by every search.
using SiblingBuffers = std::array<std::vector<uint8_t>, kSlotCount - 1>;

// The group of the SR-4731 file at path, whose bytes the caller has read, in slot order (1 to 4
// files, path among them), or an empty list when its fixed parameters cannot be read or it has no
// pulse width. Each candidate sibling is read once, into buffers; the group's bytes point into
// bytes and buffers. Uses image for the fixed parameters.
std::vector<GroupFile> FindWavelengthGroup(const std::string& path, std::span<const uint8_t> bytes, CSorFileRW& image,
                                           SiblingBuffers& buffers);

}  // namespace lumetra
