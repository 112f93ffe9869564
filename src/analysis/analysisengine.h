// The two event-analysis engines and the run of the one chosen. The standard engine is the
// default; the enhanced engine (src/analysis/enhanced/) writes the same event rows.
#pragma once

#include <optional>
#include <string_view>

#include "analysis/analysisdriver.h"

namespace lumetra {

enum class AnalysisEngine { kStandard, kEnhanced };

// "standard" or "enhanced", as the command line and the report write it.
std::string_view EngineName(AnalysisEngine engine);
std::optional<AnalysisEngine> EngineNamed(std::string_view name);

// RunAnalysis with the engine: the standard one runs every stage of the purpose on the analysis
// object; the enhanced one analyses the current slot's samples and leaves the object as it was.
AnalysisOutcome RunAnalysisWith(AnalysisEngine engine, TraceSet& set, CAnalyse& a,
                                AnalysisPurpose purpose = AnalysisPurpose::kAnalyse);

}  // namespace lumetra
