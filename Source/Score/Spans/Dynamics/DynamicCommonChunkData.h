#pragma once

// CDynamicCommonChunkData: the shared data of a change of loudness over a
// stretch of a staff: the written crescendo ('cre-') and the hairpin
// ('dyn-'). Like every span it lives in its staff's span list, has a begin
// and an end marker in the measures where it starts and ends, and one piece
// (CDynamicCommonChunk) in every measure it crosses; the pieces are rebuilt
// from the markers and never saved.
//
// Each family is described by a kind-tag set (ChunkTypes: the tags of its
// piece, data, begin and end marker), one shared instance per family.
//
// The covered stems (the stems of the span's voice, or of every voice,
// between the markers) are listed both ways: the span lists the stems and
// each stem lists the span (CStemChunk::AddDynamicSpan). A stem that is
// destroyed leaves the span's list; a span that leaves its staff or is
// destroyed leaves every stem's list, so neither side keeps a pointer to
// the other once it is gone. The span's MIDI counterpart is a CMidiCrescendo note group made by the MIDI
// model when the span's staff has a score with one; the group holds the
// covered notes and asks the span for its begin and end velocity.
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Score/Spans/LongChunkData.h"

#include <vector>

namespace ov {

class CDynamicCommonChunk;
class CMeasure;
class CPasteAssociationsMap;
class CStemChunk;
class CVerticalEventChunk;
class IMidiModel;

class CDynamicCommonChunkData : public CLongChunkData {
public:
    // The kind tags of one family of spans and the maker of its data.
    class ChunkTypes {
    public:
        using Creator = CDynamicCommonChunkData* (*)(DWORD id, int subType);

        constexpr ChunkTypes(DWORD piece, DWORD data, DWORD begin, DWORD end, Creator create)
            : m_piece(piece), m_data(data), m_begin(begin), m_end(end), m_create(create)
        {
        }
        DWORD PieceKind() const { return m_piece; }
        DWORD DataKind() const { return m_data; }
        DWORD BeginKind() const { return m_begin; }
        DWORD EndKind() const { return m_end; }
        // A new span of the family, in no staff.
        CDynamicCommonChunkData* Create(DWORD id, int subType) const { return m_create(id, subType); }

    private:
        DWORD m_piece;
        DWORD m_data;
        DWORD m_begin;
        DWORD m_end;
        Creator m_create;
    };

    static constexpr int kCrescendo = 1;
    static constexpr int kDecrescendo = 2;
    static constexpr int kDefaultBasePitch = 0x8801000;

    // Every voice, the base pitch 0x8801000, no pieces.
    CDynamicCommonChunkData(const ChunkTypes& types, DWORD id, int subType);
    // The pieces go, the MIDI group is deleted.
    ~CDynamicCommonChunkData() override;

    const ChunkTypes& GetTypes() const { return m_types; }

    // --- Span operations ---
    // One piece per measure from the begin marker's measure to the end
    // marker's: kept pieces are reused, new ones made (CreatePiece) with an
    // id from the score's counter (none without a score). Then the covered
    // stems and the layout follow.
    void RebuildChunks() override;
    // Pieces span their measure's laid-out width; the first starts at the
    // begin marker, the last ends at the end marker; each learns the widths
    // of the pieces before and after it.
    void UpdateGeometry() override;
    bool PlacesPiecesOnRebuild() const override { return true; }
    bool IsComplete() const override;
    int GetSubType() const override { return m_subType; }
    int GetBasePitch() const override { return m_basePitch; }
    void SetBasePitchDirect(int pitch) override { m_basePitch = pitch; }
    int GetVoice() const override { return m_voice; }
    void SetVoiceDirect(int voice) override;
    // The drawn end lies spacing x 9 / 8 right of the end marker.
    int GetEndHandleOffset(int lineSpacing) const override;
    // The covered stems are collected again from the markers, then the MIDI
    // group takes their notes.
    void UpdateAssociations() override;
    void MarkChunks(bool mark) override;

    // A new piece of the family's class under the id.
    virtual CDynamicCommonChunk* CreatePiece(DWORD id) = 0;
    // The velocities the MIDI group shapes its notes with, 0 to 127.
    virtual int GetBeginVelocity() const = 0;
    virtual int GetEndVelocity() const = 0;

    // The stems the span governs, in staff order: the stem chunks in the
    // span's voice slot (every slot for voice -1) of the vertical events
    // between the markers, as last collected. None unless both markers stand.
    std::vector<CStemChunk*> GetCoveredStems() const { return m_stems; }
    // The vertical events of the covered stems, each once, in staff order.
    std::vector<CVerticalEventChunk*> GetCoveredEvents() const;
    // Every covered stem forgets the span; the stems between the markers are
    // then linked both ways (CStemChunk::AddDynamicSpan).
    void RebuildMembers();
    // What a stem's AddDynamicSpan and RemoveDynamicSpan call back: the stem
    // joins or leaves the covered list. A stem that leaves refreshes the MIDI
    // group when the span has one.
    void AddStem(CStemChunk& stem);
    void RemoveStem(CStemChunk& stem);
    // Whether the first (last) covered stem belongs to the event.
    bool StartsAtEvent(const CVerticalEventChunk& event) const;
    bool EndsAtEvent(const CVerticalEventChunk& event) const;
    // The MIDI group is emptied, takes the notes of every covered stem and
    // recomputes.
    void RefreshMidi();

    // A copy in the target staff: the markers go to the measures the paste
    // map gives for their source measures at position + offset (carried on
    // 0x8000 at a time into the staff's following measures), then the copy
    // takes this span's properties. The copy keeps no markers when a
    // measure is missing. The new span, or none.
    CDynamicCommonChunkData* PasteInto(CStaff& staff, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                       int offset);

    // Common body, then the voice byte (from 524 on), the sub-type and the
    // base pitch.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;

protected:
    // Every covered stem forgets the span (before it leaves its staff).
    void ReleaseMembers() override;
    // The span's MIDI group and the model that made it; none without.
    CMidiSyncObject* GetMidiGroup() const { return GetMidiObject(); }
    IMidiModel* GetMidiModel() const;
    // Creates the group when the model exists and the span has none.
    CMidiSyncObject* EnsureMidiGroup();

private:
    // The stems between the markers, walked in staff order.
    std::vector<CStemChunk*> FindCoveredStems() const;
    // Every covered stem forgets the span; the list is empty afterwards.
    void RemoveFromAllStems();

    const ChunkTypes& m_types;
    // The covered stems (not owned; each lists the span in return).
    std::vector<CStemChunk*> m_stems;
    // The model that made the MIDI group; called only while the group is
    // linked (a model that goes unlinks its groups first).
    IMidiModel* m_pGroupModel = nullptr;
    int m_subType;
    int m_voice = -1;
    int m_basePitch = kDefaultBasePitch;
};

// Creates a dynamic span of the family from the begin to the end place (new
// ids from the recorder): the span in the begin measure's staff and its two
// markers. The caller opens the step and names it. The span, or none.
CDynamicCommonChunkData* CreateDynamicSpan(COperationRecorder& recorder, CMeasure& beginMeasure, int beginPosition,
                                           CMeasure& endMeasure, int endPosition,
                                           const CDynamicCommonChunkData::ChunkTypes& types, int subType);
CDynamicCommonChunkData* CreateCrescendoSpan(COperationRecorder& recorder, CMeasure& beginMeasure,
                                             int beginPosition, CMeasure& endMeasure, int endPosition, int subType);
CDynamicCommonChunkData* CreateHairpinSpan(COperationRecorder& recorder, CMeasure& beginMeasure, int beginPosition,
                                           CMeasure& endMeasure, int endPosition, int subType);

} // namespace ov
