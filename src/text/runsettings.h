// Language and code page of a run, from the command line or the environment.
#pragma once

#include <string>
#include <vector>

#include "text/textsettings.h"

namespace lumetra {

struct RunSettingsResult {
    bool ok = true;
    std::string error;              // set when ok is false
    std::vector<std::string> rest;  // the arguments that are not run settings, in order
    TextSettings text;              // the settings of the run
};

// Takes "--language L" and "--codepage C" out of args (also "--language=L"), falling back to
// LUMETRA_LANGUAGE and LUMETRA_CODEPAGE. Without a code page the language's default is used.
RunSettingsResult ParseRunSettings(const std::vector<std::string>& args);

}  // namespace lumetra
