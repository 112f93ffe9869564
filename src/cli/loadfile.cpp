/*
 * Wraps the session's Load and Save for commands. A load succeeds when tracesReplaced is set, and
 * a save when the written list is non-empty. On either failure the session's messages go to
 * stderr, followed by a "lumetra-cli:" detail line.
 */
#include "cli/loadfile.h"

#include <iostream>

#include "cli/commands.h"

namespace lumetra::cli {

bool LoadForCommand(Session& session, const std::string& path) {
    const SessionOutcome loaded = session.Load(path);
    if (loaded.tracesReplaced) return true;
    PrintLoadFailure(loaded.messages, loaded.detail);
    return false;
}

std::vector<std::string> SaveOrExplain(Session& session, const std::string& path) {
    SessionOutcome saved = session.Save(path);
    // An empty written list is the only sign of failure here. Unlike PrintLoadFailure, the detail
    // line is printed even when the detail is empty.
    if (saved.written.empty()) {
        PrintMessages(saved);
        std::cerr << "lumetra-cli: " << saved.detail << '\n';
    }
    return std::move(saved.written);
}

int SaveForCommand(Session& session, const std::string& path) {
    const std::vector<std::string> written = SaveOrExplain(session, path);
    for (const std::string& file : written) std::cout << file << '\n';
    return written.empty() ? kExitFileError : kExitOk;
}

void PrintLoadFailure(const std::vector<std::string>& messages, const std::string& detail) {
    for (const std::string& message : messages) std::cerr << message << '\n';
    if (!detail.empty()) std::cerr << "lumetra-cli: " << detail << '\n';
}

void PrintMessages(const SessionOutcome& outcome) {
    for (const std::string& message : outcome.messages) std::cerr << message << '\n';
}

}  // namespace lumetra::cli
