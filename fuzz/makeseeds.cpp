// lumetra-fuzz-seeds DIR: writes the built seeds of the fuzz targets into DIR: legacy containers
// (one trace, four traces with full event tables, extreme header values), SR-4731 issue 1 files
// (minimal, with events, with unknown blocks, several groups and scales) and issue 2 files.
#include <iostream>
#include <string>

#include "sorfixture.h"

namespace {

using namespace lumetra::test;

void Write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFile(folder + "/" + name, bytes);
}

// Three legacy containers: one minimal, one fully populated, one with header values at the limits
// of their fields.
void WriteLegacySeeds(const std::string& folder) {
    LegacyFixture one;
    one.traceCount = 1;
    one.slotsWritten = 1;
    // Only the first slot carries events.
    one.hasEvents = {1, 0, 0, 0};
    Write(folder, "legacy-1-trace.sor", one.Build());

    LegacyFixture four;
    four.traceCount = 4;
    four.slotsWritten = 4;
    four.wavelength = {0, 1, 5, 11};
    // Each of the four slots gets its own wavelength and group index, and all four carry 200
    // events.
    four.groupIndex = {146500, 146800, 147000, 150000};
    four.hasEvents = {1, 1, 1, 1};
    four.eventCount = 200;
    four.pulseInNs = 1;
    four.pulse = 1000;
    Write(folder, "legacy-4-traces.sor", four.Build());

    // The 16-bit fields are set to 0xFFFF, the wavelengths to 32767 and -32768, and the group
    // indices span 0 to 0xFFFFFFFF; traceCount is 3 while the arrays still hold four entries.
    LegacyFixture extreme;
    extreme.stamp = 201999;
    extreme.testMode = 0xFFFF;
    extreme.traceCount = 3;
    extreme.slotsWritten = 3;
    extreme.wavelength = {32767, -32768, 12, -1};
    extreme.rangeIndex = 0xFFFF;
    extreme.averageTestTime = 0xFFFF;
    extreme.autoTestTime = 0;
    extreme.groupIndex = {0, 0xFFFFFFFF, 100000, 200000};
    // The second slot's flag is 2 rather than 0 or 1.
    extreme.hasEvents = {1, 2, 1, 1};
    extreme.eventCount = 0xFFFF;
    extreme.markerA = 0xFFFF;
    extreme.markerB = 0xFFFF;
    extreme.pulse = 0xFFFF;
    extreme.sampleBase = 0xFFFF;
    Write(folder, "legacy-extreme.sor", extreme.Build());
}

void WriteSorSeeds(const std::string& folder) {
    // Four events shared by the issue 1 and issue 2 seeds; the second also gets the comment
    // "splice".
    std::vector<FixtureEvent> events = {MakeEvent(0, 0, 300, -45000, "1F9999"), MakeEvent(48967, 330, 100, 0),
                                        MakeEvent(97934, 330, -50, 0, "0F9999"),
                                        MakeEvent(146901, 330, 0, -14000, "1E9999")};
    events[1].comment = "splice";
    // Two entries in each per-pulse list, so the fixed parameters describe two pulse widths.
    FxdFields twoPulses;
    twoPulses.pulseWidths = {10, 1000};
    twoPulses.dataSpacing = {50000, 400000};
    twoPulses.pointsPerPulse = {5000, 20000};
    // Two data groups at different scales, 5,000 points at 1000 and 20,000 at 1470, wrapped by
    // Unnamed for the issue 1 layout.
    const lumetra::test::Bytes groups =
        Unnamed(DataPtsBlock({{RampPoints(5000, 7), 1000}, {RampPoints(20000, 3), 1470}}));

    // Only the FxdParams block with default fields and a 100-point DataPts block, built with the
    // final argument false.
    Write(folder, "issue1-minimal.sor",
          Issue1File({{"FxdParams", Issue1FxdParamsBlock({})}, {"DataPts", Unnamed(DataPtsBlock({{RampPoints(100)}}))}},
                     false));
    Write(folder, "issue1-events.sor", TypicalIssue1File(RampPoints(16384, 3), events));
    // Puts the HPEvent and Threshold blocks, with their raw payloads, among the usual ones,
    // HPEvent first.
    Write(folder, "issue1-unknown-blocks.sor",
          Issue1File({{"HPEvent", Bytes().Raw("vendor")},
                      {"GenParams", Issue1GenParamsBlock(1550)},
                      {"SupParams", Unnamed(SupParamsBlock("Acme"))},
                      {"FxdParams", Issue1FxdParamsBlock(twoPulses)},
                      {"KeyEvents", Issue1KeyEventsBlock(events)},
                      {"Threshold", Bytes().U16(200).U16(40000)},
                      {"DataPts", groups}}));
    Write(folder, "issue2-typical.sor", TypicalSorFile(RampPoints(32000, 2), events));
    // Supplier "QUARLO", the same name files_bench sets for the full own-brand layout, together
    // with the own proprietary block, the two groups and a closing Cksum block.
    Write(folder, "issue2-own-groups.sor",
          SorFile({{"GenParams", GenParamsBlock(1310)},
                   {"SupParams", SupParamsBlock("QUARLO")},
                   {"FxdParams", FxdParamsBlock(twoPulses)},
                   {"KeyEvents", KeyEventsBlock(events)},
                   {"DataPts", DataPtsBlock({{RampPoints(5000, 7), 1000}, {RampPoints(20000, 3), 1470}})},
                   {"SpclProprietary", OwnProprietaryBlock(0, 300, 9000, 4321)},
                   {"Cksum", CksumBlock()}}));
}

}  // namespace

int main(int argc, char** argv) {
    // Takes exactly one argument, the output folder; any other count prints the usage line and
    // exits with 2.
    if (argc != 2) {
        std::cerr << "usage: lumetra-fuzz-seeds DIR\n";
        return 2;
    }
    WriteLegacySeeds(argv[1]);
    WriteSorSeeds(argv[1]);
    return 0;
}
