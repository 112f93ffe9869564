// lumetra-cli info FILE [--json] [--samples OUT.csv]: loads a trace file as the open command does
// and prints the trace set.
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/loadfile.h"
#include "cli/options.h"
#include "files/filewriter.h"
#include "model/conversions.h"
#include "model/tables.h"
#include "model/tracesetjson.h"
#include "text/escape.h"

namespace lumetra::cli {

namespace {

// Only modes 0 and 1 have their own names. Every other value, not just 2, prints as Average-Test.
const char* TestModeName(uint16_t mode) {
    switch (mode) {
    case 0:
        return "Auto-Test";
    case 1:
        return "Real-Time Test";
    default:
        return "Average-Test";
    }
}

// Each numeric line is formatted into the 256-byte buffer by snprintf, so an overlong line is cut
// short. Texts taken from the file go through EscapeControlBytes before they are printed.
void PrintSummary(const TraceSet& set, std::ostream& out) {
    const TestCondition& c = set.condition;
    const char* unit = UnitName(c.lengthUnit).data();
    char line[256];
    out << "Traces: " << set.traceCount << (set.sorLoaded ? " (SR-4731)" : " (legacy container)") << '\n';
    out << "Supplier: " << EscapeControlBytes(set.supplier.supplierName) << (set.ownSupplier ? " (own brand)" : "")
        << '\n';
    std::snprintf(line, sizeof line, "Test condition: range %.6g %s, pulse %u ns, %s, averaging %u, helix %.4g\n",
                  RangeInUnit(c.rangeIndex, c.lengthUnit), unit, c.pulseWidthNs, TestModeName(c.testMode),
                  AveragingTimeOf(c), c.helixFactor);
    out << line;
    std::snprintf(line, sizeof line, "Thresholds: loss %.3f dB, return loss %.3f dB, end %.3f dB\n",
                  set.thresholds.lossDb, set.thresholds.returnLossDb, set.thresholds.endLossDb);
    out << line;
    std::snprintf(line, sizeof line, "Markers: A %u, B %u; launch fiber %.4f km, receive fiber %.4f km\n", set.markerA,
                  set.markerB, set.launchFiberKm, set.receiveFiberKm);
    out << line;
    // Only the first traceCount slots are printed.
    for (int k = 0; k < set.traceCount; ++k) {
        const TraceRecord& slot = set.slots[k];
        // A wavelength index outside kWavelengthCount prints as 0 nm rather than being used to
        // index kWavelengthNm.
        const int nm = slot.wavelengthIndex >= 0 && slot.wavelengthIndex < kWavelengthCount
                           ? kWavelengthNm[slot.wavelengthIndex]
                           : 0;
        // groupIndex is stored scaled by 100000, so a stored 146800 prints as 1.46800. The line
        // starts with a comma because the slot number and file name are written ahead of it.
        std::snprintf(line, sizeof line, ", %d nm, group index %.5f, spacing %.6f m, %u events\n", nm,
                      slot.groupIndex * 0.00001, slot.sampleSpacing, slot.eventCount);
        out << "\nSlot " << k << ": " << EscapeControlBytes(slot.fileName) << line;
        out << "  Cable " << EscapeControlBytes(slot.fiber.cableId) << ", fiber "
            << EscapeControlBytes(slot.fiber.fiberId) << ", operator " << EscapeControlBytes(slot.fiber.operatorName)
            << ", file time " << slot.fileTimeText << '\n';
        // The table heading is printed only for slots that have events.
        if (slot.eventCount > 0) out << "    No  Type  Distance(km)  Atten(dB/km)  Loss(dB)  Refl(dB)  Cumul(dB)\n";
        for (int i = 0; i < slot.eventCount; ++i) {
            const EventRecord& e = slot.events[i];
            // Event numbers start at 1 (i + 1).
            std::snprintf(line, sizeof line, "  %4d  %4u  %12.4f  %12.3f  %8.3f  %8.3f  %9.3f\n", i + 1, e.type,
                          e.position, e.attenuation, e.loss, e.reflectance, e.cumulativeLoss);
            out << line;
        }
    }
}

// Slot 0's samples as CSV: index, distance in km, level in dB.
std::string SamplesCsv(const TraceSet& set) {
    // Only slot 0 is written. The spacing comes from the condition, which RunInfo sets through
    // StoreCurrentSpacing before it calls this.
    const TraceRecord& slot = set.slots[0];
    const double spacing = set.condition.sampleSpacing;
    std::string csv = "index,distance_km,level_db\n";
    char line[96];
    // Every one of the kSamplesPerTrace samples is written. Distance is the index times the
    // spacing in metres, divided by 1000, and the level is the stored value in thousandths of a
    // dB. For example, sample 10 at a spacing of 2.5 m with a stored -3250 gives
    // 10,0.025000,-3.250.
    for (int i = 0; i < kSamplesPerTrace; ++i) {
        const int length =
            std::snprintf(line, sizeof line, "%d,%.6f,%.3f\n", i, i * spacing / 1000, slot.samples[i] * 0.001);
        // snprintf returns the number of characters it wrote, and exactly that many are appended.
        csv.append(line, static_cast<size_t>(length));
    }
    return csv;
}

}  // namespace

// The options and the --samples path are checked before anything is loaded, so usage errors return
// 2 without reading the trace file.
int RunInfo(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options = ParseOptions(args, {"--json"}, {"--samples"});
    if (!options.ok) return UsageError("info", options.error);
    if (options.positional.size() != 1) return UsageError("info", "expects one trace file");
    const auto samplesPath = options.Value("--samples");
    if (samplesPath) {
        // A non-empty text from OutputNamesAnInput means the --samples path clashes with an input,
        // and it is reported as a usage error.
        if (const std::string error = OutputNamesAnInput(*samplesPath, options.positional); !error.empty())
            return UsageError("info", error);
    }
    Session session(text, SessionKind::kFiles);
    if (!LoadForCommand(session, options.positional[0])) return kExitFileError;
    // The set as loaded, with the condition's spacing of its current trace.
    auto set = std::make_unique<TraceSet>(session.Traces());
    StoreCurrentSpacing(*set);
    if (options.Has("--json")) {
        // The dump uses an indent of 1 and nlohmann's replace error handler, so invalid UTF-8 in
        // file texts is substituted instead of throwing.
        std::cout << TraceSetToJson(*set).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else {
        PrintSummary(*set, std::cout);
    }
    if (samplesPath) {
        // The CSV is written after the summary or JSON is printed. A write failure therefore still
        // leaves that output on stdout, but the run ends with exit code 1.
        if (const FileWriteResult written = WriteFileReplacing(*samplesPath, SamplesCsv(*set)); !written) {
            std::cerr << "lumetra-cli info: " << CannotWriteMessage(*samplesPath, written) << '\n';
            return kExitFileError;
        }
    }
    return kExitOk;
}

}  // namespace lumetra::cli
