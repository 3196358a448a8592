#pragma once

// The rests a recognised measure holds, standing on their own or in a voice
// of an event: what the end-to-end cases count where a page's ink may have
// been read as a rest.

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"

namespace ov {
namespace test {

// The rests of the duration code in the measure; of every code for 0.
inline int RestCount(const CMeasure& measure, int code = 0)
{
    const auto counted = [code](const CScoreObject* object) {
        const auto* rest = dynamic_cast<const CRestChunk*>(object);
        return rest != nullptr && (code == 0 || rest->GetDurationCode() == code) ? 1 : 0;
    };
    int rests = 0;
    for (const CScoreObject* object : measure.GetChunks()) {
        rests += counted(object);
        if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(object)) {
            for (int voice = 0; voice < CStaff::kVoiceCount; ++voice)
                rests += counted(event->GetVoiceChunk(voice));
        }
    }
    return rests;
}

} // namespace test
} // namespace ov
