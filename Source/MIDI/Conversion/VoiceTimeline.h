#pragma once

// CVoiceTimeline: the time points of one MIDI measure for the voice
// assignment, one per distinct time of a note-on or note end, in the order
// the times were first met. Each point first collects the change of the
// number of sounding notes (in all and per voice); Accumulate turns the
// changes into running counts and finds, per point, the voices that are
// used in the measure but silent there (free for spreading a chord).
// Built and dropped per measure; no links into the model.

#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <vector>

namespace ov {

class CVoiceTimeline {
public:
    static constexpr int kVoiceCount = 4;

    struct SPoint {
        LONG time = 0;
        // Changes, then after Accumulate the running counts.
        int sounding = 0;
        std::array<int, kVoiceCount> perVoice{};
        // After Accumulate.
        int voicesSounding = 0;
        int freeCount = 0;
        std::array<bool, kVoiceCount> free{};
        int surplus = 0;
    };

    // +1 (-1) sounding note at the time, and for the voice when it is 0-3.
    void AddNoteOn(LONG time, int voice);
    void AddNoteOff(LONG time, int voice);
    // Running counts in list order; a voice marked used whose running
    // count is 0 is free at the point.
    void Accumulate(const std::array<bool, kVoiceCount>& usedVoices);

    const std::vector<SPoint>& GetPoints() const { return m_points; }
    std::vector<SPoint>& GetPoints() { return m_points; }
    void Clear() { m_points.clear(); }

private:
    void Add(LONG time, int voice, int change);

    std::vector<SPoint> m_points;
};

} // namespace ov
