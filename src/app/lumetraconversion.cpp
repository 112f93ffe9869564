// The main window's "SOR Format" command: the batch conversion dialog, modal, over the folder of the
// current file.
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

std::string CLumetraDlg::BatchStartFolder() const {
    std::error_code error;
    const std::string& folder = Traces().Current().folder;
    if (session_.TracesLoaded() && !folder.empty() && std::filesystem::is_directory(folder, error)) return folder;
    return std::filesystem::current_path(error).string();
}

void CLumetraDlg::SorFormatConversion() {
    CreateSorFormatConversion(BatchStartFolder())->exec();
}

}  // namespace lumetra
