// Slope-change branch of the candidate scan (ranges 2 and above): a change of the backscatter slope
// becomes a loss step (kind 4), or, with fiber on both sides and a rise after it, kind 1 or 5.
// Levels are in 0.001 dB, slopes in dB/km; the trace is read in blocks whose length grows with the
// scan index, and the slopes are measured over runs of five blocks.
#include <algorithm>
#include <cmath>

#include "analysis/candidatescan.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {
namespace {

constexpr int kLongestBlock = 32;  // samples per block at most (from scan index 370 on)
static_assert(kLongestBlock == 1 << 5);
constexpr int kBlocksPerRun = 5;  // blocks each slope is measured over
constexpr int kPassOver = 5;      // samples the scan moves on past a drop that is no loss step
constexpr int kPastEvent = 10;    // the scan resumes at least this far after an accepted event

// Fiber backscatter falls by more than the lowest and less than the highest slope.
constexpr double kFiberSlopeLowest = 0.1;
constexpr double kFiberSlopeHighest = 0.4;
constexpr double kSameFiberSlopes = 0.1;  // two slopes of one stretch of fiber differ by less
constexpr double kMatchingSlopes = 0.03;  // slopes that match closely differ by less

// Locator modes of the slope changes: the peak within kNearPeak samples of the scan index, or later.
constexpr int kLocateLossStep = 1;
constexpr int kLocateNearSlopeChange = 4;
constexpr int kLocateSlopeChange = 5;
constexpr int kNearPeak = 10;

// A rise after a slope change: its three blocks from 5 samples after the event stand above it by
// more than these.
constexpr int kRiseStart = 5;
constexpr int kRiseEdgeLevel = 50;
constexpr int kRiseMiddleLevel = 200;
// The fiber line after the change, carried back to the scan index, lies more than this above the
// level there.
constexpr int kRiseAboveLineAfter = 300;

// The weight of the level changes over steady fiber against the span of the step.
constexpr int kSteadyFiberWeight = 3;
// The line of the fiber before the step, carried forward to the scan index, lies more than this
// above the line after it carried back.
constexpr int kStepHeight = 20;
// Ten blocks from the scan index fall steadily: none rises above the block before it by more than a
// twentieth of the largest fall between neighbours plus 0.01 dB.
constexpr int kFallingBlocks = 10;
constexpr int kRiseShareOfLargestFall = 20;
constexpr int kRiseAllowance = 10;
// The level 10 blocks on lies below the level before the scan index by more than 0.1 dB plus what
// the fiber loses over the 15 blocks between the windows' middles, at 0.3 dB/km for 1310 nm and
// 0.2 dB/km otherwise.
constexpr int kDropWindowBlocks = 5;
constexpr int kDropAfterBlocks = 10;
constexpr int kDropAboveFiberLoss = 100;
constexpr int kWindowsApartRuns = 3;
constexpr int kWavelength1310 = 1;
constexpr double kFiberLoss1310 = 0.3;
constexpr double kFiberLossOther = 0.2;
// The start of the drop is sought in steps of one block, at most kStartRounds of them inside
// kStartFirst .. kStartLast: it lies earlier while the block centred on the candidate lies more than
// kFallOneBlock below the block before (or kFallTwoBlocks below the one before that), later while the
// block after lies less than kFallAfter below it.
constexpr int kStartRounds = 30;
constexpr int kStartFirst = 100;
constexpr int kStartLast = 16000;
constexpr int kFallOneBlock = 66;
constexpr int kFallTwoBlocks = 133;
constexpr int kFallAfter = 25;
// A step whose level before it comes within 1 dB of the trace maximum is the tail of a reflection:
// three windows of up to 20 samples before it are checked.
constexpr int kTopWindowLongest = 20;
constexpr int kTopWindows = 3;
constexpr int kTopMargin = 1000;
constexpr int kTopCheckedAfter = 6;  // the windows are read for events after this sample

bool FiberSlope(double slope) {
    return kFiberSlopeLowest < slope && slope < kFiberSlopeHighest;
}

// Samples per block at scan index i: a tenth of i below 100, 10 below 200, then a tenth of i - 50.
int BlockLengthAt(int i) {
    return std::min(i < 100 ? i / 10 : i < 200 ? 10 : (i - 50) / 10, kLongestBlock);
}

// Means of the blocks counted from a scan index: block n starts n blocks after it.
class Blocks {
public:
    Blocks(const SummedTrace& s, int from) : s_(s), from_(from), length_(BlockLengthAt(from)) {}

    int Length() const { return length_; }

    int Mean(int n) const {
        const int start = from_ + n * length_;
        // Inside the trace a mean of the longest blocks is a shift.
        if (length_ == kLongestBlock && start >= 0 && start <= kSamplesPerTrace - kLongestBlock) {
            return static_cast<int>(static_cast<uint32_t>(s_.RangeSum(start, start + kLongestBlock)) >> 5);
        }
        return MeanFrom(s_, start, length_);
    }

private:
    const SummedTrace& s_;
    int from_;
    int length_;
};

// The block means around the scan index, the slopes between them over runs of five blocks, and
// the span: the largest fall over ten blocks less the fiber's own fall.
struct SlopeProfile {
    SlopeProfile(const Blocks& blocks, double spacing, double sigma)
        : block(blocks.Length()),
          at(blocks.Mean(0)),
          before5(blocks.Mean(-5)),
          before10(blocks.Mean(-10)),
          after5(blocks.Mean(5)),
          after10(blocks.Mean(10)),
          after15(blocks.Mean(15)),
          after20(blocks.Mean(20)),
          after30(blocks.Mean(30)) {
        const double run = kBlocksPerRun * block * spacing;
        slopeBefore = (before5 - at) / run;
        slopeEarlier = (before10 - before5) / run;
        slopeFrom = (at - after5) / run;
        slopeAfter = (after10 - after15) / run;
        slopeLater = (after15 - after20) / run;
        span = std::max({before5 - after5, at - after10, after5 - after15, after10 - after20}) -
               Trunc(2 * kBlocksPerRun * block * sigma);
    }

    bool FiberBefore() const {
        return FiberSlope(slopeBefore) && FiberSlope(slopeEarlier) &&
               std::abs(slopeBefore - slopeEarlier) < kSameFiberSlopes;
    }
    bool FiberAfter(double tolerance) const {
        return FiberSlope(slopeAfter) && FiberSlope(slopeLater) && std::abs(slopeAfter - slopeLater) < tolerance;
    }

    // Fiber on both sides and a rise between: the line after lies above the level at the index.
    bool RiseBetweenFiber() const {
        return FiberBefore() && FiberAfter(kMatchingSlopes) && at + kRiseAboveLineAfter < 3 * after10 - 2 * after15;
    }
    // The peak of that rise is sought over five blocks where the slope from the index already
    // matches the fiber after, else over ten.
    int RiseSearchLength() const {
        const int run = kBlocksPerRun * block;
        return FiberSlope(slopeFrom) && std::abs(slopeFrom - slopeAfter) < kMatchingSlopes ? run : 2 * run;
    }

    // The span exceeds every level change over fiber that should be steady.
    bool SpanExceedsSteadyChanges() const {
        return span > kSteadyFiberWeight * (before5 - at) && span > kSteadyFiberWeight * (before5 - before10) &&
               span > after5 - after10 && span > after10 - after15 && span > kSteadyFiberWeight * (after15 - after20);
    }
    // A loss step: the lines of the fiber before and after it part, or the span stands out from
    // every steady change; where the fiber on either side is irregular, only the span counts.
    bool ShowsStep() const {
        const bool regular = FiberBefore() && FiberAfter(kSameFiberSlopes);
        if (!regular && !SpanExceedsSteadyChanges()) return false;
        return after5 + kStepHeight + (after15 - after20) < 2 * before5 - before10 ||
               (SpanExceedsSteadyChanges() && span > kSteadyFiberWeight * (after20 - after30));
    }

    int block;  // samples per block
    int at, before5, before10, after5, after10, after15, after20, after30;
    double slopeBefore;   // over the five blocks before the index
    double slopeEarlier;  // over the five before those
    double slopeFrom;     // over the five from the index
    double slopeAfter;    // from block 10 to 15
    double slopeLater;    // from block 15 to 20
    int span;
};

bool FallsSteadily(const Blocks& blocks) {
    int level[kFallingBlocks];
    for (int r = 0; r < kFallingBlocks; ++r) level[r] = blocks.Mean(r);
    int largest = level[0] - level[1];
    for (int r = 1; r < kFallingBlocks - 1; ++r) largest = std::max(largest, level[r] - level[r + 1]);
    for (int r = 0; r < kFallingBlocks - 1; ++r) {
        if (level[r + 1] > level[r] + largest / kRiseShareOfLargestFall + kRiseAllowance) return false;
    }
    return true;
}

bool DropsMoreThanFiber(const SummedTrace& s, int i, int block, const AnalysisInputs& in) {
    const double fiberLoss = in.wavelengthIndex == kWavelength1310 ? kFiberLoss1310 : kFiberLossOther;
    const int window = kDropWindowBlocks * block;
    return MeanFrom(s, i + kDropAfterBlocks * block, window) + kDropAboveFiberLoss +
               Trunc(fiberLoss * kWindowsApartRuns * kBlocksPerRun * block * in.spacing) <
           MeanTo(s, i, window);
}

// Walks from one block before the scan index, in steps of one block, to where the drop begins.
int DropStart(const SummedTrace& s, int i, int block) {
    int j = i - block;
    const int half = block / 2;
    for (int round = 0; round < kStartRounds && kStartFirst < j && j < kStartLast; ++round) {
        const int twoBefore = MeanFrom(s, j - 5 * half, block);
        const int oneBefore = MeanFrom(s, j - 3 * half, block);
        const int around = MeanFrom(s, j - half, block);  // the block centred on j
        const int next = MeanFrom(s, j + half, block);
        if (around + kFallOneBlock < oneBefore || around + kFallTwoBlocks < twoBefore) {
            j -= block;
        } else if (around < next + kFallAfter) {
            j += block;
        } else {
            break;
        }
    }
    return j;
}

bool BeforeNearTop(const SummedTrace& s, int p, int traceMax) {
    if (p <= kTopCheckedAfter) return false;
    const int window = std::min(p / 3, kTopWindowLongest);
    for (int r = 0; r < kTopWindows; ++r) {
        if (MeanTo(s, p - window * r, window) > traceMax - kTopMargin) return true;
    }
    return false;
}

}  // namespace

void CandidateScan::SlopeChange() {
    const Blocks blocks(s, i);
    const SlopeProfile profile(blocks, a.Inputs().spacing, st.sigma);
    if (profile.RiseBetweenFiber()) {
        RiseAfterSlopeChange(profile.block, profile.RiseSearchLength());
        return;
    }
    if (!profile.ShowsStep()) return;
    if (!FallsSteadily(blocks)) {
        i += kPassOver;
        return;
    }
    if (!DropsMoreThanFiber(s, i, profile.block, a.Inputs())) return;
    const int p = a.LocateEvent(DropStart(s, i, profile.block), kLocateLossStep, prev);
    // Within 6/5 of the pulse window the start of the trace still falls.
    if (BeforeNearTop(s, p, st.traceMax) || p < 6 * st.pulseWindow / 5) {
        i += kPassOver;
        return;
    }
    AcceptLossStep(p);
}

// The rise's peak within `length` samples of the scan index, placed by the locator, becomes kind 1
// when the rise falls back (its later blocks together stand less above the event than its first),
// else kind 5.
void CandidateScan::RiseAfterSlopeChange(int block, int length) {
    const int peakAt = FirstHighestAt(s, i, i + length - 1);
    const int p = a.LocateEvent(peakAt, peakAt < i + kNearPeak ? kLocateNearSlopeChange : kLocateSlopeChange, prev);
    const int v = S(p);
    const int first = MeanFrom(s, p + kRiseStart, block);
    const int second = MeanFrom(s, p + kRiseStart + block, block);
    const int third = MeanFrom(s, p + kRiseStart + 2 * block, block);
    if (first > v + kRiseEdgeLevel && second > v + kRiseMiddleLevel && third > v + kRiseEdgeLevel &&
        PassesDistanceGate(p)) {
        Append(p, second + third - 2 * v < first - v ? kModerateReflection : kSlopeChangeRise);
        i = std::max(i + 2 * length, p + kPastEvent);
    }
}

}  // namespace lumetra::detection
