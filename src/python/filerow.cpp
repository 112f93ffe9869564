#include "python/filerow.h"

#include <cmath>

#include "files/conformance.h"
#include "files/conformancejson.h"
#include "model/conversions.h"
#include "model/tables.h"
#include "model/tracesetjson.h"
#include "python/jsonobject.h"
#include "python/pytraceset.h"
#include "session/session.h"

namespace lumetra::python {

namespace py = pybind11;

namespace {

// What one thread reuses between files, with the settings lumetra.read and lumetra.check use.
struct RowWorkspace {
    Session session{TextSettings{}, SessionKind::kFiles};
    ConformanceWorkspace conformance{TextSettings{}};
};

struct Facts {
    ConformanceReport report;
    bool loaded = false;
    std::string error;
    std::string supplier;
    int wavelengthNm = 0;
    int pulseNs = 0;
    double range = 0;
    std::string_view rangeUnit;
    const char* checksum = "";
    int eventCount = 0;
    double lastPositionKm = 0;
    double lastCumulativeLossDb = 0;
};

Facts Gather(const std::string& path, std::optional<AnalysisEngine> engine) {
    thread_local RowWorkspace work;
    Facts facts;
    facts.report = CheckTraceFile(path, work.conformance);
    Session& session = work.session;
    session.Close();
    const SessionOutcome loaded = session.Load(path, GroupScope::kFileAlone);
    if (!loaded.tracesReplaced) {
        facts.error = FileErrorText(loaded);
        return facts;
    }
    facts.loaded = true;
    const TraceSet& set = session.Traces();
    facts.supplier = set.supplier.supplierName;
    facts.wavelengthNm = WavelengthNmOf(set.slots[0].wavelengthIndex);
    facts.pulseNs = set.condition.pulseWidthNs;
    facts.range = RangeInUnit(set.condition.rangeIndex, set.condition.lengthUnit);
    facts.rangeUnit = UnitName(set.condition.lengthUnit);
    facts.checksum = ChecksumStateName(set.slots[0].checksum);
    if (engine) {
        // As lumetra.analyse runs it on slot 0.
        session.SetAnalysisEngine(*engine);
        session.SelectSlot(0);
        session.Analyse();
    }
    const TraceRecord& slot = session.Traces().slots[0];
    facts.eventCount = std::min<int>(slot.eventCount, kEventsPerTrace);
    if (facts.eventCount > 0) {
        facts.lastPositionKm = slot.events[facts.eventCount - 1].position;
        facts.lastCumulativeLossDb = slot.events[facts.eventCount - 1].cumulativeLoss;
    }
    return facts;
}

// A number as the facts' JSON gives it to Python: not-a-number and the infinities as None.
py::object Number(double value) {
    return std::isfinite(value) ? py::object(py::float_(value)) : py::object(py::none());
}

}  // namespace

py::dict FileRow(const std::string& path, bool check, std::optional<AnalysisEngine> engine) {
    Facts facts;
    {
        py::gil_scoped_release unlocked;
        facts = Gather(path, engine);
    }
    py::dict row;
    row["edition"] = EditionName(facts.report.kind);
    row["checksum"] = ChecksumStateName(facts.report.checksum);
    if (check) {
        row["verdict"] = VerdictName(facts.report);
        row["findings"] = facts.report.findings.size();
    }
    if (!facts.loaded) {
        row["error"] = TextToPython(facts.error);
        return row;
    }
    row["supplier"] = TextToPython(facts.supplier);
    row["wavelength_nm"] = facts.wavelengthNm;
    row["pulse_ns"] = facts.pulseNs;
    row["range"] = facts.range;
    row["range_unit"] = std::string(facts.rangeUnit);
    row["checksum"] = facts.checksum;
    row["event_count"] = facts.eventCount;
    if (facts.eventCount > 0) {
        row["fiber_length_km"] = Number(facts.lastPositionKm);
        row["total_loss_db"] = Number(facts.lastCumulativeLossDb);
    }
    return row;
}

}  // namespace lumetra::python
