// lumetra-accuracy: both analysis engines side by side, (a) on the simulator's bundled scenarios at
// the own-brand level scale and at another supplier's (levels raised by 17 dB), against the ground
// truth, and (b) on real instrument files against the event table the instrument stored.
//
//   lumetra-accuracy [--seeds N] [--corpus DIR] [--verbose] [SCENARIO...]
#include "tools/accuracy.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumetra::accuracy {

void SimulatedTally::Add(const SimulatedTally& o) {
    traces += o.traces;
    mustSee += o.mustSee;
    mustSeeFound += o.mustSeeFound;
    reported += o.reported;
    reportedTrue += o.reportedTrue;
    lossError += o.lossError;
    lossCount += o.lossCount;
    ends += o.ends;
    endsWithinPulse += o.endsWithinPulse;
}

void RealTally::Add(const RealTally& o) {
    files += o.files;
    instrumentEvents += o.instrumentEvents;
    instrumentFound += o.instrumentFound;
    handPlaced += o.handPlaced;
    underThresholds += o.underThresholds;
    reported += o.reported;
    reportedListed += o.reportedListed;
    endsWithin += o.endsWithin;
    lossDifference += o.lossDifference;
    lossCount += o.lossCount;
}

std::string Percent(int part, int whole) {
    if (whole == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * part / whole);
    return text;
}

}  // namespace lumetra::accuracy

namespace {

using namespace lumetra::accuracy;

std::string Mean(double sum, int count) {
    if (count == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f dB", sum / count);
    return text;
}

void PrintSummary(const std::array<SimulatedTally, 2>& sim, const std::array<RealTally, 2>& real) {
    std::printf("\n%-44s %14s %14s %10s\n", "", "standard", "enhanced", "goal");
    const auto row = [](const char* name, const std::string& a, const std::string& b, const char* goal) {
        std::printf("%-44s %14s %14s %10s\n", name, a.c_str(), b.c_str(), goal);
    };
    std::printf("simulated traces: %d per engine\n", sim[0].traces);
    row("  recall (reflective, ends, losses >= 0.3 dB)", Percent(sim[0].mustSeeFound, sim[0].mustSee),
        Percent(sim[1].mustSeeFound, sim[1].mustSee), ">= 98%");
    row("  precision", Percent(sim[0].reportedTrue, sim[0].reported), Percent(sim[1].reportedTrue, sim[1].reported),
        ">= 98%");
    row("  fiber end within one pulse", Percent(sim[0].endsWithinPulse, sim[0].ends),
        Percent(sim[1].endsWithinPulse, sim[1].ends), ">= 99%");
    row("  loss error (mean abs., >= 0.1 dB)", Mean(sim[0].lossError, sim[0].lossCount),
        Mean(sim[1].lossError, sim[1].lossCount), "<= 0.03 dB");
    if (real[0].files == 0) return;
    std::printf(
        "real files with a stored table: %d (left out of the instrument's events: %d rows placed by hand, "
        "%d under the file's thresholds)\n",
        real[0].files, real[0].handPlaced, real[0].underThresholds);
    row("  instrument's events found", Percent(real[0].instrumentFound, real[0].instrumentEvents),
        Percent(real[1].instrumentFound, real[1].instrumentEvents), ">= 90%");
    row("  our events in the instrument's table", Percent(real[0].reportedListed, real[0].reported),
        Percent(real[1].reportedListed, real[1].reported), ">= 90%");
    row("  end within max(50 m, one pulse)", Percent(real[0].endsWithin, real[0].files),
        Percent(real[1].endsWithin, real[1].files), ">= 95%");
    row("  loss difference of matched events", Mean(real[0].lossDifference, real[0].lossCount),
        Mean(real[1].lossDifference, real[1].lossCount), "");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seeds" && i + 1 < argc) {
            options.seeds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--corpus" && i + 1 < argc) {
            options.corpus = argv[++i];
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: lumetra-accuracy [--seeds N] [--corpus DIR] [--verbose] [SCENARIO...]\n");
            return 2;
        } else {
            options.scenarios.push_back(arg);
        }
    }
    std::array<SimulatedTally, 2> sim{};
    std::array<RealTally, 2> real{};
    CompareSimulated(options, sim);
    if (!options.corpus.empty()) CompareReal(options, real);
    PrintSummary(sim, real);
    return 0;
}
