// CMeasure: entry of notes and rests at a time in the measure, as the MIDI
// conversion and the filling of empty measures place them. Duration units:
// 43008 a quarter note.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Format/ScoreKind.h"

#include <climits>
#include <cmath>

namespace ov {

namespace {

// The bits of the value mask: bit 11 - code for codes 1 to 9.
constexpr int kEntryHighestBit = 10;
constexpr int kEntryLowestBit = 2;
constexpr int kEntryWholeRestMask = 512;
// A new head stands at this vertical code until its pitch places it.
constexpr int kEntryNewHeadPosition = 0x88000;

struct SEntryValue {
    int code = kDurationQuarter;
    int dots = 0;
};

SEntryValue EntryValueOf(int mask)
{
    SEntryValue value;
    int bit = kEntryHighestBit;
    while (bit >= kEntryLowestBit && (mask & (1 << bit)) == 0)
        --bit;
    if (bit < kEntryLowestBit)
        return value;
    value.code = 11 - bit;
    for (--bit; bit >= kEntryLowestBit && (mask & (1 << bit)) != 0; --bit)
        ++value.dots;
    return value;
}

// ceil(length x fraction), and the position trunc(fraction x 0x8000);
// false for a fraction that gives no place.
bool EntryPlaceOf(int length, double fraction, int& time, int& position)
{
    const double at = std::ceil(static_cast<double>(length) * fraction);
    const double place = fraction * 32768.0;
    if (!(at >= INT_MIN && at <= INT_MAX && place >= INT_MIN && place <= INT_MAX))
        return false;
    time = static_cast<int>(at);
    position = static_cast<int>(place);
    return true;
}

bool EntrySlotChecked(int voice)
{
    return voice <= CVerticalEventChunk::kVoiceCount - 1;
}

// The vertical event at time ceil(length x fraction), searched from the end
// or from the start of the list, else a new empty one at position
// trunc(fraction x 0x8000) with that time; none for a fraction that gives
// no place.
CVerticalEventChunk* EntryEventOf(CMeasure& measure, COperationRecorder& recorder, double fraction, bool fromEnd)
{
    int time = 0;
    int position = 0;
    if (!EntryPlaceOf(measure.GetDuration(), fraction, time, position))
        return nullptr;
    CVerticalEventChunk* event = measure.FindVerticalEventAtTime(time, fromEnd);
    if (event == nullptr) {
        event = CVerticalEventChunk::Insert(recorder, measure, position);
        if (event == nullptr)
            return nullptr;
        event->SetTimeOffset(time);
    }
    return event;
}

// The stem of the kind, value and dots in the slot, which takes the new
// head into its chord; else, when the slot is free (or above 3), a new one
// made by insert. None when the slot holds anything else.
template <typename Stem, typename InsertStem>
Stem* EntryStemOf(CVerticalEventChunk& event, COperationRecorder& recorder, int voice, DWORD kind,
                  const SEntryValue& value, InsertStem&& insert)
{
    if (EntrySlotChecked(voice)) {
        CChunk* present = event.GetVoiceChunk(voice);
        if (present != nullptr && present->GetKind() == kind && present->GetDurationCode() == value.code
            && static_cast<CDurationChunk*>(present)->GetDots() == value.dots)
            return dynamic_cast<Stem*>(present);
        if (present != nullptr)
            return nullptr;
    }
    auto* stem = dynamic_cast<Stem*>(insert());
    if (stem != nullptr && value.dots != 0)
        stem->SetDots(recorder, value.dots, false);
    return stem;
}

} // namespace

CNoteChunk* CMeasure::AddNote(COperationRecorder& recorder, int pitch, double fraction, int mask, int voice)
{
    const SEntryValue value = EntryValueOf(mask);
    CVerticalEventChunk* event = EntryEventOf(*this, recorder, fraction, true);
    if (event == nullptr)
        return nullptr;
    auto* stem = EntryStemOf<CStemChunk>(*event, recorder, voice, MakeKind("stem"), value,
                                         [&] { return CStemChunk::Insert(recorder, *event, voice, value.code); });
    if (stem == nullptr)
        return nullptr;
    CNoteChunk* note = CNoteChunk::Insert(recorder, *stem, kEntryNewHeadPosition);
    if (note != nullptr)
        note->SetPitch(pitch, recorder);
    return note;
}

CChunk* CMeasure::AddTabNote(COperationRecorder& recorder, int value, double fraction, int mask, int voice)
{
    const SEntryValue entry = EntryValueOf(mask);
    CVerticalEventChunk* event = EntryEventOf(*this, recorder, fraction, true);
    if (event == nullptr)
        return nullptr;
    auto* stem = EntryStemOf<CTabulatureStemChunk>(
        *event, recorder, voice, MakeKind("tstm"), entry,
        [&] { return CTabulatureStemChunk::Insert(&recorder, *event, voice, entry.code); });
    if (stem == nullptr)
        return nullptr;
    // On the first string; the pitch then gives it its fret.
    CTabulatureNoteChunk* note = CTabulatureNoteChunk::Insert(recorder, *stem, 0);
    if (note != nullptr)
        note->SetPitch(value, recorder);
    return note;
}

CRestChunk* CMeasure::AddRest(COperationRecorder& recorder, double fraction, int mask, int voice)
{
    const SEntryValue value = EntryValueOf(mask);
    CVerticalEventChunk* event = EntryEventOf(*this, recorder, fraction, false);
    if (event == nullptr)
        return nullptr;
    if (EntrySlotChecked(voice) && event->GetVoiceChunk(voice) != nullptr)
        return nullptr;
    CRestChunk* rest = CRestChunk::Insert(recorder, *event, voice, value.code);
    if (rest != nullptr && value.dots != 0)
        rest->SetDots(recorder, value.dots, false);
    return rest;
}

CRestChunk* CMeasure::AddWholeRest(COperationRecorder& recorder)
{
    return AddRest(recorder, 0.5, kEntryWholeRestMask, 0);
}

} // namespace ov
