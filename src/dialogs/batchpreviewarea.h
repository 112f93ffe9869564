// The two pictures at the bottom of the batch print dialog: the preview of one listed file (its
// curves and acquisition values) and the sketch of the page the chosen print type prints.
#pragma once

#include <QWidget>

#include "model/traceset.h"
#include "text/language.h"

namespace lumetra {

class CBatchPreviewArea : public QWidget {
    Q_OBJECT
public:
    CBatchPreviewArea(UiLanguage language, QWidget* parent = nullptr);
    // Shows the traces of preview (which must outlive the area), or nothing for nullptr.
    void Show(const TraceSet* preview);
    bool Loaded() const { return preview_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UiLanguage language_;
    const TraceSet* preview_ = nullptr;
};

class CPrintTypeSketch : public QWidget {
    Q_OBJECT
public:
    explicit CPrintTypeSketch(QWidget* parent = nullptr);
    void SetPrintType(int printType);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int printType_ = 1;
};

}  // namespace lumetra
