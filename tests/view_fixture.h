// Small builders for the trace view tests: a trace set and a view fitted to a given plot width.
#pragma once

#include <memory>

#include "model/traceset.h"
#include "view/traceview.h"

namespace lumetra::test {

// The client width whose plot is `plotWidth` columns wide (W = Wc - 374 - 40).
inline int ClientWidthFor(int plotWidth) {
    return plotWidth + 414;
}

inline std::unique_ptr<TraceSet> MakeSet(int traceCount = 1, uint16_t markerA = 1600, uint16_t markerB = 6400) {
    auto set = std::make_unique<TraceSet>();
    set->traceCount = static_cast<uint16_t>(traceCount);
    set->markerA = markerA;
    set->markerB = markerB;
    set->condition.sampleSpacing = 1.0;
    return set;
}

inline TraceView FittedView(const TraceSet& set, int plotWidth, int clientHeight = 650) {
    TraceView view;
    view.FitView(set, ClientWidthFor(plotWidth), clientHeight);
    return view;
}

}  // namespace lumetra::test
