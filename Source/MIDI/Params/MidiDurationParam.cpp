/*
 * Converts a note's tied duration to and from the text of its column. Tick display is left to
 * CMidiNumericParam; otherwise the event's CMidiSystem, found through its measure, splits the
 * value into measures, beats and ticks and joins them again. An event without a system shows an
 * empty text and accepts no input in that format.
 */
#include "MIDI/Params/MidiDurationParam.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"

#include <algorithm>

namespace ov {

namespace {

// The tied duration of a note on the time line; none for other events.
bool DurationOf(const CMidiTrackEvent* event, int timeBase, LONG& duration)
{
    const auto* note = dynamic_cast<const CMidiNote*>(event);
    if (note == nullptr)
        return false;
    // Time base 1 passes 1 and every other base passes 0; a negative duration becomes 0.
    duration = std::max<LONG>(note->GetTiedDuration(timeBase == 1 ? 1 : 0), 0);
    return true;
}

} // namespace

CMidiDurationParam::CMidiDurationParam(CMidiTrackEvent* event, int column, const CString& title)
    : CMidiTimeParam(event, column, title)
{
    LONG duration = 0;
    // For an event that is not a note the call leaves duration at 0, so its result need not be
    // tested.
    DurationOf(event, 1, duration);
    Reset(duration);
}

const CMidiSystem* CMidiDurationParam::GetSystem() const
{
    const CMidiTrackEvent* event = GetEvent();
    const CMidiMeasure* measure = event != nullptr ? event->GetMeasure() : nullptr;
    return measure != nullptr ? measure->GetSystem() : nullptr;
}

CString CMidiDurationParam::GetText() const
{
    if (ShowsTicks())
        return CMidiNumericParam::GetText();
    const CMidiSystem* system = GetSystem();
    if (system == nullptr)
        return CString();
    LONG measures = 0;
    LONG beats = 0;
    LONG ticks = 0;
    // A value of 1 measure, 2 beats and 30 ticks reads 1:2:0030.
    system->SplitTicks(GetValue(), measures, beats, ticks);
    CString text;
    text.Format("%d:%d:%04d", static_cast<int>(measures), static_cast<int>(beats), static_cast<int>(ticks));
    return text;
}

bool CMidiDurationParam::IsValid(const CString& text) const
{
    if (ShowsTicks())
        return CMidiNumericParam::IsValid(text);
    int measures = 0;
    int beats = 0;
    int ticks = 0;
    ScanFields(text, measures, beats, ticks);
    // Only the signs are checked: no field has an upper limit here, and no system is needed,
    // unlike in SetFromText.
    return measures >= 0 && beats >= 0 && ticks >= 0;
}

bool CMidiDurationParam::SetFromText(const CString& text)
{
    if (ShowsTicks())
        return CMidiNumericParam::SetFromText(text);
    const CMidiSystem* system = GetSystem();
    if (system == nullptr || !IsValid(text))
        return false;
    int measures = 0;
    int beats = 0;
    int ticks = 0;
    ScanFields(text, measures, beats, ticks);
    SetValue(system->SpanToTicks(measures, beats, ticks));
    return true;
}

void CMidiDurationParam::Refresh()
{
    LONG duration = 0;
    // Without a note to read, the saved value is kept.
    Reset(DurationOf(GetEvent(), GetTimeBase(), duration) ? duration : GetSavedValue());
}

} // namespace ov
