// lumetra._lumetra: the core's verbs for Python. Every call works on a session of its own, so calls
// from several threads run side by side; the GIL is released while files are read and analysed.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <charconv>
#include <optional>

#include "analysis/analysisengine.h"
#include "files/conformancejson.h"
#include "model/tracesetjson.h"
#include "python/filerow.h"
#include "python/jsonobject.h"
#include "python/pytraceset.h"
#include "text/codepage.h"
#include "version/version.h"

namespace lumetra::python {

namespace py = pybind11;

namespace {

// The analysis engines a caller may name; the first is the default.
constexpr AnalysisEngine kEngines[] = {AnalysisEngine::kStandard, AnalysisEngine::kEnhanced};

AnalysisEngine RequireEngine(const std::string& engine) {
    if (const std::optional<AnalysisEngine> named = EngineNamed(engine)) return *named;
    std::string known;
    for (const AnalysisEngine each : kEngines) known += (known.empty() ? "" : ", ") + std::string(EngineName(each));
    throw py::value_error("unknown engine \"" + engine + "\" (known: " + known + ")");
}

TextSettings TextSettingsOf(const std::optional<std::string>& codePage, const std::string& language) {
    const std::optional<UiLanguage> code = ParseLanguage(language);
    if (!code) throw py::value_error("unknown language \"" + language + "\" (use en, zh-CN, zh-TW or a number)");
    if (codePage && !IsKnownCodePage(*codePage)) throw py::value_error("unknown code page \"" + *codePage + "\"");
    return TextSettings(*code, codePage.value_or(""));
}

PyTraceSet Read(const std::string& path, const std::optional<std::string>& codePage, const std::string& language,
                bool group) {
    auto session = std::make_unique<Session>(TextSettingsOf(codePage, language), SessionKind::kFiles);
    SessionOutcome loaded;
    {
        py::gil_scoped_release unlocked;
        loaded = session->Load(path, group ? GroupScope::kWavelengthGroup : GroupScope::kFileAlone);
    }
    if (!loaded.tracesReplaced) RaiseFileError(loaded);
    return PyTraceSet(std::move(session));
}

PyTraceSet Convert(const std::string& path, const std::optional<std::string>& codePage, const std::string& language) {
    auto session = std::make_unique<Session>(TextSettingsOf(codePage, language), SessionKind::kFiles);
    SessionOutcome converted;
    {
        py::gil_scoped_release unlocked;
        converted = session->ConvertDeviceFile(path);
    }
    if (!converted.tracesReplaced) RaiseFileError(converted);
    return PyTraceSet(std::move(session));
}

std::string NumberField(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

void WarnOf(const SessionOutcome& outcome) {
    for (const std::string& message : outcome.messages) {
        if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 2) != 0) throw py::error_already_set();
    }
}

py::object Analyse(const PyTraceSet& traces, int slot, const std::string& engine, const py::object& thresholds) {
    const AnalysisEngine chosen = RequireEngine(engine);
    Session session(traces.SessionOf().Text(), std::make_unique<TraceSet>(traces.Set()), SessionKind::kFiles);
    session.SetAnalysisEngine(chosen);
    if (session.SelectSlot(slot).refused) {
        throw py::value_error("slot " + std::to_string(slot) + " holds no trace (the group has " +
                              std::to_string(traces.Set().traceCount) + ")");
    }
    if (!thresholds.is_none()) {
        const auto values = thresholds.cast<std::vector<double>>();
        if (values.size() != 3) throw py::value_error("thresholds wants (loss, return loss, end) in dB");
        const SessionOutcome stored =
            session.StoreThresholds({NumberField(values[0]), NumberField(values[1]), NumberField(values[2])});
        if (stored.refused) {
            throw py::value_error(stored.messages.empty() ? std::string("thresholds refused") : stored.messages[0]);
        }
    }
    SessionOutcome analysed;
    {
        py::gil_scoped_release unlocked;
        analysed = session.Analyse();
    }
    WarnOf(analysed);
    return JsonToPython(TraceSetToJson(session.Traces()));
}

py::object Check(const std::string& path) {
    ConformanceReport report;
    {
        py::gil_scoped_release unlocked;
        ConformanceWorkspace work{TextSettings{}};
        report = CheckTraceFile(path, work);
    }
    return JsonToPython(ConformanceReportToJson(report));
}

py::dict ArchiveRow(const std::string& path, bool check, const std::optional<std::string>& engine) {
    return FileRow(path, check, engine ? std::optional(RequireEngine(*engine)) : std::nullopt);
}

}  // namespace

}  // namespace lumetra::python

PYBIND11_MODULE(_lumetra, module) {
    namespace py = pybind11;
    using namespace lumetra::python;
    module.doc() = "The compiled core of the lumetra package (import lumetra instead).";
    module.attr("__version__") = lumetra::LumetraVersion();
    FileErrorType() = py::reinterpret_borrow<py::object>(
        PyErr_NewExceptionWithDoc("lumetra.FileError",
                                  "A trace or device file could not be read, converted or written. str() is the "
                                  "message the command line prints; .messages and .detail hold its parts.",
                                  PyExc_OSError, nullptr));
    module.attr("FileError") = FileErrorType();
    BindTraceSet(module);
    module.def("read", &Read, py::arg("path"), py::arg("codepage") = py::none(), py::arg("language") = "en",
               py::arg("group") = true);
    module.def("convert", &Convert, py::arg("device_path"), py::arg("codepage") = py::none(),
               py::arg("language") = "en");
    module.def("analyse", &Analyse, py::arg("traceset"), py::arg("slot") = 0, py::arg("engine") = "standard",
               py::arg("thresholds") = py::none());
    module.def("check", &Check, py::arg("path"));
    module.def("archive_row", &ArchiveRow, py::arg("path"), py::arg("check"), py::arg("engine"),
               "The facts of one file for a row of lumetra-archive (lumetra.archivetask), analysed by engine "
               "unless it is None.");
    py::list engines;
    for (const lumetra::AnalysisEngine each : kEngines) engines.append(std::string(lumetra::EngineName(each)));
    module.attr("ENGINES") = py::tuple(engines);
}
