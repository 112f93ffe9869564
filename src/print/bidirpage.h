// The report of a bidirectional pair: page 1 with the two files, the plot of A with B reversed over
// it and the matched events marked, the mean link loss and the first rows of the averaged table;
// further pages carry the remaining rows.
#pragma once

#include <memory>

#include "bidir/bidirresult.h"
#include "criteria/judgement.h"
#include "print/pageitems.h"
#include "text/language.h"

namespace lumetra {

// The plot of the pair: A in the first colour, B reversed in the second, the events both directions
// saw as event marks.
std::shared_ptr<const PlotInputs> BidirPlotInputs(const DirectionTrace& a, const DirectionTrace& b,
                                                  const BidirResult& result);

int BidirPageCount(const BidirResult& result);
// Page `page` (1-based) of the pair's report. With a judgement (nullptr: none) page 1 names the
// criteria with the verdict under the mean link loss, and failing mean values are marked with the
// fail mark and drawn as failing.
PageDescription LayoutBidirPage(const BidirResult& result, const std::shared_ptr<const PlotInputs>& plot, int page,
                                const LinkJudgement* judgement, UiLanguage language);

}  // namespace lumetra
