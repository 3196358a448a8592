/*
 * Pairs the events of two staves measure by measure and then copies note values across the pairs.
 * Align lets CompareStaves fill the record lists, where MeasureAgrees and MatchEvents leave
 * partner links; CopyRhythm later follows those links, so the lists must not be rebuilt or resized
 * in between. CopyEvent sets voice, duration and dots on the tablature stems and hands beams and
 * tuplets to BeamFor and CoverWithTuplet. Their maps are keyed by the notation span's id, so
 * events in different measures can share one tablature span.
 */
#include "Score/Systems/TabAligner.h"

#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

// The voice slot the notation's second voice stands in.
constexpr int kTabAlignSecondVoice = 1;

// The remainder of a negative number is negative in C++, so 12 is added before the second
// remainder: -1 becomes 11, and 61 becomes 1.
int TabAlignPitchClass(const CNoteRecord::SPitchGroup& group)
{
    return ((group.pitch % 12) + 12) % 12;
}

} // namespace

CTabAligner::CTabAligner(CStaff& notation, CStaff& tablature, LONG& idCounter)
    : m_notation(notation), m_tablature(tablature), m_recorder(nullptr, nullptr, &idCounter)
{
}

bool CTabAligner::MatchEvents(CNoteRecord& tablature, CNoteRecord& notation)
{
    // Keeps the pairing one to one, and stops the backward walk of MeasureAgrees at events the
    // forward walk has already paired.
    if (tablature.HasPartner() || notation.HasPartner())
        return false;
    const std::vector<CNoteRecord::SPitchGroup>& tabGroups = tablature.GetGroups();
    const std::vector<CNoteRecord::SPitchGroup>& noteGroups = notation.GetGroups();
    const int a = tablature.GetGroupCount();
    const int b = notation.GetGroupCount();
    bool match = true;
    if (a >= 1 && b >= 1 && a <= 2 && b <= 2) {
        // One or two pitches a side: a shared outer pitch class is enough,
        // since a fret read on the wrong string or octave is common.
        const int tabLow = TabAlignPitchClass(tabGroups.front());
        const int tabHigh = TabAlignPitchClass(tabGroups.back());
        const int noteLow = TabAlignPitchClass(noteGroups.front());
        const int noteHigh = TabAlignPitchClass(noteGroups.back());
        // Pitch 64 against 52 and 59 compares class 4 with 4 and 11, so the low pitches meet. With
        // a single pitch, low and high are the same.
        match = tabLow == noteLow || tabHigh == noteHigh || tabLow == noteHigh || tabHigh == noteLow;
    } else if (a != b) {
        // Covers cases such as 2 against 3. Two events without pitches go to the branch below
        // instead, where nothing is compared and they match.
        match = false;
    } else {
        // Chords of equal size: a third of the pitch classes may differ.
        int misses = 0;
        // Chords of 3 to 5 pitches may have one miss and chords of 6 two; the loop ends at the
        // first miss too many.
        for (int index = 0; index < a && match; ++index) {
            if (TabAlignPitchClass(tabGroups[static_cast<std::size_t>(index)])
                != TabAlignPitchClass(noteGroups[static_cast<std::size_t>(index)]))
                match = ++misses <= a / 3;
        }
    }
    // The link stays even if the measure is later found not to agree. Align counts partners itself
    // before it copies.
    if (match)
        CNoteRecord::Pair(tablature, notation);
    return match;
}

bool CTabAligner::MeasureAgrees(std::vector<CNoteRecord>& tablature, std::vector<CNoteRecord>& notation)
{
    const int tabCount = static_cast<int>(tablature.size());
    const int noteCount = static_cast<int>(notation.size());
    const int n = std::min(tabCount, noteCount);
    int j = 0;
    int tab = 0;
    int note = 0;
    bool skipped = false;
    // With 5 tablature events, a stray one at index 1, and 4 notation events, the walk pairs 0-0,
    // skips tablature 1 and pairs 2-1, 3-2 and 4-3, so j reaches 4.
    while (tab < tabCount && note < noteCount && j < n) {
        if (MatchEvents(tablature[static_cast<std::size_t>(tab)], notation[static_cast<std::size_t>(note)])) {
            ++tab;
            ++note;
            ++j;
            continue;
        }
        // One extra event (a stray fret number, a lost head) may be passed
        // over in the longer list.
        if (skipped || tabCount == noteCount)
            break;
        if (noteCount < tabCount)
            ++tab;
        else
            ++note;
        skipped = true;
    }
    // One event short of the smaller count is enough, so a measure with at most one event on
    // either side agrees at once.
    if (j >= n - 1)
        return true;
    // From the ends back towards what the forward walk matched.
    tab = tabCount - 1;
    note = noteCount - 1;
    // With 4 events a side and a mismatch at index 1, the forward walk leaves j at 1; this one
    // pairs 3-3 and 2-2 and stops at index 1 with j at 3.
    while (j < n && tab > 0 && note > 0
           && MatchEvents(tablature[static_cast<std::size_t>(tab)], notation[static_cast<std::size_t>(note)])) {
        ++j;
        --tab;
        --note;
    }
    // Six events need 4 pairs. The second condition matters for short measures: with n = 2 the
    // first would accept no pair at all, while n / 2 asks for one.
    return j >= n - 2 && j >= n / 2;
}

bool CTabAligner::CompareStaves()
{
    m_tablature.CollectMeasureRecords(m_tablatureLists);
    m_notation.CollectMeasureRecords(m_notationLists);
    // Gives every tablature column a notation list to index, empty where the notation staff has
    // fewer measures.
    m_notationLists.resize(std::max(m_notationLists.size(), m_tablatureLists.size()));
    int agreeing = 0;
    for (std::size_t column = 0; column < m_tablatureLists.size(); ++column) {
        if (MeasureAgrees(m_tablatureLists[column], m_notationLists[column]))
            ++agreeing;
    }
    // Strictly more than half: 3 of 4 or 3 of 5. A staff without measures is not a pair, since 0
    // is not above 0.
    return agreeing > static_cast<int>(m_tablatureLists.size()) / 2;
}

bool CTabAligner::Align()
{
    if (!CompareStaves())
        return false;
    for (std::size_t column = 0; column < m_tablatureLists.size(); ++column) {
        std::vector<CNoteRecord>& records = m_tablatureLists[column];
        const auto partnered = std::count_if(records.begin(), records.end(),
                                             [](const CNoteRecord& record) { return record.HasPartner(); });
        // Of 7 events at least 5 need a partner. This count decides alone, whether or not
        // MeasureAgrees accepted the measure.
        if (partnered < static_cast<long>(records.size()) - 2)
            continue;
        if (CMeasure* measure = m_tablature.GetMeasure(static_cast<int>(column)))
            CopyRhythm(*measure, records);
    }
    return true;
}

void CTabAligner::CopyRhythm(CMeasure& measure, std::vector<CNoteRecord>& records)
{
    for (const CNoteRecord& record : records) {
        const CNoteRecord* partner = record.GetPartner();
        // CopyEvent takes the first group of the record without checking, so records without
        // pitches must stop here.
        if (partner != nullptr && record.GetGroupCount() > 0 && partner->GetGroupCount() > 0)
            CopyEvent(measure, record, *partner);
    }
}

void CTabAligner::CopyEvent(CMeasure& measure, const CNoteRecord& tablature, const CNoteRecord& notation)
{
    CVerticalEventChunk* event = tablature.GetGroups().front().heads.front()->GetVerticalEvent();
    if (event == nullptr)
        return;
    // Groups are matched by position; surplus pitches on either side are left as they are.
    const std::size_t count = std::min(tablature.GetGroups().size(), notation.GetGroups().size());
    for (std::size_t index = 0; index < count; ++index) {
        auto* head = dynamic_cast<CTabulatureNoteChunk*>(tablature.GetGroups()[index].heads.front());
        const CNoteBaseChunk* model = notation.GetGroups()[index].heads.front();
        const auto* modelStem = dynamic_cast<const CDurationChunk*>(model->GetStemChunk());
        auto* stem = head != nullptr ? dynamic_cast<CTabulatureStemChunk*>(head->GetStemChunk()) : nullptr;
        if (stem == nullptr || modelStem == nullptr)
            continue;
        if (modelStem->GetVoice() == kTabAlignSecondVoice && stem->GetVoice() != kTabAlignSecondVoice) {
            // Moving the whole stem would take its other notes along or displace a stem already in
            // the second voice, so in those cases only this note moves.
            if (event->GetVoiceChunk(kTabAlignSecondVoice) != nullptr || stem->GetNoteCount() > 1) {
                // The note alone goes down into the second voice's stem.
                auto* target = dynamic_cast<CTabulatureStemChunk*>(CTabulatureStemChunk::Insert(
                    &m_recorder, *event, kTabAlignSecondVoice, modelStem->GetDurationCode()));
                // The old stem goes only after the note has really moved and no other note hangs
                // on it.
                if (target != nullptr && stem->ChangeNoteStem(m_recorder, *head, *target)
                    && stem->GetNoteCount() == 0)
                    stem->Delete(m_recorder);
            } else {
                event->SetVoiceSlot(*stem, kTabAlignSecondVoice, stem->GetVoice());
            }
            // Fetched again through the head, because the old stem may have just been deleted.
            stem = dynamic_cast<CTabulatureStemChunk*>(head->GetStemChunk());
            if (stem == nullptr)
                continue;
        }
        // A stem still in another voice than its model must not get that voice's rhythm. This
        // includes a second-voice stem whose model is in another voice, as nothing moves it back.
        if (modelStem->GetVoice() != stem->GetVoice())
            continue;
        stem->SetParamRaw(CDurationChunk::kParamDurationCode, modelStem->GetDurationCode());
        stem->SetParamRaw(CDurationChunk::kParamDots, modelStem->GetDots());
        // Notes of one chord can lead to the same stem; once the first has joined it to a beam,
        // the others pass by.
        if (const CBeamChunkData* beam = modelStem->GetBeam(); beam != nullptr && !stem->IsBeamed()) {
            if (CBeamChunkData* tabBeam = BeamFor(measure, *beam))
                tabBeam->AssociateWithSpan(*stem);
        }
        for (int tuplet = 0; tuplet < modelStem->GetTupletCount(); ++tuplet) {
            if (const CTupletChunkData* modelTuplet = modelStem->GetTuplet(tuplet))
                CoverWithTuplet(measure, *event, *modelTuplet);
        }
    }
}

CBeamChunkData* CTabAligner::BeamFor(CMeasure& measure, const CBeamChunkData& notationBeam)
{
    // The reference points into the map, so the assignment below also stores the beam. If creation
    // fails the entry stays null and the next event tries again.
    CBeamChunkData*& beam = m_beams[notationBeam.GetId()];
    if (beam == nullptr && measure.GetStaff() != nullptr)
        beam = CBeamChunkData::Create(&m_recorder, *measure.GetStaff());
    return beam;
}

void CTabAligner::CoverWithTuplet(CMeasure& measure, const CVerticalEventChunk& event,
                                  const CTupletChunkData& notationTuplet)
{
    const int position = event.GetPosition();
    // Kept within the measure: an event at position 0 gives 0 and 1.
    const int before = std::max(position - 1, 0);
    const int after = std::min(position + 1, static_cast<int>(CMeasureChunk::kMeasureEnd));
    const auto found = m_tuplets.find(notationTuplet.GetId());
    if (found != m_tuplets.end()) {
        CTupletChunkData& tuplet = *found->second;
        CLongChunkEnd* start = tuplet.GetStartMarker();
        CLongChunkEnd* end = tuplet.GetEndMarker();
        // The markers only move outwards, so an event already between them changes neither.
        if (start != nullptr && event.GetOrderKey() < start->GetOrderKey())
            start->MoveToMeasure(m_recorder, measure, before);
        if (end != nullptr && event.GetOrderKey() > end->GetOrderKey())
            end->MoveToMeasure(m_recorder, measure, after);
        tuplet.RebuildChunks();
        return;
    }
    CTupletChunkData* tuplet = CTupletChunkData::Create(&m_recorder, measure, before, measure, after);
    if (tuplet == nullptr)
        return;
    // Stored only once it exists, since the branch above follows the pointer without a check.
    // Ratio and hidden state are taken here once; later events only widen the span.
    m_tuplets[notationTuplet.GetId()] = tuplet;
    tuplet->SetRatio(notationTuplet.GetFirstNumber(), notationTuplet.GetSecondNumber(), notationTuplet.GetText());
    tuplet->SetHiddenState(notationTuplet.IsHidden());
}

} // namespace ov
