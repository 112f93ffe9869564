// Language and code page of a run, from the command line or the environment.
#pragma once

#include <string>
#include <vector>

namespace lumetra {

struct RunSettingsResult {
    bool ok = true;
    std::string error;              // set when ok is false
    std::vector<std::string> rest;  // the arguments that are not run settings, in order
};

// Takes "--language L" and "--codepage C" out of args (also "--language=L"), falling back to
// LUMETRA_LANGUAGE and LUMETRA_CODEPAGE, and applies them: the language first, then the code
// page (whose default follows the language).
RunSettingsResult ApplyRunSettings(const std::vector<std::string>& args);

}  // namespace lumetra
