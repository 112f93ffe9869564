/*
 * Finds and reads the map at the start of an SR-4731 file and lays out where the blocks it lists
 * lie. ReadSorMap picks the edition from the first three bytes: "Map" means issue 2, and anything
 * else is tried as an issue-1 map. Both editions share ReadMapFields. PlaceBlocks then lines the
 * entries up one after another from the map's end, and FindTruncatedBlock checks those places
 * against the file size.
 */
#include "files/sormap.h"

#include <algorithm>
#include <string_view>

namespace lumetra {

namespace {

constexpr uint16_t kIssue1FirstRevision = 100;
constexpr uint16_t kIssue1LastRevision = 199;
constexpr size_t kMapHeaderBytes = 2 + 4 + 2;  // revision, map size, block count

bool IsPrintableName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// Revision, map size, block count and the entries, from where the cursor stands.
void ReadMapFields(ByteCursor& cursor, SorMap& map) {
    map.revision = cursor.ReadU16le();
    map.mapSize = cursor.ReadU32le();
    map.blockCount = cursor.ReadU16le();
    map.entries.clear();
    // One fewer entry than the block count, capped by the limit: a count of 9 gives 8 entries, and
    // a count of 0 or 1 gives none.
    const int entryCount = std::clamp<int>(map.blockCount, 1, kMaxMapBlocks) - 1;
    // The loop stops once the cursor fails, so a short file ends the list early instead of running
    // on.
    for (int i = 0; i < entryCount && !cursor.Failed(); ++i) {
        SorMapEntry entry;
        entry.name.assign(cursor.ReadZeroTerminated(kMaxZeroTerminatedText));
        entry.revision = cursor.ReadU16le();
        entry.size = cursor.ReadU32le();
        map.entries.push_back(std::move(entry));
    }
}

bool ReadIssue1Map(std::span<const uint8_t> bytes, SorMap& map) {
    // Bytes too few to hold the revision, size and count cannot be an issue-1 map.
    if (bytes.size() < kMapHeaderBytes) return false;
    ByteCursor cursor(bytes, 0, bytes.size(), "Map");
    ReadMapFields(cursor, map);
    // Issue-1 files carry no name, so the revision range is what marks them as an issue-1 map.
    if (cursor.Failed() || map.revision < kIssue1FirstRevision || map.revision > kIssue1LastRevision) return false;
    // The map must span at least its header, lie inside the file and list at least one block.
    if (map.mapSize < kMapHeaderBytes || map.mapSize > bytes.size() || map.entries.empty()) return false;
    return std::all_of(map.entries.begin(), map.entries.end(),
                       [](const SorMapEntry& entry) { return IsPrintableName(entry.name); });
}

}  // namespace

bool ReadSorMap(std::span<const uint8_t> bytes, SorMap& map, SorEdition& edition, ReadError& error) {
    const bool named = bytes.size() >= 3 && bytes[0] == 'M' && bytes[1] == 'a' && bytes[2] == 'p';
    if (!named) {
        // The edition is set to issue 1 even when the issue-1 map is refused.
        edition = SorEdition::kIssue1;
        if (ReadIssue1Map(bytes, map)) return true;
        error = {"Map", 0, "the name \"Map\", or an issue-1 map (revision 100-199) with printable block names"};
        return false;
    }
    edition = SorEdition::kIssue2;
    // The Map is read up to the end of the file: its entries tell where the other blocks are.
    ByteCursor cursor(bytes, 0, bytes.size(), "Map");
    // An offset of 4 after the read means the bytes are exactly "Map" followed by its zero byte.
    if (cursor.ReadZeroTerminated(4) != "Map" || cursor.Offset() != 4) {
        error = {"Map", 0, "the name \"Map\" at the start of the file"};
        return false;
    }
    ReadMapFields(cursor, map);
    if (cursor.Failed()) {
        error = cursor.Error();
        return false;
    }
    return true;
}

bool IsIssue1Map(std::span<const uint8_t> bytes) {
    SorMap map;
    SorEdition edition;
    ReadError error;
    return ReadSorMap(bytes, map, edition, error) && edition == SorEdition::kIssue1;
}

std::vector<SorBlockPlace> PlaceBlocks(const SorMap& map) {
    std::vector<SorBlockPlace> places;
    places.reserve(map.entries.size());
    // Blocks follow the map directly. With a map size of 100 and entries of 50 and 30 bytes, they
    // lie at [100,150) and [150,180); 64-bit positions keep the sum of 32-bit sizes from wrapping.
    uint64_t position = map.mapSize;
    for (const SorMapEntry& entry : map.entries) {
        places.push_back({entry.name, position, position + entry.size});
        position += entry.size;
    }
    return places;
}

ReadError FindTruncatedBlock(const std::vector<SorBlockPlace>& places, size_t fileSize) {
    for (const SorBlockPlace& place : places) {
        // begin never exceeds end, so testing end alone also catches blocks that start beyond the
        // file.
        if (place.end <= fileSize) continue;
        // The begin offset is clamped so that it fits size_t where that type is narrower than 64
        // bits.
        return {place.name, static_cast<size_t>(std::min<uint64_t>(place.begin, SIZE_MAX)),
                "the " + std::to_string(place.end - place.begin) + " bytes the map lists, but the file ends at " +
                    std::to_string(fileSize) + " bytes (truncated)",
                true, fileSize};
    }
    return {};
}

}  // namespace lumetra
