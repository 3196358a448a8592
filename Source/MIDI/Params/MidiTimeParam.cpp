/*
 * Converts an event's time between ticks and the text shown for it. The value is held in ticks;
 * the time format setting decides whether typed text is read as a plain number or as measure, beat
 * and tick, which the event's CMidi model converts. Without an event or model only plain numbers
 * can be taken.
 */
#include "MIDI/Params/MidiTimeParam.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <algorithm>

#include <cstdio>

namespace ov {

namespace {

LONG TimeOf(const CMidiTrackEvent* event, int timeBase)
{
    if (event == nullptr)
        return 0;
    return timeBase == 1 ? event->GetSecondAbsoluteTime() : event->GetAbsoluteTime();
}

} // namespace

CMidiTimeParam::CMidiTimeParam(CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericParam(0, event, column, title)
{
    // The time base is 1 after construction, so this reads the second time; after SetTimeBase a
    // Refresh is needed to load the other one.
    Reset(std::max<LONG>(TimeOf(event, 1), 0));
}

void CMidiTimeParam::SetValue(int value)
{
    CMidiNumericParam::SetValue(value < 0 ? 0 : value);
}

bool CMidiTimeParam::ShowsTicks()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Without settings the answer is false, which selects the measure format.
    return settings != nullptr && settings->GetInt(CMidiPart::kTimeFormatSetting) == 1;
}

void CMidiTimeParam::ScanFields(const CString& text, int& first, int& second, int& third)
{
    // sscanf leaves fields it does not reach untouched, so these defaults remain: "5:3" gives 5, 3
    // and 0.
    first = 1;
    second = 1;
    third = 0;
    std::sscanf(static_cast<LPCSTR>(text), "%d:%d:%d", &first, &second, &third);
}

CString CMidiTimeParam::GetValidChars() const
{
    return ShowsTicks() ? CString("0123456789") : CString("0123456789:");
}

CString CMidiTimeParam::GetText() const
{
    const CMidiTrackEvent* event = GetEvent();
    const CMidi* model = event != nullptr ? event->GetMidi() : nullptr;
    if (model == nullptr)
        return CMidiNumericParam::GetText();
    return model->FormatTick(GetValue());
}

bool CMidiTimeParam::IsValid(const CString& text) const
{
    if (ShowsTicks())
        return CMidiNumericParam::IsValid(text);
    int measure = 0;
    int beat = 0;
    int tick = 0;
    ScanFields(text, measure, beat, tick);
    return measure >= 1 && beat >= 1 && tick >= 0;
}

bool CMidiTimeParam::SetFromText(const CString& text)
{
    if (ShowsTicks())
        return CMidiNumericParam::SetFromText(text);
    const CMidiTrackEvent* event = GetEvent();
    const CMidi* model = event != nullptr ? event->GetMidi() : nullptr;
    // IsValid guarantees a measure and beat of at least 1, so the subtraction below cannot go
    // negative.
    if (model == nullptr || !IsValid(text))
        return false;
    int measure = 0;
    int beat = 0;
    int tick = 0;
    ScanFields(text, measure, beat, tick);
    // The text counts measures and beats from 1, the model from 0: "3:2:10" is passed as 2, 1 and
    // 10.
    SetValue(model->MeasureBeatTickToTick(measure - 1, beat - 1, tick));
    return true;
}

void CMidiTimeParam::Refresh()
{
    if (const CMidiTrackEvent* event = GetEvent())
        Reset(std::max<LONG>(TimeOf(event, GetTimeBase()), 0));
    else
        Reset(GetSavedValue());
}

} // namespace ov
