// lumetra: the desktop program.
#include "app/lumetra.h"

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = lumetra::AnswerInformationRequest(argc, argv)) return *exitCode;
    lumetra::CLumetraApp app(argc, argv);
    return app.Run();
}
