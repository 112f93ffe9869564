// Import of comma-separated sample levels (in dB) from a text file into slot 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/traceset.h"

namespace lumetra {

// The levels of the joined text in sample units (0.001 dB, low 16 bits of the truncated value),
// at most 50,000 fields. The first and the last character never belong to a field, and empty
// fields between consecutive commas are skipped.
std::vector<uint16_t> ParseTextSamples(std::string_view text);

// Reads the file, joins its lines and stores the fields 0, 2, 4, ... as samples 0, 1, 2, ... of
// slot 0; the other samples keep their values. False when the file cannot be opened.
bool ImportTextSamples(const std::string& path, TraceSet& set);

}  // namespace lumetra
