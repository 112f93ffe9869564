#include "app/sidepanel.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "app/lumetralayout.h"
#include "text/mainwindowtexts.h"

namespace lumetra {

namespace {

struct Caption {
    int id;
    const TriText* text;
};

constexpr Caption kGroups[] = {{ids::kTestConditionGroup, &texts::kTestConditionGroup},
                               {ids::kFiberGroup, &texts::kFiberInformationGroup},
                               {ids::kFileGroup, &texts::kFileGroup}};

constexpr Caption kLabels[] = {
    {1014, &texts::kWaveLabel},        {1016, &texts::kModeLabel},       {1018, &texts::kRangeLabel},
    {1020, &texts::kAverageTimeLabel}, {1022, &texts::kPulseLabel},      {1024, &texts::kIorLabel},
    {1026, &texts::kHelixLabel},       {1036, &texts::kLengthUnitLabel}, {1028, &texts::kResolutionModeLabel},
    {1045, &texts::kCableNoLabel},     {1047, &texts::kFiberNoLabel},    {1049, &texts::kFiberTypeLabel},
    {1051, &texts::kOperatorLabel},    {1031, &texts::kFileNameLabel},   {1033, &texts::kFileDateLabel},
};

struct Value {
    int id;
    std::string SidePanelTexts::*text;
};

constexpr Value kValues[] = {
    {1015, &SidePanelTexts::wavelength},     {1017, &SidePanelTexts::testMode},
    {1019, &SidePanelTexts::range},          {1021, &SidePanelTexts::averagingTime},
    {1023, &SidePanelTexts::pulse},          {1025, &SidePanelTexts::groupIndex},
    {1027, &SidePanelTexts::helixFactor},    {1037, &SidePanelTexts::lengthUnit},
    {1029, &SidePanelTexts::resolutionMode}, {1046, &SidePanelTexts::cableId},
    {1048, &SidePanelTexts::fiberId},        {1050, &SidePanelTexts::fiberType},
    {1052, &SidePanelTexts::operatorName},   {1032, &SidePanelTexts::fileName},
    {1034, &SidePanelTexts::fileDate},
};

// The resolution-mode row stays hidden.
constexpr int kHiddenIds[] = {1028, 1029};

constexpr int kFiberValueIds[] = {1046, 1048, 1050, 1052};

}  // namespace

CSidePanel::CSidePanel(QWidget* client, std::map<int, QWidget*>& controls, UiLanguage language)
    : language_(language), controls_(controls) {
    // Group boxes first so that the rows lie above them.
    for (const Caption& group : kGroups) {
        auto* box = new QGroupBox(client);
        box->setObjectName(QStringLiteral("group%1").arg(group.id));
        controls_[group.id] = box;
    }
    for (const Caption& label : kLabels) {
        auto* widget = new QLabel(client);
        widget->setObjectName(QStringLiteral("label%1").arg(label.id));
        controls_[label.id] = widget;
    }
    for (const Value& value : kValues) {
        auto* widget = new QLabel(client);
        widget->setObjectName(QStringLiteral("value%1").arg(value.id));
        widget->setTextFormat(Qt::PlainText);
        controls_[value.id] = widget;
        values_[value.id] = widget;
    }
    for (const int id : kHiddenIds) controls_[id]->hide();
}

void CSidePanel::SetCaptions() {
    auto Text = [this](const TriText& text) { return QString::fromUtf8(texts::CaptionText(text, language_)); };
    for (const Caption& group : kGroups) static_cast<QGroupBox*>(controls_[group.id])->setTitle(Text(*group.text));
    for (const Caption& label : kLabels) static_cast<QLabel*>(controls_[label.id])->setText(Text(*label.text));
    for (const int id : kFiberValueIds) values_[id]->clear();
}

void CSidePanel::Show(const SidePanelTexts& panel) {
    for (const Value& value : kValues) values_[value.id]->setText(QString::fromStdString(panel.*value.text));
}

}  // namespace lumetra
