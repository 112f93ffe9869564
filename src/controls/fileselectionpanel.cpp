/*
 * Builds the file-picking block of the batch dialogs and keeps its two file arrays. Choosing a
 * folder, in the tree or by typing a path, sets folder_ and refills folderFiles_ through the
 * dialog's lister. Add and double-click copy folder rows into selectedFiles_ without duplicates,
 * while delete and clear shrink it. Because the two CFileInformationModels only read these arrays,
 * each change is followed by SetItemCount on the matching model.
 */
#include "controls/fileselectionpanel.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "controls/fileinformationmodel.h"
#include "text/fileselectiontexts.h"
#include "text/format.h"

namespace lumetra {

namespace {

// The highlighted rows come back sorted ascending, so that DeleteHighlightedFiles can remove them
// from the highest row down.
std::vector<size_t> HighlightedRows(const QTableView* list) {
    std::vector<size_t> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

CFileSelectionPanel::CFileSelectionPanel(UiLanguage language, const TriText& fileTypeLabel, const QString& fileType,
                                         FolderLister lister, QWidget* parent)
    : QWidget(parent), lister_(std::move(lister)), language_(language) {
    const auto text = [language](const TriText& tri) { return QString::fromUtf8(TextOrBuiltIn(tri, language)); };

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QString());
    tree_ = new QTreeView(this);
    tree_->setModel(folders_);
    // Only the name column stays visible; the filesystem model's other columns are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    // A click or key move in the tree makes that folder current. SetFolder blocks this signal
    // while it moves the tree itself, so the folder is not listed twice.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid()) return;
        folder_ = folders_->filePath(current).toStdString();
        pathField_->setText(QString::fromStdString(folder_));
        pathMessage_->clear();
        RefreshFolderFiles();
    });
    // The tree fills folder by folder in the background; each level that arrives on the way to the
    // current folder moves the rows, so the current folder is brought into view again.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        const std::string path = loaded.toStdString();
        // This checks whether path is a prefix of folder_. For example, when /home arrives while
        // folder_ is /home/data, the tree scrolls to /home/data again.
        if (folder_.compare(0, path.size(), path) == 0) ScrollToFolder();
    });
    pathField_ = new QLineEdit(this);
    pathField_->setObjectName(QStringLiteral("folderPath"));
    connect(pathField_, &QLineEdit::returnPressed, this, &CFileSelectionPanel::GoToTypedPath);
    pathMessage_ = new QLabel(this);
    pathMessage_->setObjectName(QStringLiteral("folderPathMessage"));
    pathMessage_->setTextFormat(Qt::PlainText);
    pathMessage_->setStyleSheet(QStringLiteral("color: #b00000"));
    pathMessage_->hide();

    // The models hold references to the member arrays, which live as long as the panel. Row
    // numbers take six digits in the folder list and four in the selection.
    folderModel_ = new CFileInformationModel(folderFiles_, "%6d", language, this);
    selectionModel_ = new CFileInformationModel(selectedFiles_, "%4d", language, this);
    folderList_ = CreateList(folderModel_);
    selectionList_ = CreateList(selectionModel_);
    connect(folderList_, &QTableView::doubleClicked, this, [this] { AddHighlightedFiles(); });

    auto* typeBox = new QComboBox(this);
    typeBox->addItem(fileType);
    typeBox->setCurrentIndex(0);
    auto* filesLabel = new QLabel(text(texts::kFilesLabel), this);
    filesLabel->hide();

    auto* buttons = new QVBoxLayout;
    struct ButtonSpec {
        const TriText* caption;
        const char* name;
        void (CFileSelectionPanel::*action)();
    };
    for (const ButtonSpec& spec :
         {ButtonSpec{&texts::kAddFilesButton, "add", &CFileSelectionPanel::AddHighlightedFiles},
          ButtonSpec{&texts::kDeleteFilesButton, "delete", &CFileSelectionPanel::DeleteHighlightedFiles},
          ButtonSpec{&texts::kSelectAllFilesButton, "selectAll", &CFileSelectionPanel::AddAllFiles},
          ButtonSpec{&texts::kClearFilesButton, "clear", &CFileSelectionPanel::ClearSelectedFiles}}) {
        auto* button = new QPushButton(text(*spec.caption), this);
        button->setObjectName(QString::fromLatin1(spec.name));
        // With autoDefault off, pressing Enter, for example in the path field, is not taken by one
        // of these buttons.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, spec.action);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(text(fileTypeLabel), this));
    typeRow->addWidget(typeBox, 1);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(text(texts::kFilePathLabel), this), 0, 0);
    grid->addLayout(typeRow, 0, 1);
    grid->addWidget(filesLabel, 0, 2);
    grid->addWidget(new QLabel(text(texts::kSelectFilesLabel), this), 0, 3);
    auto* folderColumn = new QVBoxLayout;
    folderColumn->addWidget(pathField_);
    folderColumn->addWidget(pathMessage_);
    folderColumn->addWidget(tree_, 1);
    grid->addLayout(folderColumn, 1, 0);
    grid->addWidget(folderList_, 1, 1);
    grid->addLayout(buttons, 1, 2);
    grid->addWidget(selectionList_, 1, 3);
    grid->setColumnStretch(0, 1);
}

QTableView* CFileSelectionPanel::CreateList(CFileInformationModel* model) {
    auto* list = new QTableView(this);
    list->setModel(model);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideMiddle);  // keeps a long name's start and its wavelength ending
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setHighlightSections(false);
    int width = 0;
    for (int column = 0; column < 3; ++column) {
        list->setColumnWidth(column, CFileInformationModel::kColumnWidths[column]);
        width += CFileInformationModel::kColumnWidths[column];
    }
    // The minimum width is the column widths (40 + 146 + 140 = 326) plus the scroll bar and both
    // frame edges, so all three columns fit.
    list->setMinimumWidth(width + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth());
    return list;
}

void CFileSelectionPanel::SetFolder(const std::string& folder) {
    folder_ = folder;
    pathField_->setText(QString::fromStdString(folder));
    pathMessage_->clear();
    pathMessage_->hide();
    // A path that the filesystem model does not know gives an invalid index. The tree then stays
    // where it is, but folder_ and the file list still change.
    const QModelIndex index = folders_->index(QString::fromStdString(folder));
    if (index.isValid()) {
        const QSignalBlocker quiet(tree_->selectionModel());
        tree_->setCurrentIndex(index);
        ScrollToFolder();
    }
    RefreshFolderFiles();
}

void CFileSelectionPanel::ScrollToFolder() {
    const QModelIndex index = folders_->index(QString::fromStdString(folder_));
    if (!index.isValid()) return;
    // Each ancestor is expanded first, because the row cannot be shown while a parent is
    // collapsed.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) tree_->expand(parent);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void CFileSelectionPanel::GoToTypedPath() {
    const std::string typed = pathField_->text().trimmed().toStdString();
    std::error_code error;
    // The error_code overload reports a failure as false instead of throwing. An empty field
    // counts as not a folder.
    if (!typed.empty() && std::filesystem::is_directory(typed, error)) {
        // A relative path is resolved against the current directory, and lexically_normal drops .
        // and .. parts.
        std::filesystem::path folder = std::filesystem::absolute(typed, error).lexically_normal();
        if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();  // "dir/" -> "dir"
        SetFolder(folder.string());
        return;
    }
    // The message quotes the trimmed text as typed. folder_ and both lists stay unchanged.
    const std::string format(TextOrBuiltIn(texts::kNotAFolder, language_));
    pathMessage_->setText(QString::fromStdString(FormatText(format.c_str(), typed.c_str())));
    pathMessage_->show();
}

QString CFileSelectionPanel::PathMessage() const {
    return pathMessage_->text();
}

void CFileSelectionPanel::RefreshFolderFiles() {
    // The array is replaced as a whole, so SetItemCount must follow: the model holds only a
    // reference and its old row count.
    folderFiles_ = lister_(folder_);
    folderModel_->SetItemCount();
}

void CFileSelectionPanel::AddFiles(const std::vector<size_t>& rows) {
    for (const size_t row : rows) {
        // Rows beyond the current folder list are skipped.
        if (row >= folderFiles_.Size()) continue;
        const CFileInformation& entry = folderFiles_.At(row);
        bool present = false;
        // This is a linear search using CFileInformation's ==. Entries appended earlier in this
        // same loop are searched too, so repeated rows add an entry only once.
        for (size_t k = 0; k < selectedFiles_.Size() && !present; ++k) present = selectedFiles_.At(k) == entry;
        if (!present) selectedFiles_.Append(entry);
    }
    selectionModel_->SetItemCount();
}

void CFileSelectionPanel::AddHighlightedFiles() {
    AddFiles(HighlightedRows(folderList_));
}

void CFileSelectionPanel::AddAllFiles() {
    std::vector<size_t> rows(folderFiles_.Size());
    for (size_t row = 0; row < rows.size(); ++row) rows[row] = row;
    AddFiles(rows);
}

void CFileSelectionPanel::DeleteHighlightedFiles() {
    const std::vector<size_t> rows = HighlightedRows(selectionList_);
    // Rows are removed from the highest down, so each removal leaves the lower rows still to
    // remove in place. For example, rows 1 and 3 remove 3 first, then 1.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) selectedFiles_.Remove(*row);
    selectionList_->clearSelection();
    selectionModel_->SetItemCount();
}

void CFileSelectionPanel::ClearSelectedFiles() {
    selectedFiles_.Clear();
    selectionModel_->SetItemCount();
}

}  // namespace lumetra
