/*
 * Loads trace files into a TraceSet and saves a set as one file per slot. A load checks the name,
 * reads the file into work.bytes, and copies the caller's set into the staging set with every
 * slot's events cleared. It then fills staging from an SR-4731 wavelength group or a legacy
 * container, chosen by the bytes. Only a kOk result moves staging into the caller's set. Messages
 * pass through SelectText for the text settings' language: a reason first when there is one, then
 * the load-failed text. A save checks that slot 0 holds data, derives one path per slot, and
 * writes each slot with the current slot's stamp.
 */
#include "files/fileflow.h"

#include "files/filebytes.h"
#include "files/filenames.h"
#include "files/filewriter.h"
#include "files/legacyfile.h"
#include "files/sorfillimage.h"
#include "files/sorslot.h"
#include "files/tracefilekind.h"
#include "files/wavelengthgroup.h"
#include "model/tables.h"
#include "text/escape.h"
#include "text/filetexts.h"
#include "text/format.h"

namespace lumetra {

namespace {

// SelectText can give no text for a language; the message is then left out rather than added
// empty.
void AddMessage(std::vector<std::string>& messages, const TriText& text, UiLanguage language) {
    if (const auto selected = SelectText(text, language)) messages.emplace_back(*selected);
}

// With a null reason, only the load-failed message is added.
LoadResult Failure(LoadStatus status, const TriText* reason, std::string detail, UiLanguage language) {
    LoadResult result;
    result.status = status;
    if (reason) AddMessage(result.messages, *reason, language);
    AddMessage(result.messages, texts::kLoadFailed, language);
    result.detail = std::move(detail);
    return result;
}

// fileTimeText stays empty when the file cannot be examined.
void RecordFile(TraceRecord& slot, const std::string& path, const std::string& folder) {
    slot.fileName = FileNameOf(path);
    slot.folder = folder;
    slot.fileTimeText = FileTimeText(path);
}

// A file of the group could not be read: a cut-short file says which block it lost.
LoadResult ReadFailure(const std::string& path, const ReadError& error, UiLanguage language) {
    LoadResult result = Failure(LoadStatus::kLoadFailed, nullptr, path + ": " + error.Describe(), language);
    // The truncation text goes first, before the load-failed message, and only when the error
    // marks the file as cut short.
    if (const auto format = SelectText(texts::kTruncatedFile, language); format && error.truncated) {
        const std::string text(*format);
        result.messages.insert(result.messages.begin(),
                               FormatText(text.c_str(), error.block.c_str(), error.offset, error.fileSize));
    }
    return result;
}

LoadResult LoadSorGroup(TraceSet& staging, const std::string& path, const std::string& folder, FileWorkspace& work,
                        GroupScope scope) {
    // kFileAlone takes only the opened file's bytes into slot 0; otherwise FindWavelengthGroup
    // looks for siblings and may read their bytes into work.siblingBytes.
    const std::vector<GroupFile> group = scope == GroupScope::kFileAlone
                                             ? std::vector<GroupFile>{{path, work.bytes}}
                                             : FindWavelengthGroup(path, work.bytes, work.image, work.siblingBytes);
    if (group.empty()) {
        // An empty group with a block named in the image's last error means a sibling or the file
        // failed to read; without one, the detail reports a missing pulse width.
        if (!work.image.LastError().block.empty())
            return ReadFailure(path, work.image.LastError(), work.Text().language);
        return Failure(LoadStatus::kLoadFailed, nullptr, path + ": no pulse width in FxdParams", work.Text().language);
    }
    const int count = static_cast<int>(group.size());
    // Slot 0's file is read last, so the image holds it for the group steps.
    for (int k = count - 1; k >= 0; --k) {
        // For a group of 3 the files are read for slots 2, 1, then 0. A failure returns before
        // staging is moved, so the caller's set is untouched.
        if (work.image.ReadBytes(group[k].bytes) != SorStatus::kOk) {
            return ReadFailure(group[k].path, work.image.LastError(), work.Text().language);
        }
        LoadImageIntoSlot(work.image, staging, k);
    }
    ApplyGroupSteps(work.image, staging, count);
    // File names, folders and times are recorded only once every file of the group has loaded.
    for (int k = 0; k < count; ++k) RecordFile(staging.slots[k], group[k].path, folder);
    return {};
}

LoadResult LoadLegacy(TraceSet& staging, const std::string& path, const std::string& folder,
                      const FileWorkspace& work) {
    const UiLanguage language = work.Text().language;
    switch (LoadLegacyContainer(work.bytes, staging)) {
    case LegacyStatus::kTooShort:
        return Failure(LoadStatus::kUnsupportedFile, &texts::kUnsupportedFile,
                       path + ": not an SR-4731 file, and too short for a legacy container", language);
    case LegacyStatus::kInvalidFormat:
        return Failure(LoadStatus::kInvalidFormat, &texts::kInvalidFormat,
                       path + ": legacy container with an invalid format stamp or trace count", language);
    case LegacyStatus::kOk:
        break;
    }
    // Every trace of a legacy container records the same file, since they all come from it.
    for (int k = 0; k < staging.traceCount; ++k) RecordFile(staging.slots[k], path, folder);
    return {};
}

}  // namespace

LoadResult LoadTraceFile(TraceSet& set, const std::string& path, const std::string& folder, FileWorkspace& work,
                         GroupScope scope) {
    const UiLanguage language = work.Text().language;
    // The name test accepts "sor" with or without a dot, so "tracesor" passes here.
    if (!IsOpenedTraceFileName(path)) {
        return Failure(LoadStatus::kInvalidFile, &texts::kInvalidFile, path + ": not a .sor file", language);
    }
    if (const FileReadResult read = ReadFileInto(path, work.bytes, kMaxTraceFileBytes); !read.Ok()) {
        LoadResult failure = Failure(LoadStatus::kOpenFailed, &texts::kOpenFailed,
                                     EscapeControlBytes(path) + ": cannot be read: " + read.Reason(), language);
        // The message says why on a second line: missing, unreadable, a folder, too large.
        if (failure.messages.size() > 1) failure.messages.front() += "\n" + read.Reason();
        return failure;
    }
    // The new set is built on a copy and replaces the caller's only when every file loaded.
    TraceSet& staging = *work.staging;
    // The staging set lives behind a unique_ptr in the workspace, so each load reuses its storage
    // instead of building a new set.
    staging = set;
    for (TraceRecord& slot : staging.slots) {
        // Every slot loses its events, including slots the load does not fill, and on success
        // those slots keep their samples without events.
        slot.eventCount = 0;
        slot.events.fill(EventRecord{});
    }
    // The format is chosen from the file's bytes, not from its name.
    LoadResult result = IsSorTraceFile(work.bytes) ? LoadSorGroup(staging, path, folder, work, scope)
                                                   : LoadLegacy(staging, path, folder, work);
    // Staging is left in a moved-from state; the next load assigns a fresh copy to it before use.
    if (result.Replaced()) set = std::move(staging);
    return result;
}

LoadResult LoadTraceFile(TraceSet& set, const std::string& path, FileWorkspace& work, GroupScope scope) {
    return LoadTraceFile(set, path, FolderOf(path), work, scope);
}

std::vector<std::string> SavePathsFor(const TraceSet& set, const std::string& path) {
    // A single trace is saved to path exactly as given, whatever its ending.
    if (set.traceCount == 1) return {path};
    if (set.traceCount < 1 || set.traceCount > kSlotCount || path.size() < 4) return {};
    // The last four characters are dropped whatever they are: "/data/a.sor" gives the stem
    // "/data/a" and files "/data/a-<nm>.sor".
    const std::string stem = path.substr(0, path.size() - 4);
    std::vector<std::string> paths;
    for (int k = 0; k < set.traceCount; ++k) {
        const int index = set.slots[k].wavelengthIndex;
        const int nm = (index >= 0 && index < kWavelengthCount) ? kWavelengthNm[index] : kWavelengthNm[1];
        paths.push_back(stem + "-" + std::to_string(nm) + ".sor");
    }
    return paths;
}

void RecordSavedFiles(TraceSet& set, const std::vector<std::string>& paths) {
    // Stops at whichever is shorter, the paths or the slots.
    for (size_t k = 0; k < paths.size() && k < set.slots.size(); ++k)
        RecordFile(set.slots[k], paths[k], FolderOf(paths[k]));
}

SaveResult SaveTraceSet(const TraceSet& set, const std::string& path, CSorFileRW& image) {
    SaveResult result;
    auto fail = [&](SaveStatus status, std::string detail) {
        result.status = status;
        AddMessage(result.messages, status == SaveStatus::kNoData ? texts::kSaveNoData : texts::kSaveFailed,
                   image.Text().language);
        result.detail = std::move(detail);
        return result;
    };
    // Every 50th sample of the first 15,000: a mean level below 0.05 dB is no trace at all.
    int64_t sum = 0;
    // Samples 0, 50, ..., 14,950 make 300 values; with integer division a sum of 14,999 gives 49
    // and is refused, while 15,000 gives 50 and passes.
    for (int i = 0; i < 15000; i += 50) sum += set.slots[0].samples[i];
    if (sum / 300 < 50) return fail(SaveStatus::kNoData, "the first trace holds no data");

    const std::vector<std::string> paths = SavePathsFor(set, path);
    if (paths.empty())
        return fail(SaveStatus::kBadTraceCount, "the set holds " + std::to_string(set.traceCount) + " traces");
    // One stamp, taken from the current slot, is written into every file.
    const int64_t stamp = set.Current().acquiredAt;
    for (int k = 0; k < static_cast<int>(paths.size()); ++k) {
        // A failed write stops the save; result.paths still lists the files already written for
        // earlier slots.
        if (const FileWriteResult written = WriteSlot(image, set, k, stamp, paths[k]); !written)
            return fail(SaveStatus::kWriteFailed, CannotWriteMessage(paths[k], written));
        result.paths.push_back(paths[k]);
    }
    return result;
}

}  // namespace lumetra
