// The in-memory image of one SR-4731 file: its map and eight known blocks, read from an issue 1 or
// issue 2 file or filled from a slot of the trace set and written back as issue 2.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/bytecursor.h"
#include "files/filewriter.h"
#include "files/sorblocks.h"
#include "files/sormap.h"
#include "model/traceset.h"
#include "text/textsettings.h"

namespace lumetra {

// Files above this size are refused unread: no real trace file comes near it.
inline constexpr size_t kMaxTraceFileBytes = 64u << 20;

// The outcome of reading or writing an SR-4731 image; LastError() holds the facts of a failure.
enum class SorStatus { kOk, kFailed };

class CSorFileRW {
public:
    // text: the code page its texts are read and written in, and the language whose code a
    // filled image records. There is no default: every reader and writer takes the run's settings.
    explicit CSorFileRW(TextSettings text);
    virtual ~CSorFileRW() = default;
    CSorFileRW(const CSorFileRW&) = delete;
    CSorFileRW& operator=(const CSorFileRW&) = delete;

    // Reads the map and every known block present, in either edition, and checks the checksum.
    // kFailed when the file cannot be opened, is not an SR-4731 file, is cut short (a block the map
    // lists starts or ends beyond its end) or holds a block shorter than its own fields (LastError()
    // says where and why). A known block the map does not list, or that does not begin with its own
    // name in an issue-2 file, is absent. The data points are not copied: dataPts.points views the
    // bytes read, which Read keeps in the image and ReadBytes leaves to the caller, who keeps them
    // while the points are used (until the next read or SetSamples).
    SorStatus Read(const std::string& path);
    SorStatus ReadBytes(std::span<const uint8_t> bytes);

    // Reads the map and FxdParams only, like Read.
    SorStatus ReadFixedParams(const std::string& path);
    SorStatus ReadFixedParamsBytes(std::span<const uint8_t> bytes);

    // -1 when the file cannot be read, 0 without KeyEvents, else the event count less one when the
    // first event lies at propagation time 0.
    int CountKeyEvents(const std::string& path);

    // Resets every block to the defaults of a new image; keeps the arrays' storage for reuse.
    void Clear();

    // KeyEvents was read and holds at least one event.
    bool HasKeyEvents() const;
    // SupParams is present and its supplier name, less trailing blanks and zero bytes, is "QUARLO".
    bool IsOwnSupplier() const;

    const ReadError& LastError() const { return lastError_; }
    // The edition of the last file read.
    SorEdition Edition() const { return edition_; }
    // The stored checksum against the CRC-16 of every byte before it, after a full Read.
    ChecksumState Checksum() const { return checksumState_; }
    const TextSettings& Text() const { return text_; }

    // Writes the Map and every present block (sizes from ComputeSizes) to a temporary file beside
    // path and renames it over path, so a failed write leaves an existing file as it was.
    // The failure says why the file could not be written.
    FileWriteResult Write(const std::string& path);
    // The bytes Write would store: an issue-2 file whose Cksum carries the CRC-16 of the bytes
    // before it.
    void Serialize(std::vector<uint8_t>& out) const;

    // One DataPts group of count points at scale 1000, each the complement of its sample.
    void SetSamples(const uint16_t* samples, size_t count);
    // Sizes the KeyEvents array for keyEvents.count events. True on success.
    bool AllocateEvents();
    // Presence flags for writing a slot with eventCount events, and the Map's block count.
    void PrepareBlocks(int eventCount);
    // Size of every present block and of the Map, and the Map's entries in their fixed order.
    void ComputeSizes();

    SorMap map;
    SorGenParams genParams;
    SorSupParams supParams;
    SorFxdParams fxdParams;
    SorKeyEvents keyEvents;
    SorLnkParams lnkParams;
    SorDataPts dataPts;
    SorSpclProprietary spclProprietary;
    SorCksum cksum;

private:
    enum class Scope { kAllBlocks, kFixedParamsOnly };
    SorStatus ReadImage(std::span<const uint8_t> bytes, Scope scope);
    SorStatus LoadFile(const std::string& path);
    void ResetPresence();
    // Every block back to the defaults of a new record, the map without entries.
    void ResetBlocks();

    TextSettings text_;
    std::vector<uint8_t> fileBytes_;   // reused between reads
    std::vector<uint8_t> writeBytes_;  // reused between writes
    ReadError lastError_;
    SorEdition edition_ = SorEdition::kIssue2;
    ChecksumState checksumState_ = ChecksumState::kAbsent;
};

}  // namespace lumetra
