// Readers of the individual SR-4731 blocks. Each is given a cursor limited to its block, positioned
// just after the block's name, and reads the block's fields in file order. On a read past the end
// of the block the cursor fails; the caller decides what that means for the file.
#pragma once

#include <string>
#include <string_view>

#include "files/bytecursor.h"
#include "files/sorblocks.h"

namespace lumetra {

// Texts of the file: a zero-terminated or fixed-width field converted from the file code page.
// A fixed-width field ends at its first zero byte.
void ReadZeroTerminatedText(ByteCursor& cursor, std::string& out);
void ReadFixedText(ByteCursor& cursor, size_t width, std::string& out);

void ReadGenParams(ByteCursor& cursor, SorGenParams& block);
void ReadSupParams(ByteCursor& cursor, SorSupParams& block);
void ReadFxdParams(ByteCursor& cursor, SorFxdParams& block);
void ReadKeyEvents(ByteCursor& cursor, SorKeyEvents& block);
void ReadLnkParams(ByteCursor& cursor, SorLnkParams& block);
void ReadDataPts(ByteCursor& cursor, SorDataPts& block);
// ownLayout: the supplier test of the image; otherwise the contents are kept as opaque bytes.
void ReadSpclProprietary(ByteCursor& cursor, bool ownLayout, SorSpclProprietary& block);
void ReadCksum(ByteCursor& cursor, SorCksum& block);

}  // namespace lumetra
