// Texts of judging a link against a criteria set and of the bend check.
#pragma once

#include "text/language.h"

namespace lumetra::texts {

inline constexpr TriText kCriteriaMenu{"Criteria", "判定标准", "判定標準"};
inline constexpr TriText kCriteriaNone{"No criteria", "不判定", "不判定"};
inline constexpr TriText kCriteriaFromFile{"From file...", "从文件...", "從檔案..."};
inline constexpr TriText kCriteriaFileFilter{"Criteria sets (*.json)", "判定标准 (*.json)", "判定標準 (*.json)"};

inline constexpr TriText kVerdictPass{"PASS", "合格", "合格"};
inline constexpr TriText kVerdictFail{"FAIL", "不合格", "不合格"};
inline constexpr TriText kRowPass{"pass", "合格", "合格"};
inline constexpr TriText kRowFail{"FAIL", "不合格", "不合格"};
inline constexpr TriText kBendMark{"Bend", "弯曲", "彎曲"};
inline constexpr TriText kResultColumn{"Result", "判定", "判定"};
inline constexpr TriText kLimitColumn{"Limit", "限值", "限值"};
inline constexpr TriText kVerdictRow{"Verdict", "结论", "結論"};
inline constexpr TriText kNothingJudged{"no limit applies", "无适用限值", "無適用限值"};

// The report page's verdict line: "Criteria: " before the verdict, and what the fail mark means.
inline constexpr TriText kReportCriteria{"Criteria: ", "判定标准：", "判定標準："};
inline constexpr TriText kReportFailMarkLegend{"value outside its limit", "超出限值", "超出限值"};

// What a check held: the names in failure reasons and limit cells.
inline constexpr TriText kCheckConnectorLoss{"connector loss", "连接器损耗", "連接器損耗"};
inline constexpr TriText kCheckSpliceLoss{"splice loss", "熔接损耗", "熔接損耗"};
inline constexpr TriText kCheckReturnLoss{"return loss", "回波损耗", "回波損耗"};
inline constexpr TriText kCheckAttenuation{"attenuation", "衰减系数", "衰減係數"};
inline constexpr TriText kCheckLinkLoss{"link loss", "链路损耗", "鏈路損耗"};
inline constexpr TriText kCheckBend{"bend", "弯曲", "彎曲"};

// "event %d", "section %d-%d", "link": where a failure lies.
inline constexpr TriText kWhereEvent{"event %d", "事件 %d", "事件 %d"};
inline constexpr TriText kWhereSection{"section %d-%d", "区段 %d-%d", "區段 %d-%d"};
inline constexpr TriText kWhereLink{"link", "链路", "鏈路"};

}  // namespace lumetra::texts
