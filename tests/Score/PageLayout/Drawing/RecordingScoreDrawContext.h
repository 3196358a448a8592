#pragma once

// A drawing context that writes down, as numbers, what the notation objects
// hand it: the state and voice each drawing begins with, the curves of
// slurs and ties and the staff-change lines of stems. Nothing is painted.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include <array>
#include <vector>

namespace ov::test {

class RecordingScoreDrawContext : public CScoreDrawContext {
public:
    struct SBegin {
        UINT flags;
        int voice;
    };
    struct SCurve {
        std::array<int, 8> points; // x, position of each of the four points
        int clipStart;
        int clipEnd;
    };
    struct SConnector {
        int x1;
        int y1;
        int x2;
        int y2;
        int lineStyle;
        int voice;
    };

    RecordingScoreDrawContext() : CScoreDrawContext(nullptr) {}

    void BeginDraw(UINT flags, int voice, COLORREF /*explicitColour*/) override { begins.push_back({ flags, voice }); }
    void DrawSlurCurve(const CurvePoint* points, int clipStart, int clipEnd) override
    {
        SCurve curve{ {}, clipStart, clipEnd };
        for (std::size_t index = 0; index < 4; ++index) {
            curve.points[2 * index] = points[index].x;
            curve.points[2 * index + 1] = points[index].position;
        }
        curves.push_back(curve);
    }
    void DrawConnector(int x1, int y1, int x2, int y2, int lineStyle, int voice) override
    {
        connectors.push_back({ x1, y1, x2, y2, lineStyle, voice });
    }

    std::vector<SBegin> begins;
    std::vector<SCurve> curves;
    std::vector<SConnector> connectors;
};

} // namespace ov::test
