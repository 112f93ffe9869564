/*
 * Builds the preview window from a toolbar, whose actions come from a fixed table, and a page view
 * below it. SetPrintJob must run before any step: it stores the renderer, copies the request,
 * creates the navigation and gives the view a drawer. That drawer lets the navigation prepare the
 * screen page in request_ before rendering it. Each step moves the navigation, then Refresh
 * updates the buttons and has the view redraw. Printing works on another copy of the request.
 */
#include "dialogs/preparent.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include "dialogs/pregoto.h"
#include "dialogs/preview.h"
#include "dialogs/printonprinter.h"
#include "dialogs/prompts.h"
#include "text/previewtexts.h"

namespace lumetra {

namespace {

// One toolbar entry: its command, object name, icon resource path and tool tip text.
struct StepButton {
    CPreParent::Step step;
    const char* name;
    const char* icon;
    const TriText* tip;
};

// Listed in Step order, which sets the button order; actions_ is indexed by the step value, not by
// position in this table.
constexpr std::array<StepButton, CPreParent::kStepCount> kButtons = {{
    {CPreParent::Step::FirstFile, "firstFile", ":/icons/preview-first.svg", &texts::kPreviewFirstFileTip},
    {CPreParent::Step::PreviousPage, "previousPage", ":/icons/preview-previous.svg", &texts::kPreviewPreviousPageTip},
    {CPreParent::Step::GoTo, "goTo", ":/icons/preview-goto.svg", &texts::kPreviewGoToTip},
    {CPreParent::Step::NextPage, "nextPage", ":/icons/preview-next.svg", &texts::kPreviewNextPageTip},
    {CPreParent::Step::LastFile, "lastFile", ":/icons/preview-last.svg", &texts::kPreviewLastFileTip},
    {CPreParent::Step::Close, "close", ":/icons/preview-close.svg", &texts::kPreviewCloseTip},
    {CPreParent::Step::Print, "print", ":/icons/preview-print.svg", &texts::kPreviewPrintTip},
}};

}  // namespace

CPreParent::CPreParent(UiLanguage language, WindowPrompts& prompts, QWidget* parent)
    : QDialog(parent), language_(language), prompts_(prompts), request_(MakePrintRequest()) {
    // If SelectText gives no caption for the language, the window keeps its default title; tool
    // tips below work the same way.
    if (const auto caption = SelectText(texts::kPreviewCaption, language)) setWindowTitle(QString::fromUtf8(*caption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);

    toolbar_ = new QToolBar(this);
    toolbar_->setIconSize(QSize(24, 24));
    for (const StepButton& button : kButtons) {
        QAction* action = toolbar_->addAction(QIcon(QString::fromLatin1(button.icon)), QString());
        action->setObjectName(QString::fromLatin1(button.name));
        if (const auto tip = SelectText(*button.tip, language)) action->setToolTip(QString::fromUtf8(*tip));
        connect(action, &QAction::triggered, this, [this, step = button.step] { RunStep(step); });
        // Stores each action at its step's index, so Action(step) finds it directly.
        actions_[static_cast<size_t>(button.step)] = action;
    }
    view_ = new CPreView(this);

    // The page view fills the window below the toolbar, 2 pixels apart.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(toolbar_);
    layout->addWidget(view_, 1);
}

CPreParent::~CPreParent() = default;

void CPreParent::SetPrintJob(PageRenderer renderer, const PrintRequest& request, int tracesPerPageSelector) {
    renderer_ = std::move(renderer);
    *request_ = request;
    // emplace replaces the navigation of any earlier job.
    navigation_.emplace(request, tracesPerPageSelector);
    // The drawer runs whenever the view needs a fresh page image. It writes the current page's
    // setup into request_ just before the renderer reads it.
    view_->SetPageDrawer([this](PageSink& sink) {
        navigation_->PrepareScreenPage(*request_);
        renderer_(sink, *request_);
    });
    Refresh();
}

bool CPreParent::IsEnabled(Step step) const {
    return Action(step)->isEnabled();
}

void CPreParent::RunStep(Step step) {
    // Also does nothing before SetPrintJob, because navigation_ is still empty then.
    if (!IsEnabled(step) || !navigation_) return;
    switch (step) {
    case Step::FirstFile:
        navigation_->FirstOrPreviousFile();
        break;
    case Step::PreviousPage:
        navigation_->PreviousPage();
        break;
    case Step::GoTo:
        GoToCommand();
        break;
    case Step::NextPage:
        navigation_->NextPage();
        break;
    case Step::LastFile:
        navigation_->LastOrNextFile();
        break;
    // Close and Print return without Refresh: Close ends the dialog, and printing does not move
    // the shown page.
    case Step::Close:
        reject();
        return;
    case Step::Print:
        PrintCommand();
        return;
    }
    Refresh();
}

void CPreParent::GoToCommand() {
    CPreGoto dialog(language_, navigation_->GoToMaximum(), navigation_->GoToNumber(), this);
    // The navigation moves only when the dialog is accepted; RunStep refreshes either way.
    if (prompts_.RunModal(dialog) == QDialog::Accepted) navigation_->GoTo(dialog.Number());
}

void CPreParent::PrintCommand() {
    // PreparePrinting changes a separate copy, so request_ still holds the screen page's setup
    // afterwards.
    const auto printed = MakePrintRequest();
    *printed = *request_;
    navigation_->PreparePrinting(*printed);
    PrintOnChosenPrinter(this, prompts_, renderer_, *printed);
}

// Only the four moving buttons depend on the navigation; GoTo, Close and Print are never disabled
// here.
void CPreParent::Refresh() {
    const PreviewButtons buttons = navigation_->Buttons();
    Action(Step::FirstFile)->setEnabled(buttons.firstFile);
    Action(Step::PreviousPage)->setEnabled(buttons.previousPage);
    Action(Step::NextPage)->setEnabled(buttons.nextPage);
    Action(Step::LastFile)->setEnabled(buttons.lastFile);
    view_->PageChanged();
}

}  // namespace lumetra
