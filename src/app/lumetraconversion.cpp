// The main window's "SOR Format" command: the batch conversion dialog, modal, over the current folder.
#include <filesystem>

#include "app/lumetradlg.h"
#include "dialogs/sorformatconversion.h"
#include "text/language.h"

namespace lumetra {

std::unique_ptr<CSorFormatConversion> CLumetraDlg::CreateSorFormatConversion(const std::string& folder) {
    // The one place the conversion takes the run's language.
    return std::make_unique<CSorFormatConversion>(DeviceConversionSettings{Traces().supplier, session_.Text().language},
                                                  folder, this);
}

void CLumetraDlg::SorFormatConversion() {
    std::error_code error;
    CreateSorFormatConversion(std::filesystem::current_path(error).string())->exec();
}

}  // namespace lumetra
