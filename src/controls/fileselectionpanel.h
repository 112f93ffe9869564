// The file picking block of the batch dialogs: a folder tree, the files of the chosen folder, the
// selection list and its four buttons (Add, Delete, Select All, Clear). The dialog gives the file
// type and the function that lists a folder; the block keeps both lists.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "model/fileinformation.h"
#include "text/language.h"

class QComboBox;
class QFileSystemModel;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeView;

namespace lumetra {

class CFileInformationModel;

class CFileSelectionPanel : public QWidget {
    Q_OBJECT
public:
    using FolderLister = std::function<CFileInformationArray(const std::string& folder)>;

    // fileType is the one entry of the file-type box (".otdr", "sor"), fileTypeLabel the label beside it.
    CFileSelectionPanel(UiLanguage language, const TriText& fileTypeLabel, const QString& fileType, FolderLister lister,
                        QWidget* parent = nullptr);

    // Makes folder current in the tree, scrolled into view, shows it in the path field and lists
    // its files.
    void SetFolder(const std::string& folder);
    // The path field's Enter: a folder becomes current; anything else keeps the current folder and
    // says under the field that it is not a folder.
    void GoToTypedPath();
    const std::string& Folder() const { return folder_; }
    // Lists the current folder's files again.
    void RefreshFolderFiles();

    const CFileInformationArray& FolderFiles() const { return folderFiles_; }
    const CFileInformationArray& SelectedFiles() const { return selectedFiles_; }

    // The button actions: add the highlighted (or every) row of the folder list to the selection,
    // skipping entries already there; remove the highlighted rows of the selection; empty it.
    void AddHighlightedFiles();
    void AddAllFiles();
    void DeleteHighlightedFiles();
    void ClearSelectedFiles();

    QTableView* FolderList() const { return folderList_; }
    QTableView* SelectionList() const { return selectionList_; }
    QTreeView* FolderTree() const { return tree_; }
    QLineEdit* PathField() const { return pathField_; }
    // The message under the path field; empty while the typed path is a folder.
    QString PathMessage() const;

private:
    QTableView* CreateList(CFileInformationModel* model);
    void AddFiles(const std::vector<size_t>& rows);
    void ScrollToFolder();

    FolderLister lister_;
    std::string folder_;
    CFileInformationArray folderFiles_;
    CFileInformationArray selectedFiles_;
    QFileSystemModel* folders_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLineEdit* pathField_ = nullptr;
    QLabel* pathMessage_ = nullptr;
    UiLanguage language_;
    CFileInformationModel* folderModel_ = nullptr;
    CFileInformationModel* selectionModel_ = nullptr;
    QTableView* folderList_ = nullptr;
    QTableView* selectionList_ = nullptr;
};

}  // namespace lumetra
