// The version of the programs, shown by --version and in the manual pages.
#pragma once

namespace lumetra {

// The project version ("0.1.0"), followed by " (git REVISION)" when built from a git checkout,
// with "-dirty" when tracked files differed from that revision.
const char* LumetraVersion();

}  // namespace lumetra
