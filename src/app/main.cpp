// lumetra: the desktop program.
#include "app/lumetra.h"

int main(int argc, char** argv) {
    lumetra::CLumetraApp app(argc, argv);
    return app.Run();
}
