// CPreParent: the print preview window. It shows one page of a print job at a time in its page
// view, steps through files (or groups of files sharing a sheet) and pages with its toolbar, jumps
// to a file with the go-to dialog, and prints the whole job. It works on its own copy of the
// request, so nothing it changes reaches the caller.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <optional>

#include "paint/runprintjob.h"
#include "print/previewnavigation.h"
#include "print/printrequest.h"
#include "text/language.h"

class QAction;
class QToolBar;

namespace lumetra {

class CPreView;
class WindowPrompts;

class CPreParent : public QDialog {
    Q_OBJECT
public:
    // The toolbar's commands, in button order.
    enum class Step { FirstFile, PreviousPage, GoTo, NextPage, LastFile, Close, Print };
    static constexpr int kStepCount = 7;

    // prompts answers the print dialog, shows messages and runs the go-to dialog.
    CPreParent(UiLanguage language, WindowPrompts& prompts, QWidget* parent = nullptr);
    ~CPreParent() override;

    // Before the window is shown: the renderer of the job's pages, a copy of its request and, for a
    // file-list job, the traces-per-page selector.
    void SetPrintJob(PageRenderer renderer, const PrintRequest& request, int tracesPerPageSelector);

    // Runs a toolbar command as its button does; nothing while the button is disabled.
    void RunStep(Step step);
    bool IsEnabled(Step step) const;

    const PreviewNavigation& Navigation() const { return *navigation_; }
    CPreView* View() const { return view_; }
    QAction* Action(Step step) const { return actions_[static_cast<size_t>(step)]; }

private:
    void GoToCommand();
    void PrintCommand();
    // Button states and the page after every change.
    void Refresh();

    UiLanguage language_;
    WindowPrompts& prompts_;
    PageRenderer renderer_;
    std::unique_ptr<PrintRequest> request_;
    std::optional<PreviewNavigation> navigation_;
    QToolBar* toolbar_ = nullptr;
    CPreView* view_ = nullptr;
    std::array<QAction*, kStepCount> actions_{};
};

}  // namespace lumetra
