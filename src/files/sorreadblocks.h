// Readers of the individual SR-4731 blocks. Each is given a cursor limited to its block, positioned
// just after the block's name (at its start in issue 1, whose blocks carry no name), and reads the
// block's fields in file order. Fields the edition lacks keep what Clear left. On a read past the end
// of the block the cursor fails; the caller decides what that means for the file.
#pragma once

#include <string>
#include <string_view>

#include "files/bytecursor.h"
#include "files/sorblocks.h"
#include "files/sormap.h"
#include "text/textsettings.h"

namespace lumetra {

// Texts of the file: a zero-terminated or fixed-width field converted from the settings' code page.
// A fixed-width field ends at its first zero byte.
void ReadZeroTerminatedText(ByteCursor& cursor, const TextSettings& text, std::string& out);
void ReadFixedText(ByteCursor& cursor, size_t width, const TextSettings& text, std::string& out);

// Issue 1 has no fiber type and no user offset distance.
void ReadGenParams(ByteCursor& cursor, SorEdition edition, const TextSettings& text, SorGenParams& block);
void ReadSupParams(ByteCursor& cursor, const TextSettings& text, SorSupParams& block);
// Issue 1 has no acquisition offset distance, averaging time, acquisition range distance, trace type
// or window coordinates.
void ReadFxdParams(ByteCursor& cursor, SorEdition edition, const TextSettings& text, SorFxdParams& block);
// Issue 1 events carry no marker locations.
void ReadKeyEvents(ByteCursor& cursor, SorEdition edition, const TextSettings& text, SorKeyEvents& block);
void ReadLnkParams(ByteCursor& cursor, const TextSettings& text, SorLnkParams& block);
void ReadDataPts(ByteCursor& cursor, SorDataPts& block);
// ownLayout: the supplier test of the image; otherwise the contents are kept as opaque bytes.
void ReadSpclProprietary(ByteCursor& cursor, bool ownLayout, SorSpclProprietary& block);
void ReadCksum(ByteCursor& cursor, SorCksum& block);

}  // namespace lumetra
