// CBarFittingStage: every part of the score through the bar tables, the
// fitter and the writer, and the bars left unfit logged.

#include "Recognition/bars/BarFittingStage.h"

#include "Recognition/bars/BarFitter.h"
#include "Recognition/bars/BarMendWriter.h"
#include "Recognition/bars/BarTableReader.h"
#include "Recognition/bars/BarsLogging.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Turns ticks into quarter notes for the log lines only. Being a double it keeps fractions: 64512
// ticks print as 1.5.
constexpr double kTicksPerQuarterNote = 43008.0;

// Words one change for the debug log. Only kDuration uses the change's code and dots; it breaks
// out to the last return, as would a kind added without a case of its own.
QString Describe(const SBarChange& change)
{
    switch (change.kind) {
    case SBarChange::kTriplet:
        return QStringLiteral("one of three in a triplet");
    case SBarChange::kRemove:
        return QStringLiteral("no rest");
    case SBarChange::kDuration:
        break;
    }
    return QStringLiteral("duration code %1 with %2 dots").arg(change.code).arg(change.dots);
}

} // namespace

// Takes the parts one at a time: reads all of a part's systems, then fits, writes and logs them in
// order. The result gathers the column lengths by part and the unfit bars of all parts in one
// list.
SScoreBarFitting CBarFittingStage::Run(CScore& score) const
{
    SScoreBarFitting result;
    const CBarFitter fitter;
    for (int p = 0; p < score.GetPartCount(); ++p) {
        CPart* part = score.GetPart(p);
        CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
        // Added before the null check, so a part without a grid still gets an empty entry and
        // lengths[p] stays part p's.
        std::vector<int>& lengths = result.lengths.emplace_back();
        if (grid == nullptr)
            continue;
        // One recorder serves the whole part and draws on that grid's id counter. Begin comes
        // after the null check, so each Begin meets its End below the system loop.
        COperationRecorder recorder(nullptr, nullptr, &grid->GetIdCounter());
        recorder.Begin(0);
        // Every system is read before any is written, so the pickup test below judges the first
        // bar as read, not as mended.
        const std::vector<SReadSystem> systems = CBarTableReader::Read(*grid);
        // A first bar that most staves read short is a pickup, numbered 0.
        const bool pickup = !systems.empty() && !systems.front().bars.columns.empty()
                            && CBarFitter::AgreedLength(systems.front().bars.columns.front())
                                   < systems.front().bars.columns.front().signature - CBarFitter::kTolerance;
        for (const SReadSystem& system : systems) {
            const SBarFitting fitting = fitter.Fit(system.bars);
            // The systems' columns are joined end to end: with 4 columns in the first system, the
            // second system's column 0 is entry 4.
            lengths.insert(lengths.end(), fitting.lengths.begin(), fitting.lengths.end());
            for (const SBarChange& change : fitting.changes) {
                const SBarColumn& column = system.bars.columns[std::size_t(change.column)];
                // Staff, voice and event count from 0 in a change and are printed from 1. In a
                // part with a pickup, column number 5 prints as bar 4.
                qCDebug(lcBars).noquote() << QStringLiteral("Page %1, system %2, staff %3, bar %4, voice %5, event %6: %7")
                                                 .arg(system.bars.page)
                                                 .arg(system.bars.system)
                                                 .arg(change.staff + 1)
                                                 .arg(column.number - (pickup ? 1 : 0))
                                                 .arg(change.voice + 1)
                                                 .arg(change.event + 1)
                                                 .arg(Describe(change));
            }
            CBarMendWriter::Write(recorder, system, fitting.changes);
            // Runs after the write, so the timing update below comes once the system's mends are
            // in.
            for (const int c : fitting.asWritten) {
                const SBarColumn& column = system.bars.columns[std::size_t(c)];
                qCDebug(lcBars).noquote() << QStringLiteral("Page %1, system %2, bar %3 is printed %4 quarter notes "
                                                            "long in every staff; it plays as written")
                                                 .arg(system.bars.page)
                                                 .arg(system.bars.system)
                                                 .arg(column.number - (pickup ? 1 : 0))
                                                 .arg(fitting.lengths[std::size_t(c)] / kTicksPerQuarterNote);
                CSystem* played = system.columns[std::size_t(c)];
                // A column without a system object has been logged but has nothing to retime.
                if (played == nullptr)
                    continue;
                // The lock is cleared before the timing is updated, and through the recorder,
                // inside the part's Begin and End.
                played->SetParam(recorder, CSystem::kLock, 0);
                played->UpdateTiming();
            }
            // Taken by value because the number is shifted for a pickup; log and result then carry
            // the same bar number.
            for (SUnfitBar bar : fitting.unfit) {
                bar.number -= pickup ? 1 : 0;
                qCWarning(lcBars).noquote()
                    << QStringLiteral("Page %1, system %2, staff %3, bar %4 holds %5 quarter notes where %6 fit; no "
                                      "reading of the page makes it fit")
                           .arg(bar.page)
                           .arg(bar.system)
                           .arg(bar.staff)
                           .arg(bar.number)
                           .arg(bar.readTicks / kTicksPerQuarterNote)
                           .arg(bar.expectedTicks / kTicksPerQuarterNote);
                result.unfit.push_back(bar);
            }
        }
        recorder.End();
    }
    return result;
}

} // namespace ov
