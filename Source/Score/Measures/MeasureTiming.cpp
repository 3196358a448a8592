// CMeasure: the timing pass that gives every vertical event its time offset
// (and the MIDI measure its events' times), the placement of grace columns,
// the timing check and the lyric line count.
// Ticks: 43008 per quarter note.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/MidiModel.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace ov {

namespace {

constexpr int kTimingVoices = CVerticalEventChunk::kVoiceCount;
// Voice ends this many ticks or more off the expected duration are flagged.
constexpr int kTimingTolerance = 5;
// The latest time offset a column takes. The clocks run in 64 bits: a
// measure of up to 65535 columns, each up to a dotted breve long, overruns
// 32 bits; an offset past this ceiling is held at it, leaving room to add a
// column's duration to any offset.
constexpr long long kLatestTimeOffset = INT_MAX / 2;

int TimeOffsetOf(long long clock)
{
    return static_cast<int>(std::clamp<long long>(clock, -kLatestTimeOffset, kLatestTimeOffset));
}

const CTimeSignatureChunk* TimingSignatureOf(const CSystem* system)
{
    return system != nullptr ? dynamic_cast<const CTimeSignatureChunk*>(system->GetTimeSignature()) : nullptr;
}

// Breve, whole and half rests count as long rests: at most one measure.
bool IsLongRest(const CChunk* voice)
{
    const int code = voice->GetDurationCode();
    return voice->GetKind() == MakeKind("rest") && code >= 1 && code <= 3;
}

} // namespace

bool CMeasure::UpdateTiming(bool noGracePlacement)
{
    const CTimeSignatureChunk* signature = TimingSignatureOf(m_pSystem);
    const int limit = signature != nullptr ? signature->GetMeasureTicks() : INT_MAX;
    std::array<long long, kTimingVoices> clocks{};

    for (CScoreObject* object : m_chunks) {
        if (CVerticalEventChunk* event = AsVerticalEvent(object)) {
            event->SetGraceBorrow(0);
            for (int slot = 0; slot < kTimingVoices; ++slot) {
                if (CChunk* voice = event->GetVoiceChunk(slot))
                    voice->SetGraceBorrow(0);
            }
        }
    }

    const CVerticalEventChunk* previous = nullptr;
    for (CScoreObject* object : m_chunks) {
        CVerticalEventChunk* event = AsVerticalEvent(object);
        if (event == nullptr || event->IsGrace())
            continue;
        long long start = event->GetVoiceChunk(0) != nullptr ? clocks[0] : 0;
        for (int slot = 1; slot < kTimingVoices; ++slot) {
            if (event->GetVoiceChunk(slot) != nullptr)
                start = std::max(start, clocks[static_cast<std::size_t>(slot)]);
        }
        // A column never starts before the earliest end among the voices of
        // the main column before it.
        if (previous != nullptr && start <= previous->GetTimeOffset()) {
            long long earliest = LLONG_MAX;
            for (int slot = 0; slot < kTimingVoices; ++slot) {
                if (const CChunk* voice = previous->GetVoiceChunk(slot))
                    earliest = std::min(earliest, static_cast<long long>(previous->GetTimeOffset())
                                                      + voice->GetDurationTicks(true));
            }
            if (earliest != LLONG_MAX)
                start = std::max(start, earliest);
        }
        bool anyVoice = false;
        bool allLong = true;
        long long lastLongClock = 0;
        for (int slot = 0; slot < kTimingVoices; ++slot) {
            const CChunk* voice = event->GetVoiceChunk(slot);
            if (voice == nullptr)
                continue;
            anyVoice = true;
            if (IsLongRest(voice))
                lastLongClock = clocks[static_cast<std::size_t>(slot)];
            else
                allLong = false;
        }
        event->SetTimeOffset(TimeOffsetOf(anyVoice && allLong ? lastLongClock : start));
        for (int slot = 0; slot < kTimingVoices; ++slot) {
            const CChunk* voice = event->GetVoiceChunk(slot);
            if (voice == nullptr)
                continue;
            long long& clock = clocks[static_cast<std::size_t>(slot)];
            if (IsLongRest(voice))
                clock += std::min(limit, voice->GetDurationTicks(true));
            else
                clock = start + voice->GetDurationTicks(true);
        }
        if (anyVoice && !allLong)
            previous = event;
    }

    m_filledDuration = TimeOffsetOf(*std::max_element(clocks.begin(), clocks.end()));
    if (m_pSystem != nullptr)
        m_pSystem->UpdateFilledDuration();

    if (!noGracePlacement) {
        for (CScoreObject* object : m_chunks) {
            if (CVerticalEventChunk* event = AsVerticalEvent(object); event != nullptr && event->IsGrace())
                event->SetTimeOffset(-1);
        }
        for (auto it = m_chunks.begin(); it != m_chunks.end(); ++it) {
            CVerticalEventChunk* grace = AsVerticalEvent(*it);
            if (grace == nullptr || !grace->IsGrace())
                continue;
            if (grace->GetGraceKind() == CVerticalEventChunk::kAppoggiatura) {
                TimeGraceGroup(grace);
                continue;
            }
            if (grace->GetGraceKind() != CVerticalEventChunk::kAcciaccatura)
                continue;
            const auto main = std::find_if(std::next(it), m_chunks.end(), [](CScoreObject* later) {
                const CVerticalEventChunk* event = AsVerticalEvent(later);
                return event != nullptr && !event->IsGrace();
            });
            if (main == m_chunks.end())
                continue;
            const CVerticalEventChunk* next = AsVerticalEvent(*main);
            if (next->GetGraceBorrow() == 0 && next->GetTimeOffset() != 0)
                grace->SetTimeOffset(next->GetTimeOffset() - grace->GetMaxTicks(false));
        }
    }

    bool wholeColumn = false;
    m_timingMismatch = CheckTiming(wholeColumn);
    if (wholeColumn && m_pSystem != nullptr)
        m_pSystem->MarkTimingMismatch();
    // The MIDI measure's notes and events sit at their columns' times.
    const CScore* score = GetMidiObject() != nullptr ? GetScore() : nullptr;
    if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
        midi->RefreshMeasure(*this);
    return m_timingMismatch;
}

void CMeasure::TimeGraceGroup(CVerticalEventChunk* grace)
{
    // Without a grace column (or one without voices) the group is empty.
    const auto it = std::find(m_chunks.begin(), m_chunks.end(), grace);
    if (grace == nullptr || it == m_chunks.end())
        return;
    const auto main = std::find_if(std::next(it), m_chunks.end(), [](CScoreObject* later) {
        const CVerticalEventChunk* event = AsVerticalEvent(later);
        return event != nullptr && !event->IsGrace();
    });
    if (main == m_chunks.end())
        return;
    CVerticalEventChunk* next = AsVerticalEvent(*main);
    // The group leads with the grace column's first voice: a grace note of
    // a lower voice of the staff sounds before its note as well, not at the
    // measure's start.
    const CChunk* lead = nullptr;
    for (int slot = 0; slot < kTimingVoices && lead == nullptr; ++slot)
        lead = grace->GetVoiceChunk(slot);
    if (next->GetGraceBorrow() != 0 || lead == nullptr)
        return;
    std::vector<CVerticalEventChunk*> group = lead->GetBeamColumns();
    if (group.empty())
        group.push_back(grace);
    const long long written = grace->GetMaxTicks(false);
    const long long count = static_cast<long long>(group.size());
    // A group as long as its note or longer would leave the note no time
    // to sound (or end it before it starts): it takes half of the note's
    // shortest voice instead, each grace note sounding its share.
    long long shortest = LLONG_MAX;
    for (int slot = 0; slot < kTimingVoices; ++slot) {
        if (const CChunk* voice = next->GetVoiceChunk(slot))
            shortest = std::min(shortest, static_cast<long long>(voice->GetDurationTicks(true)));
    }
    const long long length = written * count >= shortest ? shortest / 2 / count : written;
    long long time = next->GetTimeOffset();
    for (CVerticalEventChunk* column : group) {
        column->SetTimeOffset(TimeOffsetOf(time));
        time += length;
        for (int slot = 0; length < written && slot < kTimingVoices; ++slot) {
            if (CChunk* voice = column->GetVoiceChunk(slot))
                voice->SetGraceBorrow(TimeOffsetOf(std::max(0LL, voice->GetDurationTicks(true) - length)));
        }
    }
    const int taken = TimeOffsetOf(length * count);
    next->SetTimeOffset(TimeOffsetOf(static_cast<long long>(next->GetTimeOffset()) + taken));
    next->SetGraceBorrow(TimeOffsetOf(static_cast<long long>(next->GetGraceBorrow()) + taken));
}

CChunk* CMeasure::FindWholeRest() const
{
    CChunk* rest = nullptr;
    int events = 0;
    for (CScoreObject* object : m_chunks) {
        const CVerticalEventChunk* event = AsVerticalEvent(object);
        if (event == nullptr)
            continue;
        if (++events > 1)
            return nullptr;
        int voices = 0;
        for (int slot = 0; slot < kTimingVoices; ++slot) {
            if (CChunk* voice = event->GetVoiceChunk(slot)) {
                ++voices;
                rest = voice;
            }
        }
        if (voices != 1 || rest->GetKind() != MakeKind("rest") || rest->GetDurationCode() != kDurationWhole)
            return nullptr;
    }
    return rest;
}

bool CMeasure::CheckTiming(bool& wholeColumn) const
{
    if (m_pStaff == nullptr || m_pSystem == nullptr || m_pStaff->IsOssia() || IsRepeatLast()
        || m_pSystem->GetMultiRest() >= 2 || FindWholeRest() != nullptr)
        return false;
    const CTimeSignatureChunk* signature = TimingSignatureOf(m_pSystem);
    const bool locked = m_pSystem->UsesLock() && signature != nullptr;
    int expected = 0;
    if (locked) {
        expected = signature->GetMeasureTicks();
    } else {
        expected = m_pSystem->GetFilledDuration();
        const int row = m_pSystem->IndexOfMeasure(this);
        if (row > 0 && m_pSystem->HasTimingMismatch(row))
            return true;
    }
    const int limit = signature != nullptr ? signature->GetMeasureTicks() : INT_MAX;
    // Where each voice's last chunk ended; -1 before its first.
    std::array<long long, kTimingVoices> ends;
    ends.fill(-1);
    for (CScoreObject* object : m_chunks) {
        const CVerticalEventChunk* event = AsVerticalEvent(object);
        if (event == nullptr || event->IsGrace())
            continue;
        // Graces placed before the column pushed it later by their borrow.
        const long long start = static_cast<long long>(event->GetTimeOffset()) - event->GetGraceBorrow();
        for (int slot = 0; slot < kTimingVoices; ++slot) {
            const CChunk* voice = event->GetVoiceChunk(slot);
            if (voice == nullptr)
                continue;
            long long& end = ends[static_cast<std::size_t>(slot)];
            if (end >= 0 && !IsLongRest(voice) && start != end)
                return true;
            const int length = voice->GetDurationTicks(true);
            end = IsLongRest(voice) ? std::max(end, 0LL) + std::min(limit, length) : start + length;
        }
    }
    for (const long long end : ends) {
        if (end < 0 || std::abs(end - expected) < kTimingTolerance)
            continue;
        if (locked)
            return true;
        wholeColumn = true;
    }
    return false;
}

int CMeasure::TicksToPosition(int ticks) const
{
    LONGLONG beforeTime = 0;
    LONGLONG beforePosition = 0;
    LONGLONG afterTime = GetDuration();
    LONGLONG afterPosition = CMeasureChunk::kMeasureEnd;
    bool afterFound = false;
    for (CScoreObject* object : m_chunks) {
        const CVerticalEventChunk* event = AsVerticalEvent(object);
        if (event == nullptr)
            continue;
        const LONGLONG time = event->GetTimeOffset();
        if (time <= ticks) {
            beforeTime = time;
            beforePosition = event->GetPosition();
        }
        if (time >= ticks && !afterFound) {
            afterFound = true;
            afterTime = time;
            afterPosition = event->GetPosition();
        }
    }
    if (beforePosition == afterPosition)
        return static_cast<int>(beforePosition);
    if (afterTime - beforeTime < 1)
        return static_cast<int>((beforePosition + afterPosition) / 2);
    return static_cast<int>(beforePosition
                            + (afterPosition - beforePosition) * (ticks - beforeTime) / (afterTime - beforeTime));
}

void CMeasure::CountLyricLines()
{
    m_lyricLines = 0;
    for (CScoreObject* object : m_chunks) {
        if (const CVerticalEventChunk* event = AsVerticalEvent(object))
            m_lyricLines = std::max(m_lyricLines, static_cast<int>(event->GetLyrics().size()));
    }
}

} // namespace ov
