// Manual pages in the man(7) roff format, assembled from the texts --help prints.
#pragma once

#include <string>
#include <vector>

#include "manual/helptext.h"

namespace lumetra::manual {

struct ManSection {
    std::string title;                    // "OPTIONS"
    std::vector<std::string> paragraphs;  // plain text, before the items
    std::vector<HelpItem> items;          // tagged paragraphs; the first word of a term is set in bold
};

struct ManPage {
    std::string name;                   // "lumetra-cli"
    std::string summary;                // the NAME line after the dash
    std::string source;                 // centre footer: "Lumetra 0.1.0"
    std::vector<std::string> synopsis;  // one invocation per line; the program name is set in bold
    std::vector<ManSection> sections;   // after NAME and SYNOPSIS
};

// The page as section-1 roff. Text is escaped (backslashes, leading dots and quotes, hyphens as
// minus signs, non-ASCII characters as \[uXXXX]), so any help text can go in.
std::string RenderManPage(const ManPage& page);

// The environment variables both programs read.
std::vector<HelpItem> RunSettingsEnvironment();

}  // namespace lumetra::manual
