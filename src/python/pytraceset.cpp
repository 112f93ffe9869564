#include "python/pytraceset.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "model/conversions.h"
#include "model/tables.h"
#include "model/tracesetjson.h"
#include "python/jsonobject.h"

namespace lumetra::python {

namespace py = pybind11;

py::object& FileErrorType() {
    static py::object type;
    return type;
}

std::string FileErrorText(const SessionOutcome& outcome) {
    std::string text;
    for (const std::string& line : outcome.messages) text += (text.empty() ? "" : "\n") + line;
    if (!outcome.detail.empty()) text += (text.empty() ? "" : "\n") + outcome.detail;
    return text;
}

void RaiseFileError(const SessionOutcome& outcome) {
    py::object error = FileErrorType()(TextToPython(FileErrorText(outcome)));
    error.attr("messages") = py::cast(outcome.messages);
    error.attr("detail") = py::cast(outcome.detail);
    PyErr_SetObject(FileErrorType().ptr(), error.ptr());
    throw py::error_already_set();
}

py::dict PyTraceSet::Facts() const {
    // As info prints it: the condition carries the spacing of the current trace.
    auto set = std::make_unique<TraceSet>(Set());
    StoreCurrentSpacing(*set);
    return JsonToPython(TraceSetToJson(*set));
}

std::vector<std::string> PyTraceSet::Save(const py::object& path) {
    // With the GIL held: the session's file workspace serves one save at a time.
    const SessionOutcome saved = session_->Save(py::module_::import("os").attr("fsencode")(path).cast<std::string>());
    if (saved.written.empty()) RaiseFileError(saved);
    return saved.written;
}

namespace {

py::object SlotFacts(const PySlot& slot) {
    const py::dict facts = slot.Owner().Facts();
    return py::list(facts["slots"])[slot.index];
}

// One value of the slot's facts.
py::object SlotFact(const PySlot& slot, const char* key) {
    return py::dict(SlotFacts(slot))[key];
}

// One part of the set's facts.
py::object SetFact(const PyTraceSet& traces, const char* key) {
    return traces.Facts()[key];
}

// The slot's 16,384 levels in 0.001 dB, a read-only view that keeps the set alive.
py::array_t<uint16_t> SamplesOf(const PySlot& slot) {
    const SampleArray& samples = slot.Record().samples;
    py::array_t<uint16_t> view({static_cast<py::ssize_t>(samples.size())}, {sizeof(uint16_t)}, samples.data(),
                               slot.owner);
    py::detail::array_proxy(view.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return view;
}

py::array_t<EventRecord> EventsArrayOf(const PySlot& slot) {
    const TraceRecord& record = slot.Record();
    const auto count = static_cast<py::ssize_t>(std::min<int>(record.eventCount, kEventsPerTrace));
    return py::array_t<EventRecord>(count, record.events.data());
}

py::list SlotsOf(const py::object& owner) {
    py::list slots;
    for (int k = 0; k < std::min<int>(owner.cast<PyTraceSet&>().Set().traceCount, kSlotCount); ++k)
        slots.append(PySlot{owner, k});
    return slots;
}

}  // namespace

void BindTraceSet(py::module_& module) {
    PYBIND11_NUMPY_DTYPE(EventRecord, sampleIndex, type, position, attenuation, loss, reflectance, cumulativeLoss,
                         markers);
    py::class_<PySlot>(module, "Slot", "One trace of a set: the samples, events and fiber of one wavelength.")
        .def_property_readonly("samples", &SamplesOf,
                               "The 16,384 levels as a read-only NumPy uint16 array in 0.001 dB (larger is more "
                               "returned power); a view into the set.")
        .def_property_readonly(
            "spacing_m", [](const PySlot& s) { return s.Record().sampleSpacing; }, "Metres per sample.")
        .def_property_readonly(
            "wavelength_nm", [](const PySlot& s) { return SlotFact(s, "wavelengthNm"); },
            "The wavelength in nm (0 for an index outside the table).")
        .def_property_readonly(
            "checksum", [](const PySlot& s) { return ChecksumStateName(s.Record().checksum); },
            "What the file's CRC-16 said: \"valid\", \"invalid\", \"zero\" or \"absent\".")
        .def_property_readonly(
            "file_name", [](const PySlot& s) { return SlotFact(s, "fileName"); }, "The name of the slot's file.")
        .def_property_readonly(
            "fiber", [](const PySlot& s) { return SlotFact(s, "fiber"); }, "The fiber information as a dict.")
        .def_property_readonly(
            "events", [](const PySlot& s) { return SlotFact(s, "events"); },
            "The stored events as a list of dicts (sampleIndex, type, position km, attenuation dB/km, loss dB, "
            "reflectance dB, cumulativeLoss dB, markers).")
        .def_property_readonly("events_array", &EventsArrayOf,
                               "The stored events as a NumPy structured array with the fields of `events`.")
        .def_property_readonly("facts", &SlotFacts, "The slot's entry of `TraceSet.facts()`.")
        .def("__repr__", [](const PySlot& s) {
            return "<lumetra.Slot " + std::to_string(s.index) + ": " +
                   py::str(SlotFact(s, "fileName")).cast<std::string>() + ">";
        });

    py::class_<PyTraceSet>(module, "TraceSet",
                           "Up to four traces of one fiber (a wavelength group) with their shared acquisition "
                           "parameters, as lumetra.read loaded them.")
        .def_property_readonly(
            "trace_count", [](const PyTraceSet& t) { return t.Set().traceCount; }, "How many slots hold a trace.")
        .def_property_readonly("slots", &SlotsOf, "The loaded slots, in slot order.")
        .def("__len__", [](const PyTraceSet& t) { return t.Set().traceCount; })
        .def(
            "__getitem__",
            [](const py::object& self, int index) {
                const py::list slots = SlotsOf(self);
                if (index < 0) index += static_cast<int>(slots.size());
                if (index < 0 || index >= static_cast<int>(slots.size())) throw py::index_error("no such slot");
                return py::object(slots[index]);
            },
            py::arg("index"))
        .def("facts", &PyTraceSet::Facts,
             "The facts `lumetra-cli info --json` prints: condition, thresholds, supplier, markers and every "
             "slot's fiber, events, sample summary and checksum, as a new dict.")
        .def_property_readonly(
            "condition", [](const PyTraceSet& t) { return SetFact(t, "condition"); },
            "The test condition (range, pulse width, spacing of the current trace, ...) as a dict.")
        .def_property_readonly(
            "range",
            [](const PyTraceSet& t) {
                const TestCondition& c = t.Set().condition;
                return RangeInUnit(c.rangeIndex, c.lengthUnit);
            },
            "The acquisition range in the set's length unit, as `lumetra-cli info` shows it.")
        .def_property_readonly(
            "length_unit", [](const PyTraceSet& t) { return std::string(UnitName(t.Set().condition.lengthUnit)); },
            "\"km\", \"kft\" or \"mi\".")
        .def_property_readonly(
            "supplier", [](const PyTraceSet& t) { return SetFact(t, "supplier"); }, "The supplier block as a dict.")
        .def_property_readonly(
            "thresholds", [](const PyTraceSet& t) { return SetFact(t, "thresholds"); },
            "The analysis thresholds in dB as a dict.")
        .def("save", &PyTraceSet::Save, py::arg("path"),
             "Writes the set as `lumetra-cli save` does: one trace to path, several to path less \".sor\" "
             "followed by \"-<nm>.sor\" each. Returns the files written; raises FileError. A file is replaced "
             "only once its new bytes are complete.")
        .def("__repr__", [](const PyTraceSet& t) {
            return "<lumetra.TraceSet of " + std::to_string(t.Set().traceCount) + " traces>";
        });
}

}  // namespace lumetra::python
