# Writes the version source of the programs: the project version, plus the git revision when the
# sources are a git checkout. Runs at every build (cmake -P) and rewrites OUTPUT only when the text
# changes, so a build after an unchanged checkout relinks nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DPROJECT_VERSION=... -P WriteVersion.cmake
set(version "${PROJECT_VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=10 HEAD
        OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed AND revision)
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
            OUTPUT_VARIABLE changes ERROR_QUIET)
        if(changes)
            string(APPEND revision "-dirty")
        endif()
        set(version "${version} (git ${revision})")
    endif()
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT [=[
// Written by cmake/WriteVersion.cmake at build time.
#include "version/version.h"

namespace lumetra {

const char* LumetraVersion() {
    return "@version@";
}

}  // namespace lumetra
]=] @ONLY)
