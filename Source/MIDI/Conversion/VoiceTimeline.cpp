// CVoiceTimeline: sounding notes per time point of a measure.

#include "MIDI/Conversion/VoiceTimeline.h"

#include <algorithm>

namespace ov {

void CVoiceTimeline::AddNoteOn(LONG time, int voice)
{
    Add(time, voice, 1);
}

void CVoiceTimeline::AddNoteOff(LONG time, int voice)
{
    Add(time, voice, -1);
}

void CVoiceTimeline::Add(LONG time, int voice, int change)
{
    // An exact time match joins its point. A new time goes to the end of the list, which is not
    // sorted here, so the order of the calls sets the order of the points.
    auto point = std::find_if(m_points.begin(), m_points.end(), [time](const SPoint& p) { return p.time == time; });
    if (point == m_points.end()) {
        m_points.push_back(SPoint{});
        point = m_points.end() - 1;
        point->time = time;
    }
    point->sounding += change;
    // A voice outside 0 to 3 still counts in sounding, and so adds to the surplus later.
    if (voice >= 0 && voice < kVoiceCount)
        point->perVoice[static_cast<std::size_t>(voice)] += change;
}

void CVoiceTimeline::Accumulate(const std::array<bool, kVoiceCount>& usedVoices)
{
    int sounding = 0;
    std::array<int, kVoiceCount> running{};
    // The sums replace the changes in place, so this may run once per filling. Two notes starting
    // at time 0 in voice 0 give sounding 2, voicesSounding 1 and surplus 1.
    for (SPoint& point : m_points) {
        sounding += point.sounding;
        point.sounding = sounding;
        point.voicesSounding = 0;
        point.freeCount = 0;
        for (std::size_t voice = 0; voice < running.size(); ++voice) {
            running[voice] += point.perVoice[voice];
            point.perVoice[voice] = running[voice];
            point.free[voice] = false;
            if (running[voice] != 0)
                ++point.voicesSounding;
            else if (usedVoices[voice]) {
                point.free[voice] = true;
                ++point.freeCount;
            }
        }
        point.surplus = sounding - point.voicesSounding;
    }
}

} // namespace ov
