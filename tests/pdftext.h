// The text of a PDF file for tests that read what a report printed.
#pragma once

#include <cstdio>
#include <string>

namespace lumetra::test {

// The text of a PDF by pdftotext -layout, pages separated by form feeds; empty when pdftotext is missing.
inline std::string PdfText(const std::string& pdf) {
    std::string text;
    if (FILE* pipe = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

}  // namespace lumetra::test
