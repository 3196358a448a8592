#pragma once

// CMusicXmlExporter: writes one score part of a score as one partwise
// MusicXML file. The staves of one grand staff form one MusicXML part, every
// other staff (ossia staves left out) one of its own. The document is built
// in memory by a COVXmlWriter and saved in one piece.
//
// One exporter serves one Export call and lives no longer. It runs on the
// worker thread of the export's progress task and only reads the score: the
// caller lays the pages out and makes the voice instruments beforehand
// (ExportMusicXml does both on the GUI thread). Lengths are converted from
// layout units (1/360 mm) to tenths of 54 units each.
//
// The implementation is split: MusicXmlExporter.cpp (the document frame),
// MusicXmlExporterParts.cpp (export parts, part list, instruments, parts,
// print elements), MusicXmlExporterMeasures.cpp (the measure walk),
// MusicXmlExporterAttributes.cpp (attributes), MusicXmlExporterBarlines.cpp,
// MusicXmlExporterNotes.cpp (notes, rests, voices, beams, lyrics),
// MusicXmlExporterNotations.cpp (the notations of a note) and
// MusicXmlExporterDirections.cpp (directions of the measure walk and the
// barlines).

#include "IO/MusicXML_Export/ExportPart.h"
#include "IO/MusicXML_Export/NumberSlots.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace ov {

class CBarlineChunk;
class CChunk;
class CClefChunk;
class CDurationChunk;
class CLongChunkData;
class CNoteChunk;
class CRestChunk;
class CSlurChunkData;
class CStemChunk;
class CTabulatureNoteChunk;
class CTabulatureStemChunk;
class CTextChunk;
class CTrillChunkData;
class CTupletChunkData;
class CENFPage;
class CENFSystem;
class CKeySignatureChunk;
class CMeasure;
class COVXmlWriter;
class CPart;
class CScore;
class CScoreObject;
class CStaff;
class CSystem;
class CTimeSignatureChunk;
class CVerticalEventChunk;
class IProgress;

class CMusicXmlExporter {
public:
    // The number-slot tables, one per kind of spanning element.
    enum ENumberSlots {
        kTupletSlots,
        kSlurSlots,
        kTiedSlots,
        kGlissandoSlots,
        kWavyLineSlots,
        kOctaveShiftSlots,
        kWedgeSlots,
        kNumberSlotsCount,
    };

    // The path is the one the user chose (UTF-8); the score is not owned.
    CMusicXmlExporter(const CString& path, CScore* score);
    ~CMusicXmlExporter();

    CMusicXmlExporter(const CMusicXmlExporter&) = delete;
    CMusicXmlExporter& operator=(const CMusicXmlExporter&) = delete;

    // Writes the file of the score part (0-based); true when every byte was
    // saved. A failed save leaves an existing file as it was.
    bool Export(IProgress& progress, int partIndex);

    // The file of a part: the path itself for a score of one part, else the
    // path with "_part" and the 1-based part number inserted before its last
    // four characters (its suffix), at its start for a shorter path.
    static CString GetPartFileName(const CString& path, int partIndex, int partCount);

    // Layout units (1/360 mm) per MusicXML tenth: 40 tenths are 6 mm.
    static constexpr int kUnitsPerTenth = 54;

    // Divisions per quarter note of the last Export (10 before one).
    int GetDivisions() const { return m_divisions; }

private:
    enum class ESide { kLeft, kRight };

    // --- Frame (MusicXmlExporter.cpp) ---
    void WriteIdentification();
    void WriteDefaults(const CPart& part);
    void WritePageLayoutElement(int height, int width);
    void WritePageMargins(const char* type, int left, int right, int top, int bottom);
    bool ComputeDivisions(const CPart& part);

    // --- Parts (MusicXmlExporterParts.cpp) ---
    void FormExportParts(const CPart& part);
    void WritePartList();
    void WriteVoiceInstruments(const TExportPart& exportPart);
    void WritePercussionInstruments(const TExportPart& exportPart);
    void WritePart(TExportPart& exportPart);
    void MapLineStarts(const CPart& part);
    void WritePrint(const TExportPart& exportPart, const CSystem& column);
    void WritePrintPageLayout(const CENFPage& page);
    void WriteStaffLayouts(const TExportPart& exportPart, const CENFSystem& line);

    // The running state of one staff of one measure element: the position
    // (divisions from the measure's start) at which the next element is
    // written and the end each voice slot has reached. In a column that
    // keeps to its time signature, what runs past the measure's end is cut
    // there, as the performance plays it: room is what is left of the
    // measure from the event being written.
    struct TStaffWalk
    {
        const TExportPart* part = nullptr;
        const CMeasure* measure = nullptr;
        int staffIndex = 0;
        int measureLength = 0;
        bool cut = false;
        int room = 0;
        int position = 0;
        std::array<int, 4> voicePositions{};
    };

    // --- Measures (MusicXmlExporterMeasures.cpp) ---
    void WriteMeasure(const TExportPart& exportPart, int column);
    // Walks the staff's measure; leaves the walk's position where its last
    // element ended.
    void WriteStaffContent(const TExportPart& exportPart, int staffIndex, int column, int measureLength, bool cut);
    void WriteBackupForward(int difference);

    // --- Notes (MusicXmlExporterNotes.cpp) ---
    // staffIndex is -1 ("none") in a part of one staff.
    void WriteVerticalEvent(const CVerticalEventChunk& event);
    // An event the walk cuts off, past the measure's end: it is walked into
    // a writer whose text is dropped, so that the ties, slurs, tuplets and
    // syllables it ends or starts keep their numbers and state.
    void SkipVerticalEvent(const CVerticalEventChunk& event);
    // The start of a main event in divisions as the score's timing gives
    // it: its time offset less the time its grace notes borrow.
    int TimedStart(const CVerticalEventChunk& event) const;
    void WriteStemNotes(const CStemChunk& stem, int staffIndex, int staffCount, bool firstVoice);
    void WriteTabNotes(const CTabulatureStemChunk& stem, int staffIndex, bool firstVoice);
    void WriteRestNote(const CRestChunk& rest, int staffIndex, bool firstVoice);
    // How long the chunk plays in the measure being written, in divisions:
    // its value, but a breve, whole or half rest at most one measure of
    // the time signature, as the score's timing plays it, and in a walk
    // that cuts, at most the room left.
    int PlayedLength(const CDurationChunk& chunk) const;
    // The one whole rest of a measure, written as a measure rest as long as
    // the walk's measure.
    void WriteMeasureRest(const CVerticalEventChunk& event);
    void WritePitch(const CNoteChunk& head, const CStemChunk& stem);
    void WriteNoteBody(const CDurationChunk& chunk, bool tieStop, bool tieStart, int accidental, int staffNumber,
                       bool grace, const CString& instrumentId);
    void WriteNoteType(const char* element, int durationCode);
    void WriteAccidental(int bits);
    void WriteBeams(const CDurationChunk& chunk);
    void WriteLyrics(const CVerticalEventChunk& event);

    // --- Notations (MusicXmlExporterNotations.cpp) ---
    // chunk is a note head, a rest or a tablature note.
    void WriteNotations(const CChunk& chunk, bool firstHead);
    // A spanning element with its type and number, empty or without
    // content.
    void WriteNumbered(const char* element, const char* type, int number, bool empty);
    void WriteTied(DWORD tieId, bool below, bool start);
    void WriteSlur(const CSlurChunkData& slur, const CStemChunk& stem);
    void WriteTuplet(const CTupletChunkData& tuplet, const CDurationChunk& chunk);
    void WriteGlissando(DWORD glissandoId, bool start);
    void WriteOrnaments(const CStemChunk& stem);
    void WriteTrill(const CTrillChunkData& trill, const CStemChunk& stem);
    void WriteAccidentalMark(int bits, int placement);
    void WriteTechnical(const CStemChunk* stem, const CTabulatureNoteChunk* note);
    void WriteArticulations(const CStemChunk& stem);

    // --- Directions (MusicXmlExporterDirections.cpp) ---
    // Placement: positive below, negative above, 0 none.
    void BeginDirection(int placement);
    void EndDirection(int staffIndex);
    void WriteDirection(const CChunk& chunk);
    void WriteDynamics(int placement, int type, int velocity, int staffIndex);
    // A direction holding one empty spanning element (octave shift, wedge).
    void WriteSpanDirection(int placement, const char* element, const char* type, int number);
    void WriteAccelerando(const CLongChunkData& span);
    void WriteOctaveShiftStart(const CLongChunkData& ottava);
    void WriteOctaveShiftStop(const CLongChunkData& ottava);
    void WriteWedgeStart(const CLongChunkData& hairpin);
    void WriteWedgeStop(const CLongChunkData& hairpin);
    void WriteWordsDirection(const CChunk& chunk, const CString& text);
    void WriteTextDirection(const CTextChunk& text, bool rehearsal);
    void WriteTextAttributes(const CTextChunk& text);
    void WritePedal(const CChunk& pedal, bool down);
    void WriteTempoMark(const CChunk& chunk, int unit, int dots, int beatsPerMinute);
    void WriteSoundTempo(int unit, int dots, int beatsPerMinute);
    void WriteTempoWords(const CChunk& chunk);
    void WriteRubatoTempo(const CChunk& chunk, int tempo);
    void WriteBarlineDirections(const CBarlineChunk& barline, ESide side);
    void WriteJumpDirections(const CBarlineChunk& barline);
    void WriteSignDirections(const CBarlineChunk& barline);
    // Divisions of a measure of the column: 4 quarters, or the fraction of
    // its time signature (a denominator 0 reads as the numerator); the
    // length of its notes when it does not keep to its signature.
    static long long MeasureLength(long long divisions, const CSystem& column);

    // --- Attributes (MusicXmlExporterAttributes.cpp) ---
    void WriteInitialAttributes(const TExportPart& exportPart);
    void WriteAttributeChanges(const TExportPart& exportPart, int column);
    void WriteKeys(const TExportPart& exportPart, int column);
    void WriteKey(const CKeySignatureChunk* key, int staffNumber);
    void WriteTime(const CTimeSignatureChunk* time);
    void WriteClef(const CClefChunk* clef, int staffNumber);
    void WriteStaffDetails(const CMeasure& measure, int staffIndex);
    void WriteStaffTunings(const CMeasure& measure);
    void WriteTranspose(CStaff& staff);
    void WriteMeasureStyle(const CMeasure& measure, int staffIndex, bool start);

    // --- Barlines (MusicXmlExporterBarlines.cpp) ---
    void WriteBarline(const CBarlineChunk* barline, ESide side);

    CScore* m_pScore;
    CString m_path;
    int m_divisions = 10;
    std::vector<TExportPart> m_exportParts;
    // Per verse: whether its last written syllable continues.
    std::map<int, BYTE> m_syllableState;
    // Per beam span: the staff number its first note was written under.
    std::map<const CScoreObject*, int> m_beamStaffNumbers;
    std::array<TNumberSlots, kNumberSlotsCount> m_numberSlots{};
    TStaffWalk m_walk;
    // The system line each column that begins one begins; filled per Export
    // from the part's laid-out pages.
    std::map<const CSystem*, const CENFSystem*> m_lineStarts;
    std::unique_ptr<COVXmlWriter> m_pWriter;
};

} // namespace ov
