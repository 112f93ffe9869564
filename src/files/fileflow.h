// Opening and saving trace files: the wavelength group of an opened file is loaded into the trace
// set, and the set is saved as one SR-4731 file per trace. Both report a status and the messages
// in the language of the image's text settings; the caller shows them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/sorfilerw.h"
#include "files/wavelengthgroup.h"
#include "model/traceset.h"

namespace lumetra {

// Working storage reused by every load and save: the SR-4731 image (with the text settings of
// the files and messages), the staging set a load fills before it replaces the caller's set, and
// the bytes of the files a load reads, each read once. Made with the run's text settings only.
struct FileWorkspace {
    explicit FileWorkspace(TextSettings text) : image(std::move(text)) {}
    const TextSettings& Text() const { return image.Text(); }

    CSorFileRW image;
    std::unique_ptr<TraceSet> staging = std::make_unique<TraceSet>();
    std::vector<uint8_t> bytes;   // the opened file's
    SiblingBuffers siblingBytes;  // its wavelength siblings'
};

enum class LoadStatus {
    kOk = 0,
    kInvalidFile = 1,      // the name does not end in "sor", "SOR" or "Sor"
    kOpenFailed = 2,       // the file cannot be opened or read
    kUnsupportedFile = 3,  // a legacy container too short for what it holds
    kInvalidFormat = 4,    // a legacy container with a bad format stamp or trace count
    kLoadFailed = 5,       // an SR-4731 file of the group cannot be read or has no pulse width
};

struct LoadResult {
    LoadStatus status = LoadStatus::kOk;
    // The texts to show, in order: the reason when there is one, then the load-failed message.
    // Empty on success and for the language that shows no messages.
    std::vector<std::string> messages;
    std::string detail;  // facts for a log or a terminal: which file, block and offset failed
    bool Replaced() const { return status == LoadStatus::kOk; }
};

// Which files a load of an SR-4731 file takes: its wavelength group as the open command loads it,
// or the named file alone in slot 0.
enum class GroupScope { kWavelengthGroup, kFileAlone };

// Loads the file at path (and, for the group scope, its wavelength siblings) into set. On success
// the set is replaced whole; on any failure it is left exactly as it was. folder is the folder part
// of path that the slots record; the overload without it takes it from path.
LoadResult LoadTraceFile(TraceSet& set, const std::string& path, const std::string& folder, FileWorkspace& work,
                         GroupScope scope = GroupScope::kWavelengthGroup);
LoadResult LoadTraceFile(TraceSet& set, const std::string& path, FileWorkspace& work,
                         GroupScope scope = GroupScope::kWavelengthGroup);

enum class SaveStatus {
    kOk = 0,
    kNoData = 1,         // slot 0 holds no trace (its level is flat near 0)
    kBadTraceCount = 4,  // the set holds no trace or more than four
    kWriteFailed = 5,    // a file could not be written; files of earlier slots stay written
};

struct SaveResult {
    SaveStatus status = SaveStatus::kOk;
    std::vector<std::string> messages;  // the message to show for a failure
    std::vector<std::string> paths;     // the files written, in slot order
    std::string detail;
    bool Saved() const { return status == SaveStatus::kOk; }
};

// Saves the set: one trace to path, two to four traces to path less its last four characters
// followed by "-<wavelength in nm>.sor" per slot. Every file carries the current slot's date/time
// stamp so that the files group again when opened. The set is not changed.
SaveResult SaveTraceSet(const TraceSet& set, const std::string& path, CSorFileRW& image);

// After a save: each slot's file name, folder and file time become those of the file written for
// it (paths in slot order, as SaveResult lists them).
void RecordSavedFiles(TraceSet& set, const std::vector<std::string>& paths);

// The file names SaveTraceSet writes for the set; empty for a trace count outside 1..4.
std::vector<std::string> SavePathsFor(const TraceSet& set, const std::string& path);

}  // namespace lumetra
