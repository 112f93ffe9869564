#include "model/fileinformation.h"

#include <stdexcept>
#include <utility>

namespace lumetra {

CFileInformation::CFileInformation(std::string name, std::string folder, std::string fileTime, std::string measuredAt)
    : name(std::move(name)),
      folder(std::move(folder)),
      fileTime(std::move(fileTime)),
      measuredAt(std::move(measuredAt)) {}

bool CFileInformation::operator==(const CFileInformation& other) const {
    return name == other.name && folder == other.folder && fileTime == other.fileTime && measuredAt == other.measuredAt;
}

void CFileInformationArray::Remove(size_t index) {
    if (index >= entries_.size()) throw std::out_of_range("CFileInformationArray::Remove");
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace lumetra
