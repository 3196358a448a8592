#pragma once

// A minimal span kind for the tests of the span base classes: an ossia-like
// span ('oss-') with one piece per measure from its start marker's measure
// to its end marker's, a base pitch and the handle offsets of a slur.

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/LongChunkEnd.h"

#include <vector>

namespace ov::test {

class TestSpanData : public CLongChunkData {
public:
    explicit TestSpanData(DWORD id) : CLongChunkData(MakeKind("oss-"), id) {}

    void RebuildChunks() override
    {
        std::vector<CLongChunk*> pieces;
        if (GetStartMarker() != nullptr && GetEndMarker() != nullptr) {
            for (CMeasure* measure = GetStartMarker()->GetMeasure(); measure != nullptr; measure = measure->GetNext()) {
                auto* piece = new CLongChunk(MakeKind("oss~"), 0, this);
                piece->PlaceInMeasure(measure);
                pieces.push_back(piece);
                if (measure == GetEndMarker()->GetMeasure())
                    break;
            }
        }
        ReplacePieces(std::move(pieces));
    }
    void UpdateGeometry() override
    {
        int before = 0;
        for (CLongChunk* piece : GetPieces()) {
            const int width = piece->GetMeasure()->GetWidth();
            piece->SetGeometry(0, width, before, 0);
            before += width;
        }
    }
    bool IsComplete() const override { return GetStartMarker() != nullptr && GetEndMarker() != nullptr; }
    int GetBasePitch() const override { return m_basePitch; }
    void SetBasePitchDirect(int pitch) override { m_basePitch = pitch; }
    int GetStartHandleOffset(int spacing) const override { return spacing * 9 / -16; }
    int GetEndHandleOffset(int spacing) const override { return spacing * 9 / 8 * 3 / 4; }
    int GetVoice() const override { return m_voice; }
    void SetVoiceDirect(int voice) override { m_voice = voice; }
    int GetProperty0() const override { return m_property; }
    void SetProperty0(int value) override { m_property = value; }

    int GetPieceCount() const { return static_cast<int>(GetPieces().size()); }

private:
    int m_basePitch = 0;
    int m_voice = -1;
    int m_property = 0;
};

// A marker of the test span's family at the position of the measure,
// attached to the span and the measure.
inline CLongChunkEnd* AddTestMarker(CLongChunkData& span, bool start, DWORD id, CMeasure& measure, int position)
{
    auto* marker = new CLongChunkEnd(start ? MakeKind("oss[") : MakeKind("oss]"), id);
    marker->SetPositionDirect(position);
    span.AttachMarker(*marker);
    marker->AttachToMeasure(measure);
    return marker;
}

} // namespace ov::test
