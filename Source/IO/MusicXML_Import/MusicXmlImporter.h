#pragma once

// CMusicXmlImporter: turns a partwise MusicXML file into the notation of a
// new, empty score. Every MusicXML part becomes staves of one score part;
// every measure element the measure column of its ordinal. The file is
// parsed whole into an XML tree first.
//
// Runs on the worker thread of a progress task over a score no view shows
// yet, so nothing is locked. An importer serves one call of Import; it owns
// its part records and maps, the score everything it creates. Problems are
// logged at ERROR severity and otherwise skipped; a refusal gives its
// reason through GetErrorText.
//
// The implementation is split by concern: MusicXmlImporter.cpp (the
// document, limits and the closing pass), MusicXmlImporterParts.cpp (part
// list, instruments, parts and staves), MusicXmlImporterMeasures.cpp
// (measures, attributes, barlines), MusicXmlImporterNotes.cpp (notes,
// rests, chords, beams, ties, tuplets), MusicXmlImporterNotations.cpp
// (notations and directions) and MusicXmlImporterOrnaments.cpp (trills,
// turns and mordents).

#include "IO/MusicXML_Import/MusicXmlNotations.h"
#include "IO/MusicXML_Import/MusicXmlNoteValue.h"
#include "IO/MusicXML_Import/MusicXmlPartInfo.h"
#include "IO/MusicXML_Import/MusicXmlPositionStep.h"
#include "IO/MusicXML_Import/MusicXmlVoicePlaces.h"
#include "Mac/MacMFC/Collections/String.h"

#include <QtCore/QtGlobal>

#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace ov {

struct CArticulationSet;
class CBeamChunkData;
class CDurationChunk;
class CMeasure;
class CNoteChunk;
class COperationRecorder;
class COVXmlElement;
class CPart;
class CRestChunk;
class CScore;
class CSlurChunkData;
class CStemChunk;
class CStaff;
class CTupletChunkData;
class CVerticalEventChunk;
class IProgress;

class CMusicXmlImporter {
public:
    // Limits of what one file may build; beyond them the import fails
    // naming the limit.
    static constexpr int kMaxStavesPerPart = 16;
    static constexpr int kMaxStaves = 256;
    static constexpr int kMaxColumns = 20000;
    // Measure positions: fractions of 0x8000 of a measure.
    static constexpr int kMeasureUnits = 0x8000;
    // Transpositions stay within four octaves either way.
    static constexpr int kMaxTransposition = 48;
    // Metronome marks: the tempo of a mark whose number does not read, and
    // the range kept.
    static constexpr int kDefaultTempo = 120;
    static constexpr int kMinTempo = 30;
    static constexpr int kMaxTempo = 200;

    // Hook directions of a beam element numbered above 1.
    enum EHook { kNoHook = 0, kHookForward = 1, kHookBackward = 2 };

    // progress may be none.
    CMusicXmlImporter(CScore& score, IProgress* progress);
    ~CMusicXmlImporter();
    CMusicXmlImporter(const CMusicXmlImporter&) = delete;
    CMusicXmlImporter& operator=(const CMusicXmlImporter&) = delete;

    // Fills the score from the file (path in UTF-8) with changes applied
    // through the recorder, which has no undo history. True when the file
    // parsed, its root is "score-partwise" with children and no limit was
    // passed. A file that does not load leaves the score unchanged; after
    // any other refusal the caller discards the score part made.
    bool Import(COperationRecorder& recorder, const CString& path);
    // Why Import answered false; empty after success.
    const CString& GetErrorText() const { return m_errorText; }
    // The one score part the import made, or none before it.
    CPart* GetPart() const { return m_pPart; }

    // Code and dots of a duration in divisions at divisions per quarter
    // (both at least 1): a breve from 8 quarters down to a 128th below a
    // 64th.
    static void DurationToType(qint64 duration, qint64 divisions, int& code, int& dots);
    // The accidental code of an accidental element's text; 0 when unknown.
    static int ReadAccidental(const CString& text);
    // Step (C 0 .. B 6) and octave of a pitch ("step", "octave") or an
    // unpitched ("display-step", "display-octave") element.
    static void ReadPitch(const COVXmlElement& pitch, int& step, int& octave, double& alter);
    static void ReadUnpitched(const COVXmlElement& unpitched, int& step, int& octave);

private:
    // A head, its column's position and reading order, and the alteration
    // its pitch element asks for, checked once its measure is complete.
    struct TPendingAlter {
        CNoteChunk* note = nullptr;
        int position = 0;
        int order = 0;
        int alter = 0;
    };

    // --- Document and closing pass (MusicXmlImporter.cpp) ---
    bool Fail(const CString& reason);
    bool Failed() const { return !m_errorText.IsEmpty(); }
    bool CreateScorePart();
    void Finish();
    void StepProgress();

    // --- Parts and staves (MusicXmlImporterParts.cpp) ---
    void ReadPartList(const COVXmlElement& partList);
    void ReadScorePart(const COVXmlElement& scorePart);
    void ReadScoreInstrument(const COVXmlElement& element, TXmlPartInfo& record);
    void ReadMidiInstrument(const COVXmlElement& element, TXmlPartInfo& record);
    void ReadPart(const COVXmlElement& part);
    // The staff entry at the index, made with the entries before it when
    // missing; none when a limit refuses it (the import then fails).
    TXmlStaffEntry* CreateStaffEntry(TXmlPartInfo& record, int index);
    TXmlStaffEntry* GetStaffEntry(TXmlPartInfo& record, int index) { return CreateStaffEntry(record, index); }
    void ApplyInstrument(const TXmlInstrumentInfo& info, CStaff& staff, int voice);

    // --- Measures (MusicXmlImporterMeasures.cpp) ---
    bool ReadMeasure(const COVXmlElement& measure, int m, int p);
    bool ReadAttributes(const COVXmlElement& attributes, int p, int m, qint64 d);
    bool ReadTime(const COVXmlElement& time, int p, int m);
    bool ReadStaves(const COVXmlElement& staves, int p, int m);
    bool ReadClef(const COVXmlElement& clef, int p, int m, qint64 d);
    void ReadKey(const COVXmlElement& key, int p, int m);
    void ReadStaffDetails(const COVXmlElement& details);
    void ReadTranspose(const COVXmlElement& transpose, int p);
    bool ReadForward(const COVXmlElement& forward, int p, int m, qint64& d);
    bool ReadBarline(const COVXmlElement& barline, int m);
    void ReadPrint(const COVXmlElement& print, int m);
    void ReadDirection(const COVXmlElement& direction, int p, int m, qint64 d);
    void ApplyStaffLines(int m, int p);
    // Keeps how far the part's measure m reached (furthest running
    // position) against its time signature, the most of any part.
    void NoteMeasureFill(int m, qint64 furthest);
    // Columns whose fullest measure is shorter or longer than their time
    // signature (a pickup, a measure split around a repeat) play as long as
    // their notes: the column no longer keeps to its signature.
    void UnlockUnevenColumns();
    // A first measure marked implicit (a pickup) is numbered 0 in a document
    // with settings.
    void NumberPickupFromZero(const COVXmlElement& measure);
    // The width of a column of the given natural width after the closing
    // widening.
    static int ScaledWidth(int width);
    // Widens (or narrows) each column to its notes' width plus the room its
    // line gives the signatures at its start and end; then lays out again.
    void FitColumnsToInsets(const std::vector<int>& notesWidths);
    // The measure of the part's staff entry at column m; none when the
    // entry cannot be made or has no measure there.
    CMeasure* GetEntryMeasure(int p, int staffIndex, int m);
    void UpdatePositionStep() { m_step.Set(m_divisions, m_beats, m_beatType, m_measureReach); }
    // A rest of the code and dots in the voice slot (the first free one
    // when taken) of the non-grace event at the position; none when every
    // slot is taken.
    CRestChunk* InsertRest(CMeasure& measure, int position, int slot, int code, int dots);
    // Heads whose pitch differs from the alteration their file gives get
    // the accidental that writes it, in the measure's time order.
    void CheckAlterations();

    // --- Notes (MusicXmlImporterNotes.cpp) ---
    // lastStem is the current chord's stem (note or tablature stem) of the
    // measure, or none.
    bool ReadNote(const COVXmlElement& note, int p, int m, qint64& d, CDurationChunk*& lastStem);
    // Whether a rest of this many divisions fills a measure of the time in
    // force that a whole rest stands for.
    bool FillsMeasureRest(qint64 duration) const;
    // The divisions of one measure of the time in force (4/4 without a
    // time element), rounded down.
    qint64 SignatureDivisions() const;
    // Rests of the values one after the other from running position d in
    // the voice slot (the first free one where it is taken), each in the
    // tuplet its value asks for; the values are written under the
    // time-modification.
    void InsertRests(CMeasure& measure, qint64 d, int slot, const std::vector<TXmlNoteValue>& values,
                     const TXmlTimeModification& modification);
    CBeamChunkData* ReadBeam(const COVXmlElement& beam, int voiceKey, CStaff& staff, int& hook);
    // The head of a note in the stem (a tablature note adds none); none
    // when the stem refuses it.
    CNoteChunk* AddHead(TXmlPartInfo& record, int staffIndex, CDurationChunk& stem, int beamSelector, int slot,
                        const CString& instrumentId, const TXmlNotations& notations, int step, int octave,
                        bool pitched, double alter, int accidental);
    // writtenStep (octave x 7 + step) and alter tell the written pitch of
    // the note element: a stop ties to the latest open start of the same
    // pitch, else to the latest open start on the same step.
    void TieNote(CNoteChunk& note, bool tieStop, bool tieStart, int writtenStep, int alter);
    // The tuplets a note in the voice slot starts, continues or stops;
    // voiceKey groups notes whose time-modification comes without tuplet
    // elements. A further note of a chord (chordNote) only closes tuplets.
    void ReadTuplet(const TXmlNotations& notations, CMeasure& measure, int position, int slot,
                    const TXmlTimeModification& modification, int voiceKey, bool chordNote);
    // A tuplet of the ratio in the voice slot around the event position,
    // its bracket above the notes or below them; none when refused or
    // without a slot.
    CTupletChunkData* MakeTuplet(CMeasure& measure, int position, int slot, qint64 actual, qint64 normal, bool below);
    void ExtendTuplet(CTupletChunkData& tuplet, int position);
    // A bracket below the notes clears the lowest of its notes.
    void FitTupletsBelow();
    // A tuplet enclosing others draws its bracket beyond theirs, so that
    // nested brackets and their numbers stand apart.
    void StackNestedTuplets();
    // The ratio a tuplet starting inside the open ones adds to theirs.
    void InnerTupletRatio(const TXmlTimeModification& modification, qint64& actual, qint64& normal) const;
    static int PercussionPosition(const CMeasure& measure, int step, int octave);

    // --- Notations and directions (MusicXmlImporterNotations.cpp) ---
    bool ReadNotations(const COVXmlElement& notations, TXmlNotations& record);
    void ReadArticulations(const COVXmlElement& articulations, TXmlNotations& record);
    static void ReadSlur(const COVXmlElement& slur, TXmlNotations& record);
    // After a head joined the stem: starts, continues and completes the
    // slurs its record names.
    void UpdateSlurs(const TXmlNotations& record, CDurationChunk& stem);
    // The measure of the staff in the column of the measure, walking one
    // staff at a time; none without a staff on the way.
    static CMeasure* MeasureInStaff(CMeasure* measure, const CStaff* staff);
    // `below`: the direction is placed below the staff.
    void ReadDirectionType(const COVXmlElement& directionType, int p, int m, qint64 d, int staffIndex, int voice,
                           bool below);
    void InsertNoteDynamics(const TXmlNotations& record, CMeasure& measure, int position);
    // The symbols stand below the staff when `below` is set or the element
    // is placed below, else at their default height above it.
    void ReadDynamics(const COVXmlElement& dynamics, CMeasure& measure, int position, bool below);
    void ReadWedge(const COVXmlElement& wedge, CMeasure& measure, qint64 d, int voice);
    // m is the measure column: a mark that restates the one just imported,
    // in the same column or the next, is not made twice.
    void ReadMetronome(const COVXmlElement& metronome, CMeasure& measure, int m, qint64 d);
    void ReadWords(const COVXmlElement& words, CMeasure& measure, qint64 d);
    // Slur, wedge and wavy-line slots start empty in every part, so that a
    // stop in one part never closes a span of another.
    void ClearSpanSlots();

    // --- Ornaments (MusicXmlImporterOrnaments.cpp) ---
    // A trill-mark, wavy-line, turn, inverted-mordent or mordent element
    // of an ornaments element, each accidental-mark for the ornament it
    // follows (a wavy line continues the trill sign before it).
    static void ReadOrnaments(const COVXmlElement& ornaments, TXmlNotations& record);
    // The turn and mordent bytes of the record and the accidentals of
    // their upper and lower notes, as the stem's articulation record keeps
    // them.
    static void SetOrnamentMarks(const TXmlNotations& record, CArticulationSet& marks);
    // After a head joined the stem: a trill sign starts a trill on the
    // stem, over the stem alone or, with a wavy line, up to the stem that
    // stops the line's number; a stop completes the trill its number
    // opened. A stem has one trill: further heads of its chord add none.
    void UpdateTrills(const TXmlNotations& record, CDurationChunk& stem);
    // Trills whose wavy line is never stopped cover the stem of their sign.
    void CloseOpenTrills();
    // The slot's trill up to the end, or over the stem of its sign alone
    // without an end measure; the slot is free after it.
    struct TTrillSlot;
    void CloseTrill(TTrillSlot& slot, CMeasure* endMeasure, int endPosition);
    // A trill in the voice slot from the start to the end, its upper note
    // with the accidental.
    void MakeTrill(CMeasure& startMeasure, int startPosition, CMeasure& endMeasure, int endPosition, int voice,
                   int accidental);
    // The closing pass: every slur made places its arc again on the side
    // it lies on, now that all its notes stand.
    void PlacePendingSlurs();

    // An open numbered slur: where and in which voice it started (voice -1
    // once it crossed voices), and its placement (0 none, 1 above, 2
    // below). Free while the measure is none.
    struct TSlurSlot {
        CMeasure* measure = nullptr;
        int position = 0;
        int voice = 0;
        int placement = 0;
    };
    // An open numbered wedge: its kind (1 crescendo, 2 diminuendo) and start.
    struct TWedgeSlot {
        int kind = 0;
        CMeasure* measure = nullptr;
        int position = 0;
    };
    // A trill sign whose wavy line is open: its stem, where the trill
    // starts, the stem's voice slot and the accidental. Free while the
    // stem is none.
    struct TTrillSlot {
        CStemChunk* stem = nullptr;
        int position = 0;
        int voice = 0;
        int accidental = 0;
    };
    static constexpr int kSpanNumbers = 6;
    // The metronome mark imported last in the part, by its measure column.
    struct TLastMetronome {
        int column = -1;
        int unit = 0;
        int dots = 0;
        int beatsPerMinute = 0;
    };
    // How far a measure's notes reach and the divisions of its time
    // signature, both scaled by the beat type.
    struct TMeasureFill {
        qint64 reached = 0;
        qint64 whole = 0;
    };

    CScore& m_score;
    CPart* m_pPart = nullptr;
    std::array<TSlurSlot, kSpanNumbers> m_slurSlots{};
    std::array<TWedgeSlot, kSpanNumbers> m_wedgeSlots{};
    std::array<TTrillSlot, TXmlNotations::kWavyLineNumbers> m_trillSlots{};
    std::vector<CSlurChunkData*> m_pendingSlurs;
    COperationRecorder* m_pRecorder = nullptr;
    IProgress* m_pProgress;
    struct TPendingTie {
        CNoteChunk* note = nullptr;
        int writtenStep = 0;
        int alter = 0;
    };
    std::vector<TPendingTie> m_pendingTies;
    // Ties the measure being read ends, from start to stop, made once its
    // voices are in order.
    std::vector<std::pair<CNoteChunk*, CNoteChunk*>> m_measureTies;
    TLastMetronome m_lastMetronome;
    int m_graceCounter = 0;
    std::vector<TXmlPartInfo> m_parts;
    bool m_firstStaffPending = false;
    qint64 m_divisions = 4;
    CMusicXmlPositionStep m_step;
    qint64 m_beats = 0;
    qint64 m_beatType = 0;
    // How far the content of the measure being read reaches, in divisions
    // (MusicXmlMeasureReach): a measure its notes overrun is spread by it.
    qint64 m_measureReach = 0;
    // The staff and slot each voice of the measure being read goes to.
    CMusicXmlVoicePlaces m_voicePlaces;
    int m_visible = 1;
    int m_staffLines = 5;
    std::map<int, CBeamChunkData*> m_beams;
    // A tuplet open under its number, with its ratio.
    struct TOpenTuplet {
        CTupletChunkData* tuplet = nullptr;
        int first = 1;
        int second = 1;
    };
    // A tuplet made for a time-modification without tuplet elements, and
    // how much of its length (divisions shifted left) is still to come.
    struct TImplicitTuplet {
        CTupletChunkData* tuplet = nullptr;
        qint64 actual = 1;
        qint64 normal = 1;
        qint64 left = 0;
    };
    std::map<int, TOpenTuplet> m_tuplets;
    std::map<int, TImplicitTuplet> m_implicitTuplets;
    std::vector<TPendingAlter> m_pendingAlters;
    std::vector<TMeasureFill> m_measureFills;
    // Stems the file gives no direction: those of the whole import, and
    // those of the measure being read, turned when it is complete.
    std::set<const CStemChunk*> m_automaticStems;
    std::vector<CTupletChunkData*> m_createdTuplets;
    std::vector<CStemChunk*> m_measureAutomaticStems;
    int m_staffCount = 0;
    CString m_errorText;
};

} // namespace ov
