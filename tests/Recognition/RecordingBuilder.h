#pragma once

// The locator suites' page score builder: every cursor operation and
// creator a locator calls is logged as one line ("AddClef 0 [1 2 3 4] 5")
// and builds nothing. SetCursorToStave accepts only the staves below
// `staffCount`, so a suite can make the builder refuse a staff.

#include "Recognition/ScoreBuilder.h"
#include "Score/Score.h"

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
    CTrillChunkData* AddTrill(int n, const CRect& rect) override;
    CTupletChunkData* AddTuplet(int n, const CRect& rect, int number) override;
    CLongChunkData* AddHairpin(int n, const CRect& rect, bool crescendo) override;
    CLongChunkData* AddCrescendo(int n, const CRect& rect, int kind) override;
    CLongChunkData* AddAccelerando(int n, const CRect& rect, int kind) override;
    CLongChunkData* AddOttava(int n, const CRect& rect) override;
    CLongPedalChunkData* AddLongPedal(int n, const CRect& rect, const std::vector<int>& steps) override;
    // Logged with the arc's ends, box and side; makes nothing.
    bool AddSlurOrTie(int n, const SBuilderArc& arc, bool slursAllowed, int* commandId) override;

private:
    template <typename... Args>
    void Log(const char* name, const Args&... args);
};

} // namespace ov::test
