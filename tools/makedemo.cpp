// lumetra-make-demo [OUT.sor]: writes the demo measurement with the program's own writer, one file
// per wavelength (OUT less ".sor" followed by "-1310.sor" and "-1550.sor"; default demo/demo.sor).
#include <iostream>

#include "demotrace.h"
#include "files/fileflow.h"

int main(int argc, char** argv) {
    using namespace lumetra;
    const std::string path = argc > 1 ? argv[1] : "demo/demo.sor";
    FileWorkspace work{TextSettings{}};
    std::unique_ptr<TraceSet> set = demo::MakeDemoSet();
    SaveResult result = SaveTraceSet(*set, path, work.image);
    // The files store the sample spacing in 100 ps units; writing once more what was read makes
    // them a fixed point, so that opening and saving them changes no byte.
    if (result.Saved()) {
        const LoadResult loaded = LoadTraceFile(*set, result.paths[0], work);
        if (!loaded.Replaced()) {
            std::cerr << "lumetra-make-demo: " << loaded.detail << '\n';
            return 1;
        }
        result = SaveTraceSet(*set, path, work.image);
    }
    if (!result.Saved()) {
        std::cerr << "lumetra-make-demo: " << result.detail << '\n';
        return 1;
    }
    for (const std::string& written : result.paths) std::cout << written << '\n';
    return 0;
}
