// Loading and saving the files a command names through the command's session, as the open and save
// commands do, with the messages on stderr.
#pragma once

#include <string>
#include <vector>

#include "session/session.h"

namespace lumetra::cli {

// True when the session loaded the file; otherwise prints the messages of the language and the
// facts of the failure to stderr.
bool LoadForCommand(Session& session, const std::string& path);

// Saves the session's set as the save command does: the files written, or none after printing the
// messages and the facts of the failure to stderr.
std::vector<std::string> SaveOrExplain(Session& session, const std::string& path);
// SaveOrExplain, then the files written on stdout; returns the exit code.
int SaveForCommand(Session& session, const std::string& path);

// Prints the messages of a failed load and its facts to stderr.
void PrintLoadFailure(const std::vector<std::string>& messages, const std::string& detail);

// Prints a verb's messages to stderr, one a line.
void PrintMessages(const SessionOutcome& outcome);

}  // namespace lumetra::cli
