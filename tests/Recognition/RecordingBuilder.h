#pragma once

// The locator suites' page score builder: every cursor operation and
// creator a locator calls is logged as one line ("AddClef 0 [1 2 3 4] 5")
// and builds nothing but the arpeggios and rests it hands back (so that a
// stroke's arpeggios can link and a rest's fermata can be read).
// SetCursorToStave accepts only the staves below `staffCount`, so a suite
// can make the builder refuse a staff. A suite
// that fills m_systemStaves gets those systems and staves, walked with
// the cursor moves, and the chords it puts in m_staffChords per page-wide
// staff.

#include "Recognition/builder/ScoreBuilder.h"
#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Score.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ov::test {

// The score the builder works in, made before the builder's base.
struct SRecordingScore {
    CScore m_score;
};

class CRecordingBuilder : private SRecordingScore, public CScoreBuilder {
public:
    explicit CRecordingBuilder(int staffCount = 64);

    std::vector<std::string> m_log;
    int m_nStaffCount;
    // Staves per system; empty: the base builder's page structure.
    std::vector<int> m_systemStaves;
    std::vector<std::vector<CVerticalEventChunk*>> m_staffChords;
    // The arpeggios made, in order; AddArpeggio logs the previous one by
    // its index here.
    std::vector<std::unique_ptr<CArpeggioChunk>> m_arpeggios;
    // The rests made, in order (outside any measure), so that a suite can
    // read what the locator set on them.
    std::vector<std::unique_ptr<CRestChunk>> m_restChunks;

    ~CRecordingBuilder() override;
    int GetSystemCount() const override;
    int GetStaffCount(int n) const override;
    void GetStaffChords(int n, std::vector<CVerticalEventChunk*>& chords) const override;

    void ResetCursor(int n) override;
    bool MoveSystemCursor(int n, int a) override;
    bool MoveStaveCursor(int n, int a) override;
    bool SetCursorToStave(int n, int staffNumber) override;
    bool SetCursorToNearestStaff(int n, int y) override;
    bool SetCursorToStaffBelow(int n, int y) override;
    void CopyCursor(int from, int to) override;

    CClefChunk* AddClef(int n, const CRect& rect, int kind) override;
    CKeySignatureChunk* AddKeySignature(int n, const CRect& rect, int flatOrSharp, int count) override;
    CTimeSignatureChunk* AddTimeSignature(int n, int leftX, int numerator, int denominator) override;
    CRestChunk* AddRest(int n, int x, int code, int dots, const CRect& rect) override;
    CBeamChunkData* AddBeam(int n, int startY, int endY) override;
    CStemChunk* AddBeamedStem(int n, int x, int code, int dots, bool up, CBeamChunkData* beam) override;
    CNoteChunk* AddNote(int step, int staffSelector, int headKind, const CRect& rect) override;
    void SetStemLength(int n, CStemChunk* stem, bool up, const CRect& rect) override;
    CArpeggioChunk* AddArpeggio(int n, CDurationChunk* chord, const CRect& rect, CArpeggioChunk* previous) override;
    CBarlineChunk* AddBarlines(int n, int x, int width) override;
    bool AddEnding(int n, const CRect& rect, bool hasStart, bool hasEnd, int number) override;
    CJumpChunk* AddJump(int n, const CRect& rect, int type) override;
    CMeasure* AddMeasureRepeat(int n, const CRect& rect, int kind) override;
    CSystem* AddMultiMeasureRest(int n, const CRect& rect, int count) override;
    CSimpleMeasureChunk* AddPedal(int n, const CRect& rect, int kind) override;
    CSimpleMeasureChunk* AddDynamics(int n, const CRect& rect, int kind) override;
    CSimpleMeasureChunk* AddTempoSymbol(int n, const CRect& rect, int kind) override;
    CTextChunk* AddText(int n, const CRect& rect, const CString& text, int height, bool italic) override;
    CNoteChunk* AddGraceNotes(int n, int x, int step) override;
    CNoteChunk* AddAppoggiatura(int n, int x, int step, int code) override;
    CTrillChunkData* AddTrill(int n, const CRect& rect) override;
    CTupletChunkData* AddTuplet(int n, const CRect& rect, int number) override;
    CLongChunkData* AddHairpin(int n, const CRect& rect, bool crescendo) override;
    CLongChunkData* AddCrescendo(int n, const CRect& rect, int kind) override;
    CLongChunkData* AddAccelerando(int n, const CRect& rect, int kind) override;
    CLongChunkData* AddOttava(int n, const CRect& rect) override;
    CLongPedalChunkData* AddLongPedal(int n, const CRect& rect, const std::vector<int>& steps) override;
    // Logged with the arc's ends, box and side; a tie for an arc whose box
    // is in m_tieBoxes, a slur (when allowed) with m_makesSlurs, else
    // nothing. The builder's recognition-export state at each call goes
    // to m_arcExportStates.
    bool AddSlurOrTie(int n, const SBuilderArc& arc, bool slursAllowed, int* commandId) override;
    std::vector<CRect> m_tieBoxes;
    bool m_makesSlurs = false;
    std::vector<bool> m_arcExportStates;

private:
    struct SWalk {
        int system = -1;
        int staff = -1;
    };
    static bool ValidWalk(int n) { return n >= 0 && n < kCursorCount; }
    // Cursor n's page-wide staff in m_systemStaves; -1 for none.
    int WalkedStaff(int n) const;

    std::array<SWalk, kCursorCount> m_walk{};

    template <typename... Args>
    void Log(const char* name, const Args&... args);
};

} // namespace ov::test
