#pragma once

// CClefChunk: a clef standing in a measure (kind 'clef'). From its position
// up to the next clef of the staff it fixes how staff steps translate into
// pitches. Its kind is 1 treble, 2 bass, 3 mezzo-soprano, 4 alto, 5 tenor,
// 6 and 7 treble an octave higher and lower, 8 and 9 bass an octave higher
// and lower, 10 percussion, 11 tablature; for tablature it may keep the
// pitch of each string from the lowest line up.
//
// The class holds the program's three clef tables: the reference value of
// each kind (pitch step = staff step - reference + 35, middle C = 35), the
// staff steps of a key signature's accidentals under each kind, and the
// default tablature tuning.
//
// The clefs of a staff are not linked to each other: the staff's clef relink
// (CStaff::RelinkClefs) gives every measure its start and end clef, and the
// measures register themselves in the clef's two lists (kept in column
// order); the vertical events governed by a clef that is not their measure's
// start clef register themselves too. A clef that goes makes all of them
// forget it.
//
// Staff steps: 0x8000 is the bottom line, +1 per line or space upward.

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ScoreObjectCast.h"

#include <array>
#include <vector>

namespace ov {

class CVeBaseChunk;

class CClefChunk final : public CMeasureChunk {
public:
    static constexpr int kTreble = 1;
    static constexpr int kBass = 2;
    static constexpr int kMezzoSoprano = 3;
    static constexpr int kAlto = 4;
    static constexpr int kTenor = 5;
    static constexpr int kTrebleOctaveUp = 6;
    static constexpr int kTrebleOctaveDown = 7;
    static constexpr int kBassOctaveUp = 8;
    static constexpr int kBassOctaveDown = 9;
    static constexpr int kPercussion = 10;
    static constexpr int kTablature = 11;
    static constexpr int kKindCount = 11;

    // The two lists of governed measures.
    enum EGovernedList { kStartMeasures = 0, kEndMeasures = 1 };

    // The staff steps of a key signature's seven accidentals, in writing
    // order (sharps F C G D A E B, flats B E A D G C F).
    using KeySteps = std::array<int, 7>;

    // What drawing a clef hands the drawing context: the glyph (1 to 11) at
    // the anchor step, reduced inside a line; a tablature clef instead hands
    // its stored string pitches (lowest string first) to the context's
    // tablature clef, which names each string at its line.
    struct SDrawing {
        int glyph = 1;
        int x = 0;
        int anchorStep = 0x8002;
        bool reduced = false;
        bool tablature = false;
        std::vector<int> tuning;
    };

    // A treble clef at position 0, without string pitches.
    explicit CClefChunk(DWORD id);
    // Every measure and vertical event that still refers to the clef
    // forgets it.
    ~CClefChunk() override;

    // ---- the tables ----
    static bool IsValidKind(int kind) { return kind >= kTreble && kind <= kKindCount; }
    // R of the kind: the bottom line's staff step minus the bottom line's
    // pitch step plus 35 (treble 32766, bass 32778 ...); 0 for percussion,
    // tablature and kinds outside 1 to 11.
    static int GetReferenceValue(int kind);
    // The glyph code and the anchor step of the kind; any kind outside 2 to
    // 11 draws as the treble clef (glyph 1 at 0x8002).
    static int GetGlyphCode(int kind);
    static int GetAnchorStep(int kind);
    // The palette command of the kind (16447 to 16455, 16553 percussion);
    // tablature and unknown kinds answer 16447.
    static UINT GetCommandIdOfKind(int kind);
    // The staff steps of the seven accidentals of a key signature under a
    // clef of the kind; all 0x8000 for percussion, tablature and unknown
    // kinds.
    static const KeySteps& GetKeySignatureSteps(int kind, bool flats);
    // The default pitch of a string (0 the lowest line) of a tablature staff
    // with that many lines: 52 57 62 67 71 76, an octave lower unless the
    // staff has six lines; 0 for strings from 6 up and below 0.
    static int GetDefaultTabStringPitch(int lines, int string);
    // The room of a clef: unit x 7 / 2, reduced unit x 7 / 4.
    static int GetWidth(int unit, bool reduced);

    // ---- kind and tuning ----
    int GetClefKind() const { return m_clefKind; }
    void SetKindDirect(int kind) { m_clefKind = kind; }
    // With an undo history a recorded kind change (the staff relinks its
    // clefs); without one the kind is stored only, relinking left to the
    // caller. A kind outside the tables changes nothing.
    void SetKind(COperationRecorder* recorder, int kind);
    bool IsPercussionOrTablature() const { return m_clefKind == kPercussion || m_clefKind == kTablature; }

    const std::vector<int>& GetStringPitches() const { return m_stringPitches; }
    // Stores the pitch of a string, growing the array (new entries 0); a
    // negative string changes nothing.
    void SetStringPitchDirect(int string, int pitch);
    // Shortens the array to count strings or grows it (new entries 0).
    void SetStringCountDirect(int count);
    // Recorded with an undo history, else stored directly.
    void SetTabStringPitch(COperationRecorder* recorder, int string, int pitch);
    // The stored pitch of the string, else the default for the line count
    // of the clef's measure (five lines without a measure).
    int GetTabStringPitch(int string) const;

    // Pitch steps: C = 0 .. B = 6, seven per octave, middle C 35.
    int StaffStepToPitchStep(int step) const;
    static int StaffStepToPitchStepOfKind(int kind, int step);
    // The staff step of the note letter of step (taken modulo 7) in the
    // octave (middle C's octave is 5).
    int PitchStepToStaffStep(int step, int octave) const;
    static int PitchStepToStaffStepOfKind(int kind, int step, int octave);

    // ---- governed measures and vertical events ----
    // The measures whose start (end) clef this is, in column order. Only
    // the measures' clef setters call these: adding a listed measure
    // changes nothing, removing drops every entry of the measure.
    const std::vector<CMeasure*>& GetStartMeasures() const { return m_startMeasures; }
    const std::vector<CMeasure*>& GetEndMeasures() const { return m_endMeasures; }
    void AddGovernedMeasure(EGovernedList list, CMeasure& measure);
    void RemoveGovernedMeasure(EGovernedList list, CMeasure& measure);
    // The vertical events (and proxies) that the clef governs apart from
    // their measure's start clef; each registers itself.
    const std::vector<CVeBaseChunk*>& GetEvents() const { return m_events; }
    void AddEvent(CVeBaseChunk& event);
    void RemoveEvent(CVeBaseChunk& event);

    // ---- editing ----
    // Inserts a treble clef with the id at the position (recorded with an
    // undo history) and answers it; callers set the kind afterwards.
    static CClefChunk* Insert(COperationRecorder& recorder, CMeasure& measure, int position, DWORD id);
    // Insert under a new id from the recorder, then the kind when it is not
    // the treble clef a new clef has (recorded; the staff relinks its clefs
    // either way).
    static CClefChunk* InsertOfKind(COperationRecorder& recorder, CMeasure& measure, int position, int kind);
    // Step "Delete clef": with an undo history kind, hidden state and
    // string pitches are recorded back to a plain treble clef before the
    // deletion, so that undo restores them; without one the clef is
    // detached and destroyed and the staff relinks its clefs.
    bool Delete(COperationRecorder& recorder) override;
    // Copies the clef into the measure at offset + its position (carried
    // into the following measures of the staff past 0x8000; dropped past
    // the last), with its kind and string pitches. Only without options,
    // or when whole columns are pasted, or bars are inserted with their
    // time signatures.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;
    // A clef inside a measure keeps a gap of 5/4 of the measure's minimum
    // chunk gap (9/8 line spacing) to the vertical events and clefs beside
    // it in the direction it moves.
    bool ClampPosition(int proposed, int& corrected) const override;
    // A position of 0 or less becomes 1 unless the clef stands at 0: a
    // clef inside a measure never becomes the start clef by dragging.
    bool MoveToPosition(COperationRecorder& recorder, int position) override;

    // ---- page view ----
    // Palette: percussion and tablature clefs never match; otherwise a hit
    // test, clef commands when inserting, deleting (also without command),
    // selecting, and the hide toggle without command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    // The clef's box, at x (layout units in the row) with the row's line
    // spacing as unit: full width at a line start (layout flag 1), else
    // reduced and moved to the clef's place in its measure; a start clef
    // (flag 2, position 0) inside a line registers none. The layout flags
    // are stored with the box.
    void RegisterBoxes(CChunkBoxPool& pool, int x, int unit, UINT layoutFlags, std::vector<int>& rowBoxes);
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    // A clef inside a line gets one position handle on the middle line.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // What the clef draws at x.
    SDrawing GetDrawing(int x, bool reduced) const;
    // Draws GetDrawing for the box's anchor, reduced unless the box is at a
    // line start.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;

    // ---- object ----
    // A clef travels with every copied selection of its measure: the
    // included mark is set, the answer is the selected state.
    bool IncludeIfSelected() override;
    // Releases the clef's links (the measures and events forget it) before
    // the attach, so that a clef attached again starts clean.
    bool AttachToMeasure(CMeasure& measure) override;

    // After the measure-chunk body: kind, hidden flag and, from 585 on,
    // the string pitches (count and low bytes). A kind outside 1 to 11 is
    // corrupt: it indexes the clef tables.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void DropLinks() override;

private:
    // Every measure and event forgets the clef; the lists end empty.
    void ReleaseGoverned();

    int m_clefKind = kTreble;
    std::vector<int> m_stringPitches;
    std::vector<CMeasure*> m_startMeasures;
    std::vector<CMeasure*> m_endMeasures;
    std::vector<CVeBaseChunk*> m_events;
};

// The clef the object is, else none: the same answer as a dynamic_cast,
// from the kind and the exact type (the class is final), so the pitch
// context and the clef lookups that walk every chunk of a measure need no
// run-time type search.
inline CClefChunk* AsClef(CScoreObject* object)
{
    return AsExactly<CClefChunk>(object, MakeKind("clef"));
}

inline const CClefChunk* AsClef(const CScoreObject* object)
{
    return AsClef(const_cast<CScoreObject*>(object));
}

} // namespace ov
