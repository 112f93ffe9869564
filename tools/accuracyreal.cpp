// The real-file half of lumetra-accuracy: each file of the folder that stores an event table is
// analysed by both engines with its own thresholds; events match within max(50 m, one pulse length
// in fiber). An instrument counts its distances from the front panel, or from the end of the launch
// fiber when one is set (the file's front panel and user offsets), while the trace and our rows
// start at the first data point: the instrument's rows are moved by those offsets before they are
// compared, and the rows at either zero are left out of both tables, all but the fiber end.
//
// Each stored event's code says who placed it: rows a technician added or moved by hand are not
// counted among the instrument's events (ours may still match them), nor are rows that the
// instrument's own figures put under both of the file's thresholds (a loss below the loss
// threshold, and no reflection or a return loss above its threshold): an analysis bound by those
// thresholds must leave them out. The instrument's fiber end
// is the row it marks as the end of fiber, or its last row: some tables go on past the marked end
// with the ghosts in the noise, others mark the end at a splitter the fiber runs on after.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "files/sorfilerw.h"
#include "model/conversions.h"
#include "session/session.h"
#include "tools/accuracy.h"

namespace lumetra::accuracy {
namespace {

struct Row {
    double positionKm = 0;
    double lossDb = 0;
    bool byHand = false;           // added or moved by a technician
    bool markedEnd = false;        // the instrument's end of fiber
    bool underThresholds = false;  // under both of the file's thresholds by the instrument's own figures
    bool Expected() const { return !byHand && !underThresholds; }
};

// A stored reflectance of 0, or positive (some files store a huge negative or positive number for
// none), is no reflection.
bool UnderThresholds(const EventRecord& row, const AnalysisThresholds& thresholds) {
    const bool reflection = row.reflectance < 0 && row.reflectance > -1000;
    return std::fabs(row.loss) < thresholds.lossDb && (!reflection || -row.reflectance > thresholds.returnLossDb);
}

// The instrument's rows, and where its zero lies: at the front panel's offset from the first data
// point (or, without one, a negative acquisition offset: points taken before the front panel) plus
// the user's offset.
struct InstrumentTable {
    std::vector<Row> rows;
    double originKm = 0;
};

// Rows at the instrument's zero (its front panel, or the end of the launch fiber) are left out, all
// but a marked end, with who placed each.
InstrumentTable InstrumentRows(const std::filesystem::path& file, const TraceRecord& slot,
                               const AnalysisThresholds& thresholds, double toleranceKm) {
    InstrumentTable table;
    CSorFileRW image(TextSettings{});
    if (image.Read(file.string()) != SorStatus::kOk) return table;
    const SorFxdParams& fxd = image.fxdParams;
    const int32_t frontPanel = fxd.frontPanelOffset != 0 ? fxd.frontPanelOffset : std::max(0, -fxd.acquisitionOffset);
    const int32_t user = image.genParams.present ? image.genParams.userOffset : 0;
    table.originKm = TravelTimeScale(fxd.groupIndex).Km(frontPanel + user);
    const std::vector<SorEvent>& stored = image.keyEvents.events;
    for (int k = 0; k < slot.eventCount; ++k) {
        const char placed =
            static_cast<size_t>(k) < stored.size() && stored[k].code.size() > 1 ? stored[k].code[1] : 'F';
        if (slot.events[k].position < toleranceKm && (k == 0 || placed != 'E')) continue;
        table.rows.push_back({slot.events[k].position + table.originKm, slot.events[k].loss,
                              placed == 'A' || placed == 'M', placed == 'E',
                              placed != 'E' && UnderThresholds(slot.events[k], thresholds)});
    }
    if (!table.rows.empty()) table.rows.back().underThresholds = false;  // the end, marked or last
    return table;
}

// Our rows but those at the first data point or at the instrument's zero; the last row (the end)
// wherever it lies.
std::vector<Row> OurRows(const TraceRecord& slot, double originKm, double toleranceKm) {
    std::vector<Row> rows;
    for (int k = 1; k < slot.eventCount; ++k) {
        const double km = slot.events[k].position;
        const bool atZero = km < toleranceKm || std::fabs(km - originKm) < toleranceKm;
        if (!atZero || k + 1 == slot.eventCount) rows.push_back({km, slot.events[k].loss});
    }
    return rows;
}

bool EndMatches(const std::vector<Row>& instrument, const Row& ourEnd, double toleranceKm) {
    const auto within = [&](const Row& r) { return std::fabs(r.positionKm - ourEnd.positionKm) <= toleranceKm; };
    return within(instrument.back()) ||
           std::any_of(instrument.begin(), instrument.end(), [&](const Row& r) { return r.markedEnd && within(r); });
}

RealTally Compare(const std::vector<Row>& instrument, const std::vector<Row>& ours, double toleranceKm, bool verbose) {
    RealTally t;
    t.files = 1;
    t.instrumentEvents = static_cast<int>(
        std::count_if(instrument.begin(), instrument.end(), [](const Row& r) { return r.Expected(); }));
    t.handPlaced =
        static_cast<int>(std::count_if(instrument.begin(), instrument.end(), [](const Row& r) { return r.byHand; }));
    t.underThresholds = static_cast<int>(instrument.size()) - t.instrumentEvents - t.handPlaced;
    t.reported = static_cast<int>(ours.size());
    std::vector<bool> used(ours.size(), false);
    for (size_t i = 0; i < instrument.size(); ++i) {
        int best = -1;
        for (size_t k = 0; k < ours.size(); ++k) {
            const double distance = std::fabs(ours[k].positionKm - instrument[i].positionKm);
            if (!used[k] && distance <= toleranceKm &&
                (best < 0 ||
                 distance < std::fabs(ours[static_cast<size_t>(best)].positionKm - instrument[i].positionKm)))
                best = static_cast<int>(k);
        }
        if (best < 0) {
            if (verbose)
                std::printf("    instrument's %.4f km (%.3f dB)%s not found\n", instrument[i].positionKm,
                            instrument[i].lossDb,
                            instrument[i].byHand            ? ", placed by hand,"
                            : instrument[i].underThresholds ? ", under the thresholds,"
                                                            : "");
            continue;
        }
        used[static_cast<size_t>(best)] = true;
        t.instrumentFound += instrument[i].Expected() ? 1 : 0;
        const bool ends = i + 1 == instrument.size() || static_cast<size_t>(best) + 1 == ours.size();
        if (!ends) {
            t.lossDifference += std::fabs(ours[static_cast<size_t>(best)].lossDb - instrument[i].lossDb);
            ++t.lossCount;
        }
    }
    for (size_t k = 0; k < ours.size(); ++k) {
        t.reportedListed += used[k] ? 1 : 0;
        if (verbose && !used[k])
            std::printf("    ours %.4f km (%.3f dB) not listed\n", ours[k].positionKm, ours[k].lossDb);
    }
    if (!instrument.empty() && !ours.empty()) t.endsWithin = EndMatches(instrument, ours.back(), toleranceKm) ? 1 : 0;
    return t;
}

}  // namespace

void CompareReal(const Options& options, std::array<RealTally, 2>& totals) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(options.corpus, error)) {
        if (entry.path().extension() == ".sor") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::printf("\n%-52s | %-22s | %-22s\n", "real file", "standard: found listed end", "enhanced: found listed end");
    for (const auto& file : files) {
        Session stored(TextSettings{}, SessionKind::kFiles);
        if (!stored.Load(file.string()).tracesReplaced || stored.Traces().Current().eventCount == 0) continue;
        const double pulseKm = stored.Traces().condition.pulseWidthNs * 0.1 / 1000;
        const double toleranceKm = std::max(0.05, pulseKm);
        const InstrumentTable instrument =
            InstrumentRows(file, stored.Traces().Current(), stored.Traces().thresholds, toleranceKm);
        std::array<RealTally, 2> tallies{};
        for (size_t e = 0; e < kEngines.size(); ++e) {
            Session session(TextSettings{}, SessionKind::kFiles);
            session.Load(file.string());
            session.SetAnalysisEngine(kEngines[e]);
            session.Analyse();
            if (options.verbose)
                std::printf("  %s %s\n", file.filename().c_str(), std::string(EngineName(kEngines[e])).c_str());
            tallies[e] = Compare(instrument.rows, OurRows(session.Traces().Current(), instrument.originKm, toleranceKm),
                                 toleranceKm, options.verbose);
            totals[e].Add(tallies[e]);
        }
        std::printf("%-52s", file.filename().string().c_str());
        for (const RealTally& t : tallies) {
            std::printf(" | %3d/%-3d %3d/%-3d %5s", t.instrumentFound, t.instrumentEvents, t.reportedListed, t.reported,
                        t.endsWithin ? "yes" : "no");
        }
        std::printf("\n");
    }
}

}  // namespace lumetra::accuracy
