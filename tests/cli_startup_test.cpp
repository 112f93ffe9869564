// lumetra-cli starts without Qt: it links only the C and C++ run-time libraries, and hands the
// commands that draw to lumetra-cli-draw, which it finds beside itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli_run.h"

namespace lumetra {
namespace {

namespace fs = std::filesystem;

// The file names of the shared libraries ldd lists for program.
std::vector<std::string> SharedLibrariesOf(const std::string& program) {
    const std::string command = "ldd '" + program + "'";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> libraries;
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe.get())) {
        const std::string text(line);
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        const std::string path = text.substr(start, text.find_first_of(" \t\n", start) - start);
        libraries.push_back(fs::path(path).filename().string());
    }
    return libraries;
}

TEST(CliStartup, LumetraCliLinksOnlyTheRunTimeLibraries) {
    const std::vector<std::string> libraries = SharedLibrariesOf(LUMETRA_CLI);
    ASSERT_FALSE(libraries.empty()) << "ldd listed nothing";
    // The C and C++ run time, and the sanitizers' in a sanitizer build.
    const std::vector<std::string> runTime{"linux-vdso",   "ld-linux",    "libc.so",    "libm.so",
                                           "libstdc++.so", "libgcc_s.so", "libasan.so", "libubsan.so"};
    for (const std::string& library : libraries) {
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
        bool known = false;
        for (const std::string& prefix : runTime) known = known || library.starts_with(prefix);
        EXPECT_TRUE(known) << "lumetra-cli loads " << library;
    }
}

#ifdef LUMETRA_CLI_DRAW
TEST(CliStartup, TheDrawingProgramIsBesideLumetraCliAndLinksQtGui) {
    EXPECT_EQ(fs::path(LUMETRA_CLI_DRAW).parent_path(), fs::path(LUMETRA_CLI).parent_path());
    bool gui = false;
    for (const std::string& library : SharedLibrariesOf(LUMETRA_CLI_DRAW))
        gui = gui || library.starts_with("libQt6Gui");
    EXPECT_TRUE(gui);
}
#endif

// A lumetra-cli without its drawing program still answers help for the commands that draw, and
// says why it cannot run them.
TEST(CliStartup, WithoutTheDrawingProgramHelpStillWorksAndRenderFails) {
    test::TempFolder folder;
    const std::string alone = folder.Path("lumetra-cli");
    fs::copy_file(LUMETRA_CLI, alone);
    const auto run = [&](const std::string& args) {
        return std::system(
            ("'" + alone + "' " + args + " >'" + folder.Path("out") + "' 2>'" + folder.Path("err") + "'").c_str());
    };
    EXPECT_EQ(WEXITSTATUS(run("render --help")), 0);
    EXPECT_EQ(WEXITSTATUS(run("report x.sor -o x.pdf")), 1);
    std::ifstream err(folder.Path("err"));
    std::string message;
    std::getline(err, message);
    EXPECT_TRUE(message.starts_with("lumetra-cli: cannot run ")) << message;
    EXPECT_NE(message.find("lumetra-cli-draw"), std::string::npos) << message;
}

}  // namespace
}  // namespace lumetra
