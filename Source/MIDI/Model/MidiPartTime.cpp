// CMidiPart: conversions between ticks and measure:beat:tick positions, and
// their texts in the MIDI views.

#include "MIDI/Model/MidiPart.h"

#include "MIDI/MidiTicks.h"
#include "MIDI/Model/MidiSystem.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ov {

namespace {

// Turns a tick into a measure, beat and remaining tick by walking the part's systems from the
// first, and turns such a position back by adding up measure lengths along the same list. The text
// functions rest on these two conversions: inside the code measure and beat count from 0, in the
// texts from 1. A setting read anew on each call swaps the position texts for plain tick numbers,
// so a text must be parsed under the setting it was formatted with.
bool ShowsPlainTicks()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr && settings->GetInt(CMidiPart::kTimeFormatSetting) == 1;
}

} // namespace

void CMidiPart::TickToMeasureBeat(LONG tick, LONG& measure, LONG& beat, LONG& tickInBeat) const
{
    measure = 0;
    beat = 0;
    const CMidiSystem* system = m_pFirstSystem;
    if (system == nullptr)
        return;
    // The last system is never left, so a tick past the end of the part goes on counting in
    // measures of that system's length.
    while (tick >= system->GetEndTick() && system->GetNext() != nullptr) {
        measure += system->GetMeasureCount();
        system = system->GetNext();
    }
    LONG offset = tick - system->GetStartTick();
    const LONG length = system->GetMeasureLength();
    // With 480 ticks per quarter and a 4/4 system of two measures starting at 0, tick 2500 gives
    // measure 1 and offset 580, which SplitBeats turns into beat 1 and tick 100.
    if (length > 0 && offset >= length) {
        measure += offset / length;
        offset %= length;
    }
    system->SplitBeats(offset, beat, tickInBeat);
}

LONG CMidiPart::MeasureBeatTickToTick(LONG measure, LONG beat, LONG tick) const
{
    if (measure < 0 || beat < 0 || tick < 0 || m_pFirstSystem == nullptr)
        return 0;
    const CMidiSystem* system = m_pFirstSystem;
    long long left = system->GetMeasureCount();
    long long length = system->GetMeasureLength();
    // A beat count of 0 would never carry into a measure.
    long long beats = std::max(system->GetNumerator(), 1);
    long long sum = 0;
    long long m = measure;
    long long b = beat;
    while (m > 0) {
        while (left > 0 && m > 0) {
            --m;
            --left;
            sum += length;
        }
        // Surplus beats become one more measure per pass. In a long 4/4 system at 480, measure 1
        // beat 5 first adds 1920, then carries four beats as another 1920, and the beat left adds
        // 480: 4320.
        if (m == 0 && b >= beats) {
            b -= beats;
            m = 1;
            if (left > 0)
                continue;
        }
        if (m > 0) {
            if (system->GetNext() != nullptr) {
                system = system->GetNext();
                left = system->GetMeasureCount();
                length = system->GetMeasureLength();
                beats = std::max(system->GetNumerator(), 1);
                continue;
            }
            // Past the last system no more measures can be used up one by one, so the rest is
            // multiplied out at its length.
            sum += length * m;
            m = b / beats;
            b %= beats;
            sum += length * m;
            break;
        }
    }
    // With no measure left in this system the position is the start of the next, so the remaining
    // beats take that system's beat length.
    const CMidiSystem* target = left > 0 || system->GetNext() == nullptr ? system : system->GetNext();
    long long result = sum + tick;
    if (b > 0)
        result += b * target->GetBeatTicks();
    return ClampToTicks(result);
}

CString CMidiPart::FormatTick(LONG tick) const
{
    CString text;
    if (ShowsPlainTicks()) {
        text.Format("%lu", static_cast<unsigned long>(tick));
        return text;
    }
    LONG measure = 0;
    LONG beat = 0;
    LONG tickInBeat = 0;
    TickToMeasureBeat(tick, measure, beat, tickInBeat);
    text.Format("%u:%u:%04u", static_cast<unsigned>(measure + 1), static_cast<unsigned>(beat + 1),
                static_cast<unsigned>(tickInBeat));
    return text;
}

CString CMidiPart::FormatPosition(LONG measure, LONG beat, LONG tick) const
{
    // The position is printed as given, without carrying surplus beats; only the plain tick form
    // goes through the conversion.
    if (ShowsPlainTicks())
        return FormatTick(MeasureBeatTickToTick(measure, beat, tick));
    CString text;
    text.Format("%u:%u:%04u", static_cast<unsigned>(measure + 1), static_cast<unsigned>(beat + 1),
                static_cast<unsigned>(tick));
    return text;
}

LONG CMidiPart::ParseTick(const CString& text) const
{
    const char* chars = static_cast<LPCSTR>(text);
    if (ShowsPlainTicks()) {
        char* end = nullptr;
        const long value = std::strtol(chars, &end, 10);
        // strtol returns 0 both for "0" and for text that is no number, so a 0 counts only when
        // the whole text was read.
        if (value != 0 || (end != nullptr && *end == '\0'))
            return ClampToTicks(value);
        return -1;
    }
    int measure = 0;
    int beat = 0;
    int tick = 0;
    // Fields left out stay 0 and fall below 0 once the 1 is taken off, so "3" is refused while
    // "3:1" is measure 2, beat 0, tick 0.
    if (std::sscanf(chars, "%d:%d:%d", &measure, &beat, &tick) < 1)
        return -1;
    --measure;
    --beat;
    if (measure < 0 || beat < 0 || tick < 0)
        return -1;
    return MeasureBeatTickToTick(measure, beat, tick);
}

} // namespace ov
