// Judging the averaged table of a bidirectional pair against a criteria set: the averaged events
// and sections go through the same judging as one direction's event table, on A's axis with A's
// launch and receive fibers, and the table's rows carry the marks of the judgement.
#pragma once

#include <vector>

#include "bidir/bidirresult.h"
#include "bidir/bidirrows.h"
#include "criteria/judgement.h"
#include "text/language.h"

namespace lumetra {

// The averaged table of a pair (a: the direction from end A it was averaged from) judged as an
// event table: each event by its mean loss and mean reflectance, each section by its mean
// attenuation. A value neither direction measured is not checked. Failures are numbered as the
// averaged table numbers its rows. Bends are a matter of the wavelength group and are not judged here.
LinkJudgement JudgeAveragedTable(const BidirResult& result, const DirectionTrace& a, const CriteriaSet& criteria);

// Marks the rows of BidirTableRows with the judgement: failing mean cells, each row's result and
// the limits it was held against; the last event row carries the link-loss check.
void MarkJudgedBidirRows(std::vector<BidirTableRow>& rows, const LinkJudgement& judgement, UiLanguage language);

}  // namespace lumetra
