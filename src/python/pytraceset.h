// The trace set the Python module hands out: a session over one loaded set, whose facts and samples
// are made into Python objects when they are asked for.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "session/session.h"

namespace lumetra::python {

// The exception every failed load, save and conversion raises (lumetra.FileError).
pybind11::object& FileErrorType();
// The text of a FileError: the messages of a verb's outcome, one a line, then its detail.
std::string FileErrorText(const SessionOutcome& outcome);
// Raises FileError: the messages of a verb's outcome, one a line, then its detail. The exception
// carries both as its attributes `messages` and `detail`.
[[noreturn]] void RaiseFileError(const SessionOutcome& outcome);

class PyTraceSet {
public:
    explicit PyTraceSet(std::unique_ptr<Session> session) : session_(std::move(session)) {}

    const Session& SessionOf() const { return *session_; }
    const TraceSet& Set() const { return session_->Traces(); }
    // The facts `lumetra-cli info --json` prints for the set, made anew on each call.
    pybind11::dict Facts() const;
    // Writes the set as the save command does to a str, bytes or os.PathLike path; the files written.
    std::vector<std::string> Save(const pybind11::object& path);

private:
    std::unique_ptr<Session> session_;
};

// One slot of a set, keeping the set alive.
struct PySlot {
    pybind11::object owner;  // the PyTraceSet
    int index = 0;
    PyTraceSet& Owner() const { return owner.cast<PyTraceSet&>(); }
    const TraceRecord& Record() const { return Owner().Set().slots[index]; }
};

// Adds the TraceSet and Slot classes to the module.
void BindTraceSet(pybind11::module_& module);

}  // namespace lumetra::python
