#include "app/lumetradlg.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

#include "app/appidentity.h"
#include "app/commandbar.h"
#include "app/criteriamenu.h"
#include "app/eventtablemodel.h"
#include "app/filelistmodel.h"
#include "app/lumetralayout.h"
#include "app/sidepanel.h"
#include "controls/traceviewwidget.h"
#include "paint/fonts.h"
#include "text/criteriatexts.h"
#include "text/mainwindowtexts.h"

// Resources of a static library are registered explicitly, outside any namespace.
static void InitLumetraResources() {
    Q_INIT_RESOURCE(lumetra);
}

namespace lumetra {

namespace {

constexpr QSize kInitialSize(940, 650);
constexpr int kFileListNumberWidth = 60;
constexpr int kFileListNameWidth = 270;

QTableView* CreateReportList(QWidget* parent, QAbstractItemModel* model, const QString& name) {
    auto* list = new QTableView(parent);
    list->setObjectName(name);
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->horizontalHeader()->setSectionsMovable(true);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return list;
}

}  // namespace

CLumetraDlg::CLumetraDlg(TextSettings text, std::unique_ptr<WindowPrompts> prompts, QWidget* parent)
    : QWidget(parent), prompts_(std::move(prompts)), session_(std::move(text)) {
    InitLumetraResources();
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);

    ResizeCentred(kInitialSize);
    const UiLanguage language = session_.Text().language;
    setFont(ControlFont(language));
    CreateControls();
    commandBar_->MenuBar()->setFont(QApplication::font());

    if (const auto caption = SelectText(texts::kWindowCaption, language)) caption_ = QString::fromUtf8(*caption);
    SetTexts();

    sidePanel_->Show(session_.SidePanel());
    ShowChangeState();
    ApplyLayout();
    qApp->installEventFilter(this);
}

CLumetraDlg::~CLumetraDlg() = default;

bool CLumetraDlg::ChooseCriteria(const std::string& nameOrFile) {
    const SessionOutcome outcome = nameOrFile.empty() ? session_.ClearCriteria() : session_.UseCriteria(nameOrFile);
    Apply(outcome);
    const auto& criteria = session_.Criteria();
    criteriaMenu_->ShowChosen(criteria ? criteria->name : std::string());
    return !outcome.refused;
}

void CLumetraDlg::CreateControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->installEventFilter(this);
    traceView_ = new TraceViewWidget(session_, client_);
    traceView_->setObjectName(QStringLiteral("traceView"));
    connect(traceView_, &TraceViewWidget::messageRequested, this, [this](const QString& text) { ShowMessage(text); });
    connect(traceView_, &TraceViewWidget::plotClicked, this, [this](int x, int y) { Apply(session_.ClickPlot(x, y)); });
    const UiLanguage language = session_.Text().language;
    commandBar_ = new CCommandBar(this, client_, language, [this](Command command) { RunCommand(command); });
    ShowEngineChoice();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(commandBar_->MenuBar());
    criteriaMenu_ = new CCriteriaMenu(
        commandBar_->MenuBar(), language,
        [this] {
            const FileFilter filter{
                QString::fromUtf8(TextOrBuiltIn(texts::kCriteriaFileFilter, session_.Text().language)),
                QStringLiteral("json")};
            return QFile::encodeName(prompts_->ChooseOpenFile(this, filter)).toStdString();
        },
        [this](const std::string& nameOrFile) { return ChooseCriteria(nameOrFile); });
    layout->addWidget(client_);

    sidePanel_ = std::make_unique<CSidePanel>(client_, language);

    eventModel_ = new CEventTableModel(language, this);
    eventTable_ = CreateReportList(client_, eventModel_, QStringLiteral("eventTable"));
    connect(eventTable_, &QTableView::clicked, this, [this](const QModelIndex& index) { ClickEventRow(index.row()); });

    fileModel_ = new CFileListModel(language, this);
    fileList_ = CreateReportList(client_, fileModel_, QStringLiteral("fileList"));
    connect(fileList_, &QTableView::clicked, this, [this](const QModelIndex& index) { ClickFileListRow(index.row()); });

    // Tab moves between the tables and the buttons below them; the focused table is framed in the
    // highlight colour (the buttons show their own focus).
    client_->setStyleSheet(QStringLiteral("QTableView:focus { border: 2px solid palette(highlight); }"));

    fileListLabel_ = new QLabel(client_);
    fileListLabel_->setObjectName(QStringLiteral("label%1").arg(ids::kFileListLabel));
    addButton_ = new QPushButton(client_);
    addButton_->setObjectName(QStringLiteral("button%1").arg(ids::kAddButton));
    connect(addButton_, &QPushButton::clicked, this, &CLumetraDlg::AddFilesCommand);
    clearButton_ = new QPushButton(client_);
    clearButton_->setObjectName(QStringLiteral("button%1").arg(ids::kClearButton));
    connect(clearButton_, &QPushButton::clicked, this, &CLumetraDlg::ClearFileList);
    for (QPushButton* button : {addButton_, clearButton_}) button->setAutoDefault(false);
}

void CLumetraDlg::SetTexts() {
    const auto caption = [this](const TriText& text) {
        return QString::fromUtf8(TextOrBuiltIn(text, session_.Text().language));
    };
    sidePanel_->SetCaptions();
    fileListLabel_->setText(caption(texts::kFileListLabel));
    addButton_->setText(caption(texts::kAddButton));
    clearButton_->setText(caption(texts::kClearButton));

    if (fileModel_->columnCount() > 0) {
        fileList_->horizontalHeader()->resizeSection(0, kFileListNumberWidth);
        fileList_->horizontalHeader()->resizeSection(1, kFileListNameWidth);
    }
    eventModel_->SetHeaders(session_.Traces().condition.lengthUnit);
    commandBar_->SetTexts();
}

void CLumetraDlg::ResizeCentred(QSize size) {
    resize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

QSize CLumetraDlg::ClientSize() const {
    return client_->size();
}

void CLumetraDlg::ApplyLayout() {
    const MainWindowLayout layout = ComputeLayout(client_->size(), session_.Text().Chinese());
    commandBar_->Place(layout);
    sidePanel_->Place(layout);
    const std::pair<QWidget*, int> own[] = {{eventTable_, ids::kEventTable},
                                            {fileListLabel_, ids::kFileListLabel},
                                            {addButton_, ids::kAddButton},
                                            {clearButton_, ids::kClearButton},
                                            {fileList_, ids::kFileList}};
    for (const auto& [widget, id] : own) {
        if (const auto rect = layout.RectOf(id)) widget->setGeometry(*rect);
    }
    const std::array<QWidget*, 4> fileListBlock{fileListLabel_, addButton_, clearButton_, fileList_};
    for (QWidget* widget : fileListBlock) widget->setVisible(layout.fileListShown);
    QHeaderView* header = eventTable_->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        header->resizeSection(column, layout.eventColumnWidths[column]);
    }
    for (QTableView* list : {eventTable_, fileList_}) {
        list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    }
    Apply(session_.FitView(client_->width(), client_->height()));
    traceView_->PlaceInClient(client_->size());
    update();
}

bool CLumetraDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        ApplyLayout();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    return HandleKey(key->key());
}

void CLumetraDlg::Apply(const SessionOutcome& outcome) {
    for (const std::string& message : outcome.messages) ShowMessage(message);
    if (outcome.tracesReplaced) eventModel_->SetHeaders(session_.Traces().condition.lengthUnit);
    if (outcome.sidePanel) sidePanel_->Show(session_.SidePanel());
    if (outcome.eventRows) {
        eventModel_->ReplaceRows(session_.EventRows());
        if (eventModel_->rowCount() > 0) eventTable_->selectRow(0);
    }
    if (outcome.redraw) traceView_->update();
    ShowChangeState();
}

void CLumetraDlg::ShowMessage(const std::string& text) {
    ShowMessage(QString::fromStdString(text));
}

void CLumetraDlg::ShowMessage(const QString& text) {
    // A language without texts leaves its messages out.
    if (!text.isEmpty()) prompts_->ShowMessage(this, text);
}

}  // namespace lumetra
