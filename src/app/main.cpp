// lumetra: the desktop program.
#include "app/lumetra.h"
#include "files/temporaryfiles.h"

int main(int argc, char** argv) {
    lumetra::RemoveTemporaryFilesOnSignals();
    // A request that needs no window ends the program here with its exit code, before the
    // application is built.
    if (const std::optional<int> exitCode = lumetra::AnswerInformationRequest(argc, argv)) return *exitCode;
    lumetra::CLumetraApp app(argc, argv);
    return app.Run();
}
