#pragma once

// CTrillChunkData: a trill line (kind 'tri-'): the trill sign with an
// optional accidental and a wavy line at one height, from its start marker
// ('tri[') to its end marker ('tri]'), with one piece (CTrillChunk, 'tri~',
// never written) in every measure it crosses. It keeps the stems it covers
// (two-way: each stem lists the trill) and feeds their notes to the MIDI
// trill note group, which plays each of them as alternating notes.
//
// Value word: bits 0-5 the number of trill notes played per quarter note;
// the other bits are kept as read. Accidental byte: the upper note's
// accidental as note heads code it (0 none, 128 sharp, 32 flat, 8 natural).
//
// Edits take a COperationRecorder: value and accidental are recorded
// (COpTrillChangeValue, COpTrillChangeAccdt), the voice through
// COpLongChunkVoice, the span itself through COpLongChunkCreate and
// COpLongChunkDel, its markers through COpLongChunkEndCreate and
// COpLongChunkEndDel; without a history each applies directly. GUI thread, or
// the worker thread that builds a score no view shows yet.

#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/SpanNoteGroup.h"

#include <vector>

namespace ov {

class CMeasure;
class CMidiSyncObject;
class CPasteAssociationsMap;
class CStemChunk;
class IMidiModel;

class CTrillChunkData : public CLongChunkData {
public:
    // Application setting: the value of new trills.
    static constexpr UINT kValueSetting = 1030;
    static constexpr int kDefaultValue = 8;
    static constexpr int kValueMask = 0x3F;
    // Own staff, sixteen steps above the bottom line.
    static constexpr int kDefaultHeight = 0x8801000;
    static constexpr int kSharp = 128;
    static constexpr int kFlat = 32;
    static constexpr int kNatural = 8;
    static constexpr UINT kTrillCommand = 16440;
    static constexpr UINT kDeleteTrillStep = 44077;
    static constexpr UINT kChangeAccidentalStep = 44078;
    static constexpr UINT kTrillPropertiesStep = 44107;

    // Height 0x8801000, voice 0, no accidental, the value of application
    // setting 1030.
    explicit CTrillChunkData(DWORD id);
    // Leaves every stem and deletes its MIDI group while its score's model
    // is reachable; the base lets the markers and the staff go and destroys
    // the pieces.
    ~CTrillChunkData() override;

    // Makes the trill in the start measure's staff with a start marker at
    // (startMeasure, startPos) and an end marker at (endMeasure, endPos),
    // each under a new id of the recorder (span and markers recorded with a
    // history). None without a staff.
    static CTrillChunkData* Create(COperationRecorder& recorder, CMeasure& startMeasure, int startPos,
                                   CMeasure& endMeasure, int endPos);

    // --- Value and accidental ---
    // Trill notes per quarter: bits 0-5 of the value word.
    int GetTrillValue() const { return m_value & kValueMask; }
    int GetStoredValue() const { return m_value; }
    // What COpTrillChangeValue applies: the value word (16 bits), then the
    // MIDI group performs its measures and the staff's track takes its
    // notes again.
    void SetTrillValue(int value);
    // "Trill properties": the value as one undo step.
    void RecordTrillValue(COperationRecorder& recorder, int value);
    int GetAccidental() const { return m_accidental; }
    // What COpTrillChangeAccdt applies.
    void SetAccidentalDirect(int accidental);
    // "Change trill accidental": the accidental as one undo step.
    void SetTrillAccidental(COperationRecorder& recorder, int accidental);

    // --- Stems ---
    const std::vector<CStemChunk*>& GetStems() const { return m_stems; }
    // The stem lists the trill already: appended here, its notes join the
    // MIDI group.
    void AddStem(CStemChunk& stem);
    // Every entry of the stem goes; its notes leave the group.
    void RemoveStem(CStemChunk& stem);
    // Every stem drops the trill.
    void RemoveFromAllStems();
    // Collects the stems of the trill's voice slot (every slot for -1)
    // between the markers again.
    void RebuildStems();
    // The group takes the notes of every covered stem again and performs
    // its measures.
    void RefreshMidi();
    CMidiSyncObject* GetMidiGroup() const { return m_midiGroup.Get(); }

    // After recognition: the start marker moves next to the vertical event
    // nearest to it when that lies within 9/8 of a line spacing; an end
    // marker of the same measure follows it (a trill on that one note).
    void FitTrill();

    // --- Span data ---
    // Pieces from the start marker's measure to the end marker's, the
    // stems, the layout.
    void RebuildChunks() override;
    // x extents of the pieces and their lengths before and after; the
    // total length (at least 1).
    void UpdateGeometry() override;
    bool PlacesPiecesOnRebuild() const override { return true; }
    // A trill stands whenever its data exists.
    bool IsComplete() const override;
    int GetTotalLength() const { return m_totalLength; }
    int GetBasePitch() const override { return m_height; }
    void SetBasePitchDirect(int pitch) override { m_height = pitch; }
    int GetVoice() const override { return m_voice; }
    void SetVoiceDirect(int voice) override { m_voice = voice; }
    // 9s/8 for the line spacing s.
    int GetEndHandleOffset(int lineSpacing) const override;
    void UpdateAssociations() override { RebuildStems(); }
    void MarkChunks(bool mark) override;
    // "Delete trill": with a history the accidental, voice, shown state and
    // height are recorded back to their defaults and the value as it is,
    // then the markers and the span go.
    bool Delete(COperationRecorder& recorder, int flag) override;
    // The other trill's voice, then its value.
    void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other) override;
    // A copy in the staff, between the measures the map gives for the
    // markers' measures, positions shifted (carrying across 0x8000 into the
    // next measures). The copy is made first and stays without markers when
    // a measure is missing. The copy, or none when it could not be made.
    CTrillChunkData* PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map,
                               int shift);

    // Span body, voice (from 529), value, accidental (from 520), height
    // (from 529).
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;
    void DropLinks() override;

protected:
    CLongChunk* MakePiece(DWORD id) override;

private:
    // The MIDI model of the trill's score, or none.
    IMidiModel* GetMidiModel() const;
    // The group, made on first use when a model is reachable; none (and
    // forgotten) without a model.
    CMidiSyncObject* EnsureMidiGroup();
    // The group while the model is reachable; none (and forgotten) else.
    CMidiSyncObject* ExistingMidiGroup();
    // Asks the model, when reachable, to delete the group.
    void DeleteMidiGroup();

    std::vector<CStemChunk*> m_stems;
    int m_totalLength = 1;
    int m_height = kDefaultHeight;
    int m_voice = 0;
    int m_value;
    int m_accidental = 0;
    // Made by the MIDI model of the score, which keeps it.
    CSpanNoteGroup m_midiGroup;
};

} // namespace ov
