// Option parsing shared by the commands: positional arguments, switches and options with a value.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "cli/commands.h"

namespace lumetra::cli {

struct ParsedOptions {
    bool ok = true;
    std::string error;
    Arguments positional;
    std::set<std::string> switches;
    std::map<std::string, std::string> values;

    bool Has(const std::string& name) const { return switches.count(name) > 0; }
    std::optional<std::string> Value(const std::string& name) const;
};

// Splits args: names in switchNames stand alone, names in valueNames take the next argument (or
// "--name=value"); any other argument beginning with "--" is an error.
ParsedOptions ParseOptions(const Arguments& args, const std::set<std::string>& switchNames,
                           const std::set<std::string>& valueNames);

// What is wrong when output names the same file as one of inputs (the same device and inode, whatever
// the names): "OUT is the input IN"; empty when it names none of them.
std::string OutputNamesAnInput(const std::string& output, const Arguments& inputs);

// Prints "lumetra-cli NAME: message" and the command's usage to stderr; returns kExitUsage.
int UsageError(std::string_view command, std::string_view message);

}  // namespace lumetra::cli
