/*
 * Tells trace file names apart by case-sensitive suffixes in three spellings, for opening and for
 * dropping, and splits a path at its last '/'.
 */
#include "files/filenames.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace lumetra {

namespace {

bool EndsWithOneOf(const std::string& path, std::initializer_list<std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(),
                       [&path](std::string_view ending) { return path.ends_with(ending); });
}

}  // namespace

bool IsOpenedTraceFileName(const std::string& path) {
    // "x.sor" and "xsor" both pass, while "x.sOr" passes neither test.
    return EndsWithOneOf(path, {"sor", "SOR", "Sor"});
}

bool IsDroppedTraceFileName(const std::string& path) {
    return EndsWithOneOf(path, {".sor", ".SOR", ".Sor"});
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // "/a.sor" gives "/", "dir/a.sor" gives "dir", and "dir/" gives "dir".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace lumetra
