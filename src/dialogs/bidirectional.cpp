#include "dialogs/bidirectional.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "bidir/bidirjudgement.h"
#include "bidir/bidirrows.h"
#include "criteria/judgementtexts.h"
#include "dialogs/dialogsupport.h"
#include "text/bidirtexts.h"
#include "text/format.h"

namespace lumetra {

namespace {

const QColor kSectionRowColour(240, 240, 240);
const QColor kOneSidedColour(255, 236, 200);
const QColor kFailingColour(200, 0, 0);

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

void FillTable(QTableWidget& table, const BidirResult& result, const LinkJudgement* judgement, UiLanguage language) {
    const BidirCells headers = BidirTableHeaders(language);
    std::vector<BidirTableRow> rows = BidirTableRows(result, language);
    if (judgement) MarkJudgedBidirRows(rows, *judgement, language);
    table.setColumnCount(kBidirColumns);
    table.setRowCount(static_cast<int>(rows.size()));
    for (int c = 0; c < kBidirColumns; ++c) table.setHorizontalHeaderItem(c, new QTableWidgetItem(Q(headers[c])));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const BidirTableRow& row = rows[r];
        const bool oneSided = !row.section && result.events[row.event].seen != BidirSeen::kBoth;
        for (int c = 0; c < kBidirColumns; ++c) {
            auto* item = new QTableWidgetItem(Q(row.cells[c]).trimmed());
            item->setTextAlignment(Qt::AlignCenter);
            if (row.section) item->setBackground(kSectionRowColour);
            if (oneSided) item->setBackground(kOneSidedColour);
            if (row.failing[c]) item->setForeground(kFailingColour);
            if (!row.limits.empty()) item->setToolTip(Q(row.limits));
            table.setItem(r, c, item);
        }
    }
    table.verticalHeader()->hide();
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.resizeColumnsToContents();
}

}  // namespace

CBidirectionalDlg::CBidirectionalDlg(const BidirResult& result, const LinkJudgement* judgement, UiLanguage language,
                                     bool reversedShown, std::function<void(bool)> showReversed,
                                     std::function<void()> save, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QTextOrBuiltIn(texts::kBidirWindowTitle, language));
    auto* layout = new QVBoxLayout(this);
    auto* facts = new QLabel(this);
    facts->setObjectName(QStringLiteral("pairLabel"));
    facts->setText(
        Q(FormatText(std::string(TextOrBuiltIn(texts::kBidirFileA, language)).c_str(), result.nameA.c_str())) +
        QStringLiteral("    ") +
        Q(FormatText(std::string(TextOrBuiltIn(texts::kBidirFileB, language)).c_str(), result.nameB.c_str())) +
        QStringLiteral("\n") +
        Q(FormatText(std::string(TextOrBuiltIn(texts::kBidirPairFacts, language)).c_str(), result.wavelengthNm,
                     result.lengthAKm, result.lengthBKm, result.toleranceKm * 1000)));
    layout->addWidget(facts);

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("bidirTable"));
    FillTable(*table_, result, judgement, language);
    layout->addWidget(table_, 1);

    auto* linkLoss = new QLabel(Q(BidirLinkLossLine(result, language)), this);
    linkLoss->setObjectName(QStringLiteral("linkLossLabel"));
    layout->addWidget(linkLoss);
    if (judgement) {
        auto* verdict = new QLabel(Q(VerdictLine(*judgement, language)), this);
        verdict->setObjectName(QStringLiteral("verdictLabel"));
        verdict->setTextFormat(Qt::PlainText);
        verdict->setWordWrap(true);
        if (!judgement->Pass()) verdict->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
        layout->addWidget(verdict);
    }

    auto* buttons = new QHBoxLayout;
    auto* reversed = new QCheckBox(QTextOrBuiltIn(texts::kBidirShowReversed, language), this);
    reversed->setObjectName(QStringLiteral("showReversedBox"));
    reversed->setChecked(reversedShown);
    connect(reversed, &QCheckBox::toggled, this, [showReversed](bool checked) { showReversed(checked); });
    buttons->addWidget(reversed);
    buttons->addStretch(1);
    auto* saveButton = new QPushButton(QTextOrBuiltIn(texts::kBidirSave, language), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(saveButton, &QPushButton::clicked, this, [save] { save(); });
    buttons->addWidget(saveButton);
    auto* close = new QPushButton(QTextOrBuiltIn(texts::kBidirClose, language), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 520);
}

}  // namespace lumetra
