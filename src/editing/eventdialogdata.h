// The data of the event dialog: what the add and modify commands put in, the texts its fields show,
// and the check of the typed texts that gives the values back or the message to show.
#pragma once

#include <string>

#include "model/traceset.h"
#include "text/language.h"

namespace lumetra {

enum class EventDialogMode { kAdd = 0, kModify = 1 };

struct EventDialogData {
    EventDialogMode mode = EventDialogMode::kAdd;
    int index = 0;             // row of the event; in add mode its insert position
    int type = kEventReflect;  // 0 loss, 1 gain, 2 reflective
    float distanceKm = 0;
    LengthUnit unit = LengthUnit::km;  // the fields show distances and attenuations in this unit
    float attenuation = 0;             // dB/km
    float loss = 0;                    // dB
    float reflectance = 0;             // dB
    float linkLoss = 0;                // dB, the row's cumulative loss
};

// The dialog's fields as shown or typed.
struct EventDialogFields {
    int typeItem = kEventReflect;  // 0..2
    std::string distance;          // in the unit
    std::string averageLoss;       // dB per unit
    std::string eventLoss;
    std::string returnLoss;
    std::string linkLoss;
};

// The type item shown for a type: 0..2 as they are, anything else as 2 (reflective).
int EventTypeItem(int type);

// The fields for the data: distance "%.5f" in the unit, the losses "%.3f", the attenuation per unit.
EventDialogFields EventFieldsOf(const EventDialogData& data);

// Distance bounds in km: 0 to the last sample; in modify mode the neighbours' positions.
struct DistanceBounds {
    double lowerKm = 0;
    double upperKm = 0;
};
DistanceBounds EventDistanceBounds(const EventDialogData& data, const TraceRecord& slot, double spacingM);

struct EventDialogCheck {
    bool accepted = false;
    EventDialogData values;  // the data with the typed values, when accepted
    std::string message;     // the message to show when refused (empty for the language without texts)
};

// Checks the typed fields in order: distance within the bounds (add mode: not within
// kMinEventGapSamples of an event), then average loss 0..100 dB/km, event loss -20..20 dB, return
// loss -100..100 dB and link loss 0..100 dB, bounds included. Each field is read by its leading
// number (0 when it has none) and converted back from the unit.
EventDialogCheck CheckEventDialog(const EventDialogData& shown, const EventDialogFields& typed, const TraceRecord& slot,
                                  double spacingM, UiLanguage language);

}  // namespace lumetra
