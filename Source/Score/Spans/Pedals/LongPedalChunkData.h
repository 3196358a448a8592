#pragma once

// CLongPedalChunkData: a pedal line ('ped-') under a staff, from the step
// that presses the pedal to the step that lets it go, with the steps
// between changing it (CLongPedalStepChunk, 'ped^', standing in their
// measures). Kind 7 draws a bracket, kind 8 a line with a notch at every
// middle step. It keeps its steps sorted along the staff and one piece
// (CLongPedalChunk, 'ped~') per measure it crosses, which it makes again
// from the steps and never saves.
//
// Record body after the span-data body: 16-bit kind, 32-bit vertical
// position (a staff-step code), 32-bit height (staff-step code units), the
// step ids (16-bit count, 32-bit ids). The data is no start or end marker's
// span: both marker ids are written as 0.
//
// Edits take a recorder; what has no undoable operation yet applies
// directly and, under an undo history, prints the not-implemented warning.

#include "Score/Spans/LongChunkData.h"

#include <vector>

namespace ov {

class CLongPedalChunk;
class CLongPedalStepChunk;
class CMeasure;
class CPasteAssociationsMap;

class CLongPedalChunkData : public CLongChunkData {
public:
    static constexpr int kBracket = 7;
    static constexpr int kNotched = 8;
    // Own staff, 16 steps below the bottom line; nine steps high.
    static constexpr int kDefaultPitch = 0x87FF000;
    static constexpr int kDefaultHeight = 2304;
    static constexpr UINT kNotchedCommandId = 16534;
    static constexpr UINT kBracketCommandId = 16535;

    CLongPedalChunkData(DWORD id, int kind);
    // The steps go with the line (the pieces with the span data).
    ~CLongPedalChunkData() override;

    // Records a new line of the kind in the start measure's staff under a
    // new id (COpLongChunkCreate), then its first and last steps at the
    // two places. The new line, or none.
    static CLongPedalChunkData* Create(COperationRecorder& recorder, int kind, CMeasure& startMeasure,
                                       int startPosition, CMeasure& endMeasure, int endPosition);

    int GetLineKind() const { return m_kind; }
    int GetHeight() const { return m_height; }
    void SetHeightDirect(int height) { m_height = height; }
    int GetTotalLength() const { return m_totalLength; }
    const std::vector<CLongPedalStepChunk*>& GetSteps() const { return m_steps; }
    // The step's messages depend on whether it opens, closes or changes.
    bool IsFirstStep(const CLongPedalStepChunk& step) const;
    bool IsLastStep(const CLongPedalStepChunk& step) const;

    // Appends the step, sorts the steps along the staff and points the
    // step at the line; every step takes its messages again.
    void AddStep(CLongPedalStepChunk& step);
    // The step points at no line and leaves the list.
    void DetachStep(CLongPedalStepChunk& step);
    // Removes every entry of the step without touching it.
    void RemoveStep(const CLongPedalStepChunk& step);
    // Orders the steps by column and position; true when the order changed.
    bool SortSteps();

    // One piece per measure from the first step's measure to the last
    // step's (reused by measure, new ones numbered by the score's counter),
    // then the layout.
    void RebuildMeasureChunks();
    // Pieces from 0 to their measure's width, the first from its first
    // step's x, the last to its last step's x; the lengths before and after
    // each piece and the total (at least 1); every piece takes the steps of
    // its measure.
    void LayoutMeasureChunks();

    // Transaction "Delete pedal": with an undo history the vertical
    // position and the height are recorded first; every step is deleted,
    // then the line.
    bool Delete(COperationRecorder& recorder, int flag) override;
    // Records a line of the same kind in the staff with this line's
    // position and height, and a step for each of this line's steps in the
    // pasted counterpart of its measure (found in the map) at position +
    // offset, carried on into the following measures of the staff; a step
    // carried past the staff's last measure is left out.
    CLongPedalChunkData* Paste(CStaff& staff, COperationRecorder& recorder, CPasteAssociationsMap& map, int offset);
    // Records the other line's vertical position and height.
    void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other) override;

    // --- Span data operations ---
    void RebuildChunks() override;
    void UpdateGeometry() override;
    // More than one step.
    bool IsComplete() const override;
    // The kind.
    int GetSubType() const override;
    void SetSubTypeDirect(int subType) override;
    // A step leaving (destroyed) is forgotten.
    void DetachMarker(CLongChunkEnd& marker) override;
    int GetBasePitch() const override;
    void SetBasePitchDirect(int pitch) override;
    // Property 0 is the height.
    int GetProperty0() const override;
    void SetProperty0(int value) override;
    // A step joins (AddStep) or leaves (DetachStep); nothing else is taken.
    bool AssociateWithSpan(CChunk& chunk) override;
    bool DeassociateFromSpan(CChunk& chunk) override;

    // Selected, the line takes every step into a copy.
    bool IncludeIfSelected() override;
    void SetIncluded(bool included) override;
    void ReadBody(CENFReader& reader) override;
    // The staff as every span; every step the id list names that names this
    // line in return joins it; marker ids are ignored.
    void ResolveReference(CScoreObject* object) override;
    void DropLinks() override;
    void WriteBody(CENFWriter& writer) override;

private:
    // Sorts the steps; when the order changed every step takes its
    // messages again.
    void ResortSteps();

    std::vector<CLongPedalStepChunk*> m_steps;
    int m_kind;
    int m_pitch = kDefaultPitch;
    int m_height = kDefaultHeight;
    int m_totalLength = 1;
};

} // namespace ov
