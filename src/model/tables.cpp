#include "model/tables.h"

namespace lumetra {

GroupIndexTable InitialGroupIndexTable() {
    GroupIndexTable table;
    table.fill(1.46f);
    table[6] = 1.468f;
    return table;
}

int WavelengthNmOf(int wavelengthIndex) {
    return (wavelengthIndex >= 0 && wavelengthIndex < kWavelengthCount) ? kWavelengthNm[wavelengthIndex] : 0;
}

double RangeInUnit(uint16_t rangeIndex, LengthUnit unit) {
    const int index = rangeIndex < kRangeCount ? rangeIndex : 5;
    switch (unit) {
    case LengthUnit::kft:
        return kRangeKft[index];
    case LengthUnit::mi:
        return kRangeMi[index];
    case LengthUnit::km:
        break;
    }
    return kRangeKm[index];
}

}  // namespace lumetra
