/*
 * Turns command arguments into positional names, switches and option values, and words the usage
 * and same-file errors that the commands report. ParseOptions walks the arguments once and stops
 * at the first error, with ok false and error set; Value then reads what it stored. UsageError
 * prints the message, then the usage line of each listed command whose name matches.
 */
#include "cli/options.h"

#include <iostream>

#include "files/filewriter.h"
#include "text/escape.h"

namespace lumetra::cli {

std::optional<std::string> ParsedOptions::Value(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

ParsedOptions ParseOptions(const Arguments& args, const std::set<std::string>& switchNames,
                           const std::set<std::string>& valueNames) {
    ParsedOptions parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--" ends the options: every argument after it is a file name, even one starting with "--".
        if (arg == "--") {
            parsed.positional.insert(parsed.positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                     args.end());
            break;
        }
        // Only a leading "--" marks an option, so "-" or "-o" stays positional here; render and
        // report rename -o before parsing.
        if (arg.rfind("--", 0) != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // A switch written as "--name=value" falls through and is reported as unknown unless the
        // name also takes a value. For example, "--analyse=1" gives "unknown option --analyse=1".
        if (switchNames.count(name) && equals == std::string::npos) {
            parsed.switches.insert(name);
        } else if (valueNames.count(name)) {
            if (equals != std::string::npos) {
                parsed.values[name] = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it starts with "--". For
                // example, "--output --zoom" sets output to "--zoom".
                parsed.values[name] = args[++i];
            } else {
                parsed.ok = false;
                parsed.error = name + " needs a value";
            }
        } else {
            parsed.ok = false;
            parsed.error = "unknown option " + arg;
        }
        if (!parsed.ok) break;
    }
    return parsed;
}

std::string OutputNamesAnInput(const std::string& output, const Arguments& inputs) {
    for (const std::string& input : inputs) {
        if (IsSameFile(output, input)) return EscapeControlBytes(output) + " is the input " + EscapeControlBytes(input);
    }
    return {};
}

int UsageError(std::string_view command, std::string_view message) {
    std::cerr << "lumetra-cli " << command << ": " << message << '\n';
    for (const Command& entry : AllCommands()) {
        if (entry.name == command) std::cerr << "Usage: lumetra-cli " << entry.name << ' ' << entry.usage << '\n';
    }
    return kExitUsage;
}

}  // namespace lumetra::cli
