// The application: reads the command line, prepares fonts and tooltips, and runs the main window
// until it is closed (or, with --screenshot, writes a picture of it and ends).
#pragma once

#include <QApplication>
#include <string>
#include <vector>

namespace lumetra {

class CLumetraApp {
public:
    CLumetraApp(int& argc, char** argv);
    int Run();

private:
    QApplication application_;
    std::vector<std::string> arguments_;
};

}  // namespace lumetra
