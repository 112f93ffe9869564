// The map at the start of an SR-4731 file, in either edition, and the places of the blocks it lists.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/bytecursor.h"
#include "files/sorblocks.h"

namespace lumetra {

// Issue 2 files begin with a block named "Map" and every block begins with its own name. Issue 1
// files begin with the map's revision (100-199) and their blocks carry no names.
enum class SorEdition { kIssue2, kIssue1 };

// Reads the map of either edition into map (at most kMaxMapBlocks - 1 entries). False with the
// facts in error when bytes begin with neither: not "Map", and not an issue-1 map whose entries
// lie inside the file and have printable names.
bool ReadSorMap(std::span<const uint8_t> bytes, SorMap& map, SorEdition& edition, ReadError& error);

// True when bytes begin with an issue-1 map as ReadSorMap accepts it.
bool IsIssue1Map(std::span<const uint8_t> bytes);

// Where one map entry's block lies: after the map, behind the sizes of every entry before it.
struct SorBlockPlace {
    std::string name;
    uint64_t begin = 0;
    uint64_t end = 0;
};
std::vector<SorBlockPlace> PlaceBlocks(const SorMap& map);

// The first listed block that starts or ends beyond fileSize, as an error naming the block, its
// offset and the file size; empty block name when every listed block lies inside the file.
ReadError FindTruncatedBlock(const std::vector<SorBlockPlace>& places, size_t fileSize);

}  // namespace lumetra
