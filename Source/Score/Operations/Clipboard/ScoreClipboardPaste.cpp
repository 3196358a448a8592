// CScoreClipboard: pasting into measures at a position and whole bars at a
// barline. Each paste is one "Paste" step of the target's recorder.

#include "Score/Operations/Clipboard/ScoreClipboard.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/PasteOptionsQuestion.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kMeasureEnd = CMeasureChunk::kMeasureEnd;

// A chunk that places the music: not a clef, a MIDI meta chunk, a span
// marker or a span's piece.
bool ClipboardPlacesMusic(const CScoreObject* object)
{
    const auto* chunk = dynamic_cast<const CMeasureChunk*>(object);
    return chunk != nullptr && chunk->GetKind() != MakeKind("clef") && chunk->GetKind() != MakeKind("meta")
        && !chunk->IsSpanMarker() && !chunk->IsSpanChunk();
}

// The next shown measure down the column, or none.
CMeasure* ClipboardShownBelow(const CMeasure& measure)
{
    for (CMeasure* below = measure.GetMeasureBelow(false); below != nullptr; below = below->GetMeasureBelow(false)) {
        if (below->IsVisible())
            return below;
    }
    return nullptr;
}

// The measure when it is shown, else the next shown one below it.
CMeasure* ClipboardShownFrom(CMeasure* measure)
{
    return measure == nullptr || measure->IsVisible() ? measure : ClipboardShownBelow(*measure);
}

// The clipboard's first shown measure, going down the first column.
CMeasure* ClipboardFirstShown(const CSystemManager& grid)
{
    const CSystem* first = grid.GetFirstSystem();
    return first != nullptr ? ClipboardShownFrom(first->GetMeasure(0)) : nullptr;
}

// Where the music starts: the least position of a chunk that places music
// among the shown measures of the first column holding one (from the first
// shown measure's row down), and the number of columns before it. 0 and 0
// for a clipboard without such a chunk.
void ClipboardFindAnchor(const CSystemManager& grid, int row, int& position, int& columns)
{
    position = 0;
    columns = 0;
    for (int column = 0; column < grid.GetSystemCount(); ++column) {
        bool found = false;
        int least = kMeasureEnd;
        for (CMeasure* measure = ClipboardShownFrom(grid.GetSystem(column)->GetMeasure(row)); measure != nullptr;
             measure = ClipboardShownBelow(*measure)) {
            const CScoreObjectList& chunks = measure->GetChunks();
            const auto first = std::find_if(chunks.begin(), chunks.end(), ClipboardPlacesMusic);
            if (first == chunks.end())
                continue;
            least = std::min(least, static_cast<const CMeasureChunk*>(*first)->GetPosition());
            found = true;
        }
        if (found) {
            position = least;
            columns = column;
            return;
        }
    }
}

// Clears what the clipboard row's music will cover in the target row, its
// positions moved by the offset: from the row's first chunk that is not a
// clef (its first chunk when all are clefs) to its last chunk, counted
// from the start of the row's first measure (0x8000 per measure). Span
// markers and the pieces of spans stay.
void ClipboardClearRange(const CStaff& source, CMeasure& target, int offset, COperationRecorder& recorder)
{
    bool any = false;
    bool startFound = false;
    long long firstChunk = 0;
    long long start = 0;
    long long end = 0;
    for (int index = 0; index < source.GetMeasureCount(); ++index) {
        const CMeasure* measure = source.GetMeasure(index);
        if (measure == nullptr)
            continue;
        for (const CScoreObject* object : measure->GetChunks()) {
            const auto* chunk = dynamic_cast<const CMeasureChunk*>(object);
            if (chunk == nullptr)
                continue;
            const long long at = static_cast<long long>(index) * kMeasureEnd + chunk->GetPosition();
            if (!any)
                firstChunk = at;
            if (!startFound && chunk->GetKind() != MakeKind("clef")) {
                start = at;
                startFound = true;
            }
            any = true;
            end = at;
        }
    }
    if (!any)
        return;
    long long from = (startFound ? start : firstChunk) + offset;
    long long to = end + offset;
    // Both ends clipped to the measure: a start past its end deletes nothing.
    auto clip = [](long long at) { return static_cast<int>(std::clamp(at, -1LL, kMeasureEnd + 1LL)); };
    for (CMeasure* measure = &target; measure != nullptr && to >= 0; measure = measure->GetNext()) {
        measure->DeleteChunks(recorder, 0, clip(from), clip(to), false, false);
        from -= kMeasureEnd;
        to -= kMeasureEnd;
    }
}

bool ClipboardShowsOptionsSetting()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr && settings->GetOptionBool(CScoreClipboard::kShowPasteOptionsSetting);
}

} // namespace

void CScoreClipboard::PasteAtPosition(CMeasure& target, int position, COperationRecorder& recorder, BYTE replace)
{
    if (IsEmpty())
        return;
    m_associations.Clear();
    m_options.replace = replace;
    m_options.allMeasures = 0;
    m_options.timeSignatures = 0;
    PasteIntoMeasures(target, position, recorder, m_options);
}

bool CScoreClipboard::PasteAtBarline(CSystemManager& target, int systemIndex, COperationRecorder& recorder,
                                     BYTE replace)
{
    if (IsEmpty())
        return false;
    m_associations.Clear();
    m_options.timeSignatures = 1;
    m_options.allMeasures = 0;
    if (replace != 0) {
        m_options.insert = 0;
        m_options.replace = replace;
    }
    if (m_showOptions && ClipboardShowsOptionsSetting()) {
        if (!AskPasteOptions(*this))
            return false;
    }
    PasteBars(target, systemIndex, recorder, m_options);
    return true;
}

void CScoreClipboard::MergeTextStyles(CScore& target, COperationRecorder& recorder, SPasteOptions& options, int& s0,
                                      int& s1)
{
    m_styleMap.clear();
    m_usedStyles.clear();
    options.textStyleMap = &m_styleMap;
    options.usedTextStyles = &m_usedStyles;
    s0 = target.GetTextStyles().GetSize();
    target.ChangeTextStyles(recorder, *m_pScore, m_styleMap);
    s1 = target.GetTextStyles().GetSize();
}

void CScoreClipboard::PasteIntoMeasures(CMeasure& target, int position, COperationRecorder& recorder,
                                        SPasteOptions& options)
{
    CPart* part = target.GetSystem() != nullptr ? target.GetSystem()->GetPart() : nullptr;
    CScore* score = part != nullptr ? part->GetScore() : nullptr;
    if (score == nullptr)
        return;
    recorder.Begin(kPasteName);
    int s0 = 0;
    int s1 = 0;
    MergeTextStyles(*score, recorder, options, s0, s1);
    if (m_pPart != nullptr) {
        m_associations.Clear();
        PasteRows(target, position, recorder, options);
    }
    CompactTextStyles(*score, *part, recorder, s0, s1);
    recorder.End();
}

void CScoreClipboard::PasteRows(CMeasure& target, int position, COperationRecorder& recorder, SPasteOptions& options)
{
    const CSystemManager& grid = *m_pPart->GetSystemManager();
    CMeasure* firstSource = ClipboardFirstShown(grid);
    if (firstSource == nullptr || firstSource->GetStaff() == nullptr)
        return;
    int anchor = 0;
    int columns = 0;
    ClipboardFindAnchor(grid, firstSource->GetStaff()->GetIndex(), anchor, columns);
    CMeasure* first = &target;
    for (int column = 0; column < columns && first != nullptr; ++column)
        first = first->GetPrevious();
    if (first == nullptr)
        return;
    const int offset = position - anchor;
    for (CMeasure *source = firstSource, *row = first; source != nullptr && row != nullptr;
         source = ClipboardShownBelow(*source), row = ClipboardShownBelow(*row)) {
        CStaff* sourceStaff = source->GetStaff();
        CStaff* targetStaff = row->GetStaff();
        if (sourceStaff == nullptr || targetStaff == nullptr)
            continue;
        if (options.replace != 0)
            ClipboardClearRange(*sourceStaff, *row, offset, recorder);
        for (int index = 0; index < sourceStaff->GetMeasureCount(); ++index) {
            if (CMeasure* measure = sourceStaff->GetMeasure(index))
                measure->PasteInto(*row, recorder, m_associations, &options, offset + index * kMeasureEnd);
        }
        sourceStaff->PasteInto(*targetStaff, recorder, m_associations, &options, nullptr,
                               targetStaff->GetMeasureIndex(row), offset, true);
    }
}

void CScoreClipboard::PasteBars(CSystemManager& target, int systemIndex, COperationRecorder& recorder,
                                SPasteOptions& options)
{
    CPart* part = target.GetPart();
    CScore* score = part != nullptr ? part->GetScore() : nullptr;
    if (score == nullptr)
        return;
    recorder.Begin(kPasteName);
    const int t0 = score->GetInstrumentTemplates().GetCount();
    for (int row = 0; row < SPasteOptions::kTemplateRows; ++row)
        options.instrumentMap[static_cast<std::size_t>(row)] = row;
    score->ChangeInstrumentTemplates(recorder, [&](CInstrumentTemplateList& merged) {
        merged.MergeTemplates(m_pScore->GetInstrumentTemplates(), options.instrumentMap);
    });
    const int t1 = score->GetInstrumentTemplates().GetCount();
    int s0 = 0;
    int s1 = 0;
    MergeTextStyles(*score, recorder, options, s0, s1);
    m_associations.Clear();
    if (m_pPart != nullptr) {
        int index = systemIndex;
        m_pPart->Paste(target, index, recorder, m_associations, &options);
    }
    CompactTemplates(*score, *part, recorder, t0, t1);
    CompactTextStyles(*score, *part, recorder, s0, s1);
    recorder.End();
}

} // namespace ov
