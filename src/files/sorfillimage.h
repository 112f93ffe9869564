// Filling an SR-4731 image from one slot of the trace set, and writing a slot as a file.
#pragma once

#include <cstdint>
#include <string>

#include "files/sorfilerw.h"
#include "model/traceset.h"

namespace lumetra {

// Copies every field of the supplier block.
void FillSupplierBlock(SorSupParams& sup, const SupplierInfo& supplier);

// The start event put in front of a slot's events when its first event is not at sample 0: event 1
// at time 0, code "0M9999", markers 0, 0 and the times of samples 40, 80 and 20.
void FillStartEvent(SorEvent& start, double spacingM, double n);

// Fills the image from slot `slot` (already cleared, samples set) for the given wavelength index and
// date/time stamp, then prepares the blocks and computes their sizes. Texts are written in the
// image's code page; GenParams records "CH" for the Chinese languages of its settings, else "EN".
void FillImageFromSlot(CSorFileRW& image, const TraceSet& set, int slot, int wavelengthIndex, int64_t timeStamp);

// Clears the image, sets the slot's samples, fills it and writes it to path, like Write.
FileWriteResult WriteSlot(CSorFileRW& image, const TraceSet& set, int slot, int64_t timeStamp, const std::string& path);

}  // namespace lumetra
