// The application: reads the command line, prepares fonts and tooltips, and runs the main window
// until it is closed (or, with --screenshot, writes a picture of it and ends).
#pragma once

#include <QApplication>
#include <optional>
#include <string>
#include <vector>

namespace lumetra {

// --help, --version and --man: prints the text and returns the exit code, without a display.
// Anything else (including a usage error) is left to CLumetraApp: nullopt.
std::optional<int> AnswerInformationRequest(int argc, char** argv);

class CLumetraApp {
public:
    CLumetraApp(int& argc, char** argv);
    int Run();

private:
    QApplication application_;
    std::vector<std::string> arguments_;
};

}  // namespace lumetra
