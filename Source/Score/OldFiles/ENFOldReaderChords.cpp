// CENFOldReader: the chords of a staff block: vertical events with their
// lyrics, the stems and rests in them and the note heads of each stem. The
// chord state carries over from one block to the next within a part.

#include "Score/OldFiles/ENFOldReader.h"

#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/LyricSyllable.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/OldFiles/ENFOldRecord.h"
#include "Score/ScoreLogging.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// Staff steps a rest of the middle of the staff may be read at.
constexpr int kOldRestMiddleStep = 0x8004;
constexpr int kOldOwnStaffStep = 0x80000;
// Rests of these duration codes and longer sit on the staff's middle, the
// shorter ones at their bottom.
constexpr int kOldFirstCentredRest = 4;

} // namespace

void CENFOldReader::ResetPartState()
{
    m_pEvent = nullptr;
    m_pEventMeasure = nullptr;
    m_pEventColumn = nullptr;
    m_stem = SStemState();
    m_pNote = nullptr;
    // Spans never reach from one part into another.
    m_beams.clear();
    m_ties.clear();
    m_tupletEnds.clear();
    m_arpeggios.clear();
    m_pedalLines.clear();
    m_beamedStems.clear();
}

bool CENFOldReader::ConvertVerticalEvent(int row, const CENFOldRecord& record)
{
    auto* event = new CVerticalEventChunk(NextId());
    const int x = record.rect.left + record.originX;
    if (!PlaceInMeasure(row, *event, x))
        return false;
    int column = 0;
    int start = 0;
    ColumnOf(x, column, start);
    m_pEvent = event;
    m_pEventMeasure = MeasureAt(row, column);
    m_pEventColumn = m_columns[static_cast<std::size_t>(column)];
    if (record.poolOffset != 0) {
        std::vector<CString> syllables;
        std::vector<char> separators;
        if (!m_pool.GetLyrics(record.poolOffset, syllables, separators))
            return Fail("lyrics outside their block's text pool");
        for (std::size_t verse = 0; verse < syllables.size() && verse < separators.size(); ++verse) {
            const int index = static_cast<int>(verse);
            event->SetLyric(CLyricSyllable(syllables[verse], separators[verse], index), index);
        }
    }
    if (record.kind == MakeKind("grcn"))
        event->SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    return true;
}

bool CENFOldReader::ConvertStemOrRest(const CENFOldRecord& record, int lineSpace)
{
    if (m_pEvent == nullptr)
        return true;
    const int voice = record.Voice();
    if (record.IsRest() && record.duration > CENFOldRecord::kLongestDurationCode) {
        m_pEventColumn->SetMultiRestValue(record.duration & 0x7F);
        return true;
    }
    if (record.duration < CDurationChunk::kFirstCode || record.duration > CDurationChunk::kLastCode
        || record.durationArg < 0 || record.durationArg > CDurationChunk::kMaxDots)
        return Fail("a stem or rest of a duration the program does not know");
    if (!m_pEvent->IsVoiceFree(voice)) {
        // Its notes go with it: they would belong to the stem before.
        qCWarning(lcScore) << "old score file: a second chunk in voice" << voice << "of vertical event"
                           << m_pEvent->GetId() << "is dropped";
        m_stem = SStemState();
        return true;
    }
    CDurationChunk* chunk = nullptr;
    if (record.IsRest()) {
        auto* rest = new CRestChunk(NextId(), record.duration, record.durationArg);
        chunk = rest;
        const int y = record.duration < kOldFirstCentredRest ? record.rect.bottom
                                                             : (record.rect.top + record.rect.bottom) / 2;
        int step = (VerticalCode(y, lineSpace) + 0x77) >> 8;
        if (step >= kOldRestMiddleStep - 1 && step <= kOldRestMiddleStep + 1)
            step = kOldRestMiddleStep;
        rest->SetStaffPosition(std::clamp(step, 0, 0xFFFF) | kOldOwnStaffStep);
        m_stem = SStemState();
    } else {
        auto* stem = new CStemChunk(NextId(), record.duration);
        chunk = stem;
        stem->SetParamRaw(CDurationChunk::kParamDots, record.durationArg);
        m_stem.stem = stem;
        m_stem.up = record.IsStemUp();
        m_stem.top = record.rect.top;
        m_stem.bottom = record.rect.bottom;
        std::array<BYTE, CENFOldRecord::kArticulationEntries> entries{};
        record.Articulations(entries);
        CArticulationSet articulations = stem->GetArticulations();
        for (std::size_t entry = 0; entry < entries.size(); ++entry)
            articulations[entry] = static_cast<signed char>(entries[entry]);
        stem->ApplyArticulations(articulations);
        if (m_pEvent->IsGrace())
            stem->SetStemLengthRaw(stem->GetStemLength() * 3 / 4);
        if (!record.IsStemUp())
            stem->SetStemLengthRaw(-stem->GetStemLength());
        stem->UpdateNoteLayout();
    }
    m_loaded.push_back(chunk);
    chunk->SetParamRaw(CDurationChunk::kParamFermata, record.Fermata());
    chunk->SetVoiceIndex(voice);
    chunk->SetVerticalEvent(m_pEvent);
    if (record.IsHidden())
        chunk->SetHiddenState(true);
    return true;
}

void CENFOldReader::ConvertNoteHead(const CENFOldRecord& record)
{
    if (m_stem.stem == nullptr)
        return;
    // A step outside the 16 bits of a code is held at its edge, an
    // accidental the program does not know is dropped: both would be laid
    // out past the range of the layout's numbers.
    const int step = std::clamp(record.HeadStepCode(), 0, 0xFFFF);
    const int accidental = CNoteChunk::IsKnownAccidental(record.Kind() & 0xFF) ? record.Kind() & 0xFF : 0;
    auto* note = new CNoteChunk(NextId(), step | kOldOwnStaffStep, accidental);
    m_loaded.push_back(note);
    m_stem.stem->AddNote(*note);
    m_pNote = note;
}

} // namespace ov
