// CSystemManager: the lengths of a freshly recognised part's columns
// against their time signatures. A page prints a pickup as a first measure
// shorter than its time signature, the measure that completes it (the last,
// or the one before a repeat back to it) short as well, and a measure split
// at a phrase end as two short measures that add up to one. Such columns
// play as long as their notes, as imported ones do: padded to the signature
// they would put every later note late. Ticks: 43008 per quarter note.

#include "Score/Systems/SystemManager.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/ScoreLogging.h"
#include "Score/Systems/System.h"

#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Voice ends this many ticks or more off a length are off it, as the timing
// check counts them.
constexpr int kMeasureLengthTolerance = 5;

// The length the column's time signature gives it; 0 without one.
int SignatureTicks(const CSystem& column)
{
    const auto* signature = dynamic_cast<const CTimeSignatureChunk*>(column.GetTimeSignature());
    return signature != nullptr ? signature->GetMeasureTicks() : 0;
}

// The length the column's longest voice gives it when that falls short of
// its time signature; 0 for a full, overfull or empty column and for one
// without a time signature.
int ShortLength(const CSystem& column)
{
    const int whole = SignatureTicks(column);
    const int filled = column.GetFilledDuration();
    return whole > 0 && filled > 0 && filled <= whole - kMeasureLengthTolerance ? filled : 0;
}

// Ticks as quarter notes, for the user.
double Quarters(int ticks)
{
    return ticks / 43008.0;
}

bool AddUpToOneMeasure(int first, int second, int whole)
{
    return std::abs(first + second - whole) < kMeasureLengthTolerance;
}

bool EndsRepeat(const CSystem& column)
{
    const CBarlineChunk* right = column.GetRightBarline();
    return right != nullptr
        && (right->GetType() == CBarlineChunk::kEndRepeat || right->GetType() == CBarlineChunk::kEndAndStartRepeat);
}

} // namespace

bool CSystemManager::KeepRecognisedShortMeasures(COperationRecorder& recorder, const std::vector<int>& agreedLengths)
{
    const int count = GetSystemCount();
    std::vector<int> lengths(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const CSystem& column = *GetSystem(index);
        const auto at = static_cast<std::size_t>(index);
        const bool agreedFull =
            at < agreedLengths.size() && agreedLengths[at] > SignatureTicks(column) - kMeasureLengthTolerance;
        lengths[at] = agreedFull ? 0 : ShortLength(column);
    }
    std::vector<bool> asWritten(static_cast<std::size_t>(count), false);
    const int pickup = count >= 2 ? lengths.front() : 0;
    const int pickupWhole = count >= 2 ? SignatureTicks(*GetSystem(0)) : 0;
    if (pickup > 0)
        asWritten.front() = true;
    for (int index = 1; index < count; ++index) {
        const auto at = static_cast<std::size_t>(index);
        if (lengths[at] == 0 || asWritten[at])
            continue;
        const CSystem& column = *GetSystem(index);
        const int whole = SignatureTicks(column);
        if (index + 1 < count && lengths[at + 1] > 0 && SignatureTicks(*GetSystem(index + 1)) == whole
            && AddUpToOneMeasure(lengths[at], lengths[at + 1], whole)) {
            asWritten[at] = true;
            asWritten[at + 1] = true;
        } else if (pickup > 0 && whole == pickupWhole && AddUpToOneMeasure(pickup, lengths[at], whole)
                   && (index + 1 == count || EndsRepeat(column))) {
            asWritten[at] = true;
        }
    }
    for (int index = 0; index < count; ++index) {
        if (!asWritten[static_cast<std::size_t>(index)])
            continue;
        CSystem* column = GetSystem(index);
        column->SetParam(recorder, CSystem::kLock, 0);
        column->UpdateTiming();
    }
    return pickup > 0;
}

std::vector<int> CSystemManager::ReportOffLengthColumns(const CString& partName) const
{
    std::vector<int> columns;
    for (int index = 0; index < GetSystemCount(); ++index) {
        const CSystem& column = *GetSystem(index);
        const int whole = SignatureTicks(column);
        const int filled = column.GetFilledDuration();
        if (whole <= 0 || filled <= 0 || !column.UsesLock() || std::abs(filled - whole) < kMeasureLengthTolerance)
            continue;
        columns.push_back(index);
        // A right barline carries the number of the bar that follows it.
        const CBarlineChunk* right = column.GetRightBarline();
        const int bar = right != nullptr ? right->GetMeasureNumber() - 1 : index + 1;
        qCWarning(lcScore).noquote() << QStringLiteral("Recognised bar %1 of \"%2\" holds %3 quarter notes where its "
                                                       "time signature gives %4; it plays as the signature gives")
                                            .arg(bar)
                                            .arg(partName.ToQString())
                                            .arg(Quarters(filled))
                                            .arg(Quarters(whole));
    }
    return columns;
}

} // namespace ov
