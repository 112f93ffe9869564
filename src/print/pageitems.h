// A printed page as a description: texts, lines, rectangles and plots placed in millimetres on an
// A4 portrait page. The layout computes it without painting; the renderer converts millimetres to
// device units once and paints the items in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "print/plotlayout.h"

namespace lumetra {

inline constexpr double kPageWidthMm = 210;
inline constexpr double kPageHeightMm = 297;

enum class FontRole { kTitle, kText, kPlot };  // "黑体" 14 pt, "宋体" 10 pt, "Arial" 10 pt

// What a text longer than its box does: run over the box's end, or lose characters in its middle
// (shown by an ellipsis) so that its beginning and its end stay inside the box.
enum class TextFit { kOverflow, kElideMiddle };

// One line of text in a cell.
struct PageText {
    MmRect box;
    std::string text;
    HAlign hAlign = HAlign::kLeft;
    FontRole font = FontRole::kText;
    TextFit fit = TextFit::kOverflow;
    bool failing = false;  // a value that failed its limit: painted red (its text carries a mark too)
};

enum class PenRole { kThin, kFrame };  // 1 and 2 device pixels, black

struct PageLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PenRole pen = PenRole::kThin;
};

struct PageRect {
    MmRect box;
    PenRole pen = PenRole::kThin;
};

// A plot box, outlined, with the plot of its inputs inside.
struct PagePlot {
    MmRect box;
    std::shared_ptr<const PlotInputs> inputs;
};

// Items are painted in this order: rectangles, lines, plots, texts.
struct PageDescription {
    std::vector<PageRect> rects;
    std::vector<PageLine> lines;
    std::vector<PagePlot> plots;
    std::vector<PageText> texts;
    bool onPaper = true;  // black only; otherwise the plots use the trace colours

    // The texts in page order, for tests and text extraction.
    const PageText* FindText(std::string_view text) const;
    const PageText* FindTextStartingWith(std::string_view prefix) const;
};

}  // namespace lumetra
