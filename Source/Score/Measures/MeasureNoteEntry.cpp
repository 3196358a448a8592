// CMeasure: entry of notes and rests at a time in the measure, as the MIDI
// conversion and the filling of empty measures place them. Duration units:
// 43008 a quarter note.

#include "Score/Measures/Measure.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/RestChunk.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"

#include <climits>
#include <cmath>

namespace ov {

namespace {

// The bits of the value mask: bit 11 - code for codes 1 to 9.
constexpr int kEntryHighestBit = 10;
constexpr int kEntryLowestBit = 2;
constexpr int kEntryQuarterCode = 4;
constexpr int kEntryWholeRestMask = 512;
// A new head stands at this vertical code until its pitch places it.
constexpr int kEntryNewHeadPosition = 0x88000;

struct SEntryValue {
    int code = kEntryQuarterCode;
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

} // namespace

CNoteChunk* CMeasure::AddNote(COperationRecorder& recorder, int pitch, double fraction, int mask, int voice)
{
    const SEntryValue value = EntryValueOf(mask);
    int time = 0;
    int position = 0;
    if (!EntryPlaceOf(GetDuration(), fraction, time, position))
        return nullptr;
    CVerticalEventChunk* event = FindVerticalEventAtTime(time, true);
    if (event == nullptr) {
        event = CVerticalEventChunk::Insert(recorder, *this, position);
        if (event == nullptr)
            return nullptr;
        event->SetTimeOffset(time);
    }
    CStemChunk* stem = nullptr;
    if (EntrySlotChecked(voice)) {
        CChunk* present = event->GetVoiceChunk(voice);
        if (present != nullptr && present->GetKind() == MakeKind("stem") && present->GetDurationCode() == value.code
            && static_cast<CDurationChunk*>(present)->GetDots() == value.dots)
            stem = dynamic_cast<CStemChunk*>(present);
        else if (present != nullptr)
            return nullptr;
    }
    if (stem == nullptr) {
        stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, voice, value.code));
        if (stem == nullptr)
            return nullptr;
        if (value.dots != 0)
            stem->SetDots(recorder, value.dots, false);
    }
    CNoteChunk* note = CNoteChunk::Insert(recorder, *stem, kEntryNewHeadPosition);
    if (note != nullptr)
        note->SetPitch(pitch, recorder);
    return note;
}

CChunk* CMeasure::AddTabNote(COperationRecorder& /*recorder*/, int /*value*/, double /*fraction*/, int /*mask*/,
                             int /*voice*/)
{
    NotImplementedWarn("entry of tablature notes", __FILE__, __LINE__);
    return nullptr;
}

CRestChunk* CMeasure::AddRest(COperationRecorder& recorder, double fraction, int mask, int voice)
{
    const SEntryValue value = EntryValueOf(mask);
    int time = 0;
    int position = 0;
    if (!EntryPlaceOf(GetDuration(), fraction, time, position))
        return nullptr;
    CVerticalEventChunk* event = FindVerticalEventAtTime(time, false);
    if (event == nullptr) {
        event = CVerticalEventChunk::Insert(recorder, *this, position);
        if (event == nullptr)
            return nullptr;
        event->SetTimeOffset(time);
    }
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
