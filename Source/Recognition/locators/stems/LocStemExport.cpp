// A stem record handed to the page score builder: its stem chunk with the
// duration, dots, beam side, articulations and fermata, its notes in order
// and its length.

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/marks/StemArticulations.h"
#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Durations/StemChunk.h"

#include <algorithm>

namespace ov {

namespace {

// The shortest value a stem is exported with.
constexpr int kShortestCode = kDurationThirtySecond;

} // namespace

int CLocStem::GetExportDurationCode(int end) const
{
    if (stemless != 0)
        return kDurationWhole;
    if (hasFilledHeads == 0)
        return kDurationHalf;
    const TLocStemBeams& beams = GetEndBeams(end == 0 ? 0 : 1);
    const int lines = std::max(beams.leftCount, beams.rightCount);
    // More than three beam lines or flags are exported as a thirty-second too.
    return std::min(kShortestCode, kDurationQuarter + (beams.HasLines() ? lines : flagCount));
}

void CLocStem::Export(CScoreBuilder& builder, int cursor, const CLocStaveParams&)
{
    ExportBeamedStem(builder, cursor, 0, direction == 0 ? 0 : 1, nullptr);
}

bool CLocStem::ExportBeamedStem(CScoreBuilder& builder, int cursor, int staffOffset, int end, CBeamChunkData* beam)
{
    const int code = GetExportDurationCode(end);
    SortNotes();
    const int used = std::clamp(noteCount, 0, kStemNotes);
    int x = stemRect.left - 1;
    for (int i = 0; i < used; ++i)
        x = std::min(x, static_cast<int>(notes[std::size_t(i)].headRect.left));
    const bool up = direction == 0;
    CStemChunk* stem = builder.AddBeamedStem(cursor, x, code, dotCount, up, beam);
    if (stem == nullptr)
        return false;
    COperationRecorder& recorder = builder.GetRecorder();
    const TLocStemBeams& beams = GetEndBeams(end == 0 ? 0 : 1);
    if (beams.rightCount < beams.leftCount)
        stem->SetParam(recorder, CStemChunk::kParamHalfBeamDirection, 0);
    else if (beams.leftCount < beams.rightCount)
        stem->SetParam(recorder, CStemChunk::kParamHalfBeamDirection, 1);
    stem->ApplyArticulations(MarkBitsToArticulations(markBits));
    // The chunk holds its fermata as a signed byte (255 itself would be cut
    // to 127, a fermata below).
    if ((markBits & kStemMarkFermataAbove) != 0)
        stem->SetFermataRecorded(recorder, kChunkFermataAbove);
    if ((markBits & kStemMarkFermataBelow) != 0)
        stem->SetFermataRecorded(recorder, kChunkFermataBelow);
    for (int k = 0; k < used; ++k) {
        const TLocNote* note = orderedNotes[std::size_t(k)];
        if (note == nullptr)
            continue;
        const CRect& head = note->headRect;
        const CRect rect(std::min(stemRect.left, head.left), head.top, std::max(stemRect.right, head.right),
                         head.bottom);
        builder.AddNote(note->position, staffOffset != 0 ? staffOffset : note->staffOffset, note->accidentalKind,
                        rect);
    }
    builder.SetStemLength(cursor, stem, up, stemRect);
    exported = 1;
    return true;
}

} // namespace ov
