// Texts of the bidirectional analysis: refusals, the averaged table and the command.
#pragma once

#include "text/language.h"

namespace lumetra::texts {

// Refusals; the %d and %.4f are filled with the values that made them.
inline constexpr TriText kBidirWavelengthsDiffer{
    "The traces are of different wavelengths (%d nm and %d nm): a bidirectional pair is one fiber measured "
    "from both ends at one wavelength.",
    "两条曲线的波长不同（%d nm 和 %d nm）：双向测试须为同一光纤、同一波长从两端测得的曲线。",
    "兩條曲線的波長不同（%d nm 和 %d nm）：雙向測試須為同一光纖、同一波長從兩端測得的曲線。"};
// The three %.4f values are, in this order, the length in km from end A, the length from end B and
// the largest difference allowed.
inline constexpr TriText kBidirLengthsDiffer{
    "The fiber lengths differ too much (%.4f km and %.4f km, at most %.4f km allowed): the traces are not the "
    "two ends of one fiber.",
    "两条曲线的光纤长度相差过大（%.4f km 和 %.4f km，最多允许 %.4f km）：它们不是同一光纤的两端。",
    "兩條曲線的光纖長度相差過大（%.4f km 和 %.4f km，最多允許 %.4f km）：它們不是同一光纖的兩端。"};
// %s takes the end's letter, as in "end A"; the Chinese forms put it straight before 端, so the
// argument must carry no word for "end" of its own.
inline constexpr TriText kBidirNoFiberEnd{
    "The analysis found no fiber end on the trace from end %s: the pair cannot be averaged.",
    "分析未在从%s端测得的曲线上找到光纤末端：无法进行双向平均。",
    "分析未在從%s端測得的曲線上找到光纖末端：無法進行雙向平均。"};
// %d is the wavelength in nm that was looked for in the file from end B; only that wavelength is
// skipped, not the whole pair.
inline constexpr TriText kBidirNoPartnerWavelength{
    "The file from end B holds no trace at %d nm: that wavelength is not averaged.",
    "B 端文件中没有 %d nm 的曲线：该波长不进行双向平均。", "B 端檔案中沒有 %d nm 的曲線：該波長不進行雙向平均。"};
// Shown when the averaged result is asked for before any pair exists, while kBidirNoTraces is
// shown before even the A trace is open.
inline constexpr TriText kBidirNothingAveraged{"No bidirectional pair has been averaged yet.", "尚未进行双向平均。",
                                               "尚未進行雙向平均。"};
inline constexpr TriText kBidirNoTraces{"Open the trace from end A first.", "请先打开从 A 端测得的曲线。",
                                        "請先開啟從 A 端測得的曲線。"};

// The command, its dialogs and the view.
inline constexpr TriText kBidirCommand{"Bidirectional…", "双向分析…", "雙向分析…"};
// Title of the dialog that opens the second file, the one measured from end B.
inline constexpr TriText kBidirOpenTitle{"Open the trace from end B", "打开从 B 端测得的曲线", "開啟從 B 端測得的曲線"};
inline constexpr TriText kBidirWindowTitle{"Bidirectional analysis", "双向分析", "雙向分析"};
// Label of the choice that draws B's trace mirrored onto A's distance, as kBidirPlotCaption
// describes.
inline constexpr TriText kBidirShowReversed{"Show B reversed over A", "在 A 上显示反向的 B", "在 A 上顯示反向的 B"};
// The three %.3f values are, in this order, the mean loss, the A→B loss and the B→A loss, all in
// dB.
inline constexpr TriText kBidirMeanLinkLoss{"Mean link loss: %.3f dB (A→B %.3f dB, B→A %.3f dB)",
                                            "平均链路损耗：%.3f dB（A→B %.3f dB，B→A %.3f dB）",
                                            "平均鏈路損耗：%.3f dB（A→B %.3f dB，B→A %.3f dB）"};
inline constexpr TriText kBidirSave{"Save Result…", "保存结果…", "儲存結果…"};
inline constexpr TriText kBidirClose{"Close", "关闭", "關閉"};
inline constexpr TriText kBidirPairTitle{"Bidirectional Test Report", "双向测试报告", "雙向測試報告"};
inline constexpr TriText kBidirFileA{"From end A: %s", "A 端测试：%s", "A 端測試：%s"};
inline constexpr TriText kBidirFileB{"From end B: %s", "B 端测试：%s", "B 端測試：%s"};
// The arguments are the wavelength in nm, the lengths in km from ends A and B, and the matching
// tolerance in metres (%.1f).
inline constexpr TriText kBidirPairFacts{
    "Wavelength: %d nm   Length A: %.4f km   Length B: %.4f km   Match within: %.1f m",
    "波长：%d nm   A 端长度：%.4f km   B 端长度：%.4f km   匹配容差：%.1f m",
    "波長：%d nm   A 端長度：%.4f km   B 端長度：%.4f km   匹配容差：%.1f m"};
inline constexpr TriText kBidirPlotCaption{"Trace from end A, and from end B reversed onto A's distance",
                                           "A 端曲线，以及反向映射到 A 端距离上的 B 端曲线",
                                           "A 端曲線，以及反向映射到 A 端距離上的 B 端曲線"};
inline constexpr TriText kBidirTableTitle{"Averaged event table", "双向平均事件表", "雙向平均事件表"};

// The averaged table.
inline constexpr TriText kBidirSeen{"Seen", "测得方向", "測得方向"};
inline constexpr TriText kBidirSeenBoth{"A+B", "A+B", "A+B"};
inline constexpr TriText kBidirSeenAOnly{"A only", "仅 A", "僅 A"};
inline constexpr TriText kBidirSeenBOnly{"B only", "仅 B", "僅 B"};
// The loss and reflectance columns come in threes: the value from A, the value from B, then their
// mean.
inline constexpr TriText kBidirLossAB{"A→B(dB)", "A→B(dB)", "A→B(dB)"};
inline constexpr TriText kBidirLossBA{"B→A(dB)", "B→A(dB)", "B→A(dB)"};
inline constexpr TriText kBidirLossMean{"Mean(dB)", "平均(dB)", "平均(dB)"};
inline constexpr TriText kBidirReflectanceA{"Refl. A(dB)", "反射 A(dB)", "反射 A(dB)"};
inline constexpr TriText kBidirReflectanceB{"Refl. B(dB)", "反射 B(dB)", "反射 B(dB)"};
inline constexpr TriText kBidirReflectanceMean{"Mean Refl.(dB)", "平均反射(dB)", "平均反射(dB)"};

}  // namespace lumetra::texts
