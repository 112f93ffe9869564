#include "analysis/analysisengine.h"

#include "analysis/enhanced/enhancedanalysis.h"
#include "model/slotselection.h"

namespace lumetra {

std::string_view EngineName(AnalysisEngine engine) {
    return engine == AnalysisEngine::kEnhanced ? "enhanced" : "standard";
}

std::optional<AnalysisEngine> EngineNamed(std::string_view name) {
    if (name == "standard") return AnalysisEngine::kStandard;
    if (name == "enhanced") return AnalysisEngine::kEnhanced;
    return std::nullopt;
}

AnalysisOutcome RunAnalysisWith(AnalysisEngine engine, TraceSet& set, CAnalyse& a, AnalysisPurpose purpose) {
    if (engine == AnalysisEngine::kStandard) return RunAnalysis(set, a, purpose);
    AnalysisOutcome outcome;
    if (set.traceCount == 0) return outcome;
    if (set.currentSlot >= set.traceCount) SelectSlot(set, 0);
    const AnalysisInputs in = PrepareAnalysisInputs(set);
    outcome.ran = true;
    outcome.launchReceiveStatus = RunEnhancedAnalysis(set.Current(), in);
    return outcome;
}

}  // namespace lumetra
