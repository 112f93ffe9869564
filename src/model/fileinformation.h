// Entries of the batch dialogs' file lists and of the print job.
#pragma once

#include <string>
#include <vector>

namespace lumetra {

class CFileInformation {
public:
    CFileInformation() = default;
    CFileInformation(std::string name, std::string folder, std::string fileTime, std::string measuredAt);
    virtual ~CFileInformation() = default;
    CFileInformation(const CFileInformation&) = default;
    CFileInformation& operator=(const CFileInformation&) = default;

    bool operator==(const CFileInformation& other) const;

    std::string name;        // without folder
    std::string folder;      // without a trailing separator
    std::string fileTime;    // local creation time, "%4d/%d/%d %02d:%02d:%02d"
    std::string measuredAt;  // measurement date read from the file, possibly empty
};

// Ordered, growable list of file entries.
class CFileInformationArray {
public:
    size_t Size() const { return entries_.size(); }
    const CFileInformation& At(size_t index) const { return entries_.at(index); }
    void Append(const CFileInformation& entry) { entries_.push_back(entry); }
    void Replace(size_t index, const CFileInformation& entry) { entries_.at(index) = entry; }
    void Remove(size_t index);
    void Clear() { entries_.clear(); }
    void Assign(const CFileInformationArray& other) { entries_ = other.entries_; }

private:
    std::vector<CFileInformation> entries_;
};

}  // namespace lumetra
