#include "app/sidepanel.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <span>

#include "text/mainwindowtexts.h"

namespace lumetra {

namespace {

struct Caption {
    int id;
    const TriText* text;
};

constexpr std::array<Caption, CSidePanel::kGroupCount> kGroups = {
    {{ids::kTestConditionGroup, &texts::kTestConditionGroup},
     {ids::kFiberGroup, &texts::kFiberInformationGroup},
     {ids::kFileGroup, &texts::kFileGroup}}};

constexpr std::array<Caption, CSidePanel::kRowCount> kLabels = {{
    {1014, &texts::kWaveLabel},
    {1016, &texts::kModeLabel},
    {1018, &texts::kRangeLabel},
    {1020, &texts::kAverageTimeLabel},
    {1022, &texts::kPulseLabel},
    {1024, &texts::kIorLabel},
    {1026, &texts::kHelixLabel},
    {1036, &texts::kLengthUnitLabel},
    {1028, &texts::kResolutionModeLabel},
    {1045, &texts::kCableNoLabel},
    {1047, &texts::kFiberNoLabel},
    {1049, &texts::kFiberTypeLabel},
    {1051, &texts::kOperatorLabel},
    {1031, &texts::kFileNameLabel},
    {1033, &texts::kFileDateLabel},
}};

struct Value {
    int id;
    std::string SidePanelTexts::*text;
};

constexpr std::array<Value, CSidePanel::kRowCount> kValues = {{
    {1015, &SidePanelTexts::wavelength},
    {1017, &SidePanelTexts::testMode},
    {1019, &SidePanelTexts::range},
    {1021, &SidePanelTexts::averagingTime},
    {1023, &SidePanelTexts::pulse},
    {1025, &SidePanelTexts::groupIndex},
    {1027, &SidePanelTexts::helixFactor},
    {1037, &SidePanelTexts::lengthUnit},
    {1029, &SidePanelTexts::resolutionMode},
    {1046, &SidePanelTexts::cableId},
    {1048, &SidePanelTexts::fiberId},
    {1050, &SidePanelTexts::fiberType},
    {1052, &SidePanelTexts::operatorName},
    {1032, &SidePanelTexts::fileName},
    {1034, &SidePanelTexts::fileDate},
}};

// The resolution-mode row stays hidden.
constexpr int kHiddenIds[] = {1028, 1029};

// The fiber values are emptied with the captions.
constexpr int kFiberValueIds[] = {1046, 1048, 1050, 1052};

bool Contains(std::span<const int> ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

CSidePanel::CSidePanel(QWidget* client, UiLanguage language) : language_(language) {
    // Group boxes first so that the rows lie above them.
    for (size_t i = 0; i < kGroups.size(); ++i) {
        groups_[i] = new QGroupBox(client);
        groups_[i]->setObjectName(QStringLiteral("group%1").arg(kGroups[i].id));
    }
    for (size_t i = 0; i < kLabels.size(); ++i) {
        labels_[i] = new QLabel(client);
        labels_[i]->setObjectName(QStringLiteral("label%1").arg(kLabels[i].id));
        if (Contains(kHiddenIds, kLabels[i].id)) labels_[i]->hide();
    }
    for (size_t i = 0; i < kValues.size(); ++i) {
        values_[i] = new QLabel(client);
        values_[i]->setObjectName(QStringLiteral("value%1").arg(kValues[i].id));
        values_[i]->setTextFormat(Qt::PlainText);
        if (Contains(kHiddenIds, kValues[i].id)) values_[i]->hide();
    }
    verdict_ = new QLabel(client);
    verdict_->setObjectName(QStringLiteral("verdictLine"));
    verdict_->setTextFormat(Qt::PlainText);
}

void CSidePanel::SetCaptions() {
    auto text = [this](const TriText& caption) { return QString::fromUtf8(TextOrBuiltIn(caption, language_)); };
    for (size_t i = 0; i < kGroups.size(); ++i) groups_[i]->setTitle(text(*kGroups[i].text));
    for (size_t i = 0; i < kLabels.size(); ++i) labels_[i]->setText(text(*kLabels[i].text));
    for (size_t i = 0; i < kValues.size(); ++i) {
        if (!Contains(kFiberValueIds, kValues[i].id)) continue;
        fullValues_[i].clear();
        ShowFitted(i);
    }
}

void CSidePanel::Show(const SidePanelTexts& panel) {
    for (size_t i = 0; i < kValues.size(); ++i) {
        fullValues_[i] = QString::fromStdString(panel.*kValues[i].text);
        ShowFitted(i);
    }
    const QString verdict = QString::fromStdString(panel.verdict);
    verdict_->setText(verdict);
    verdict_->setToolTip(verdict);
    verdict_->setStyleSheet(panel.verdictPasses ? QString() : QStringLiteral("color: rgb(200, 0, 0);"));
}

void CSidePanel::ShowFitted(size_t i) {
    QLabel& value = *values_[i];
    const QString& full = fullValues_[i];
    const QString shown = value.fontMetrics().elidedText(full, Qt::ElideMiddle, value.width());
    value.setText(shown);
    value.setToolTip(shown == full ? QString() : full);
}

void CSidePanel::Place(const MainWindowLayout& layout) {
    auto place = [&layout](QWidget* widget, int id) {
        if (const auto rect = layout.RectOf(id)) widget->setGeometry(*rect);
    };
    for (size_t i = 0; i < kGroups.size(); ++i) place(groups_[i], kGroups[i].id);
    for (size_t i = 0; i < kLabels.size(); ++i) place(labels_[i], kLabels[i].id);
    for (size_t i = 0; i < kValues.size(); ++i) {
        place(values_[i], kValues[i].id);
        ShowFitted(i);
    }
    place(verdict_, ids::kVerdictLine);
}

}  // namespace lumetra
