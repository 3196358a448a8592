#pragma once

// CPlayOrderBuilder: one build of a score part's play order from the
// barlines of its columns: repeat sections played their repeat count of
// times (at most 32, the width of a pass mask), volta endings on their
// passes, repeats nested in endings, and the jump symbols (D.C., D.S.,
// their al fine / al coda / al segno forms, To Coda) each taken at most
// once.
//
// The implementation is split: PlayOrderBuilder.cpp (the walk over
// columns and the jump scan), PlayOrderBuilderSections.cpp (repeat
// sections), PlayOrderBuilderJumps.cpp (the jump handlers and their
// targets). GUI thread.

#include "Score/Chunks/JumpChunk.h"

#include <array>
#include <vector>

namespace ov {

class CBarlineChunk;
class CPart;
class CPlayOrder;
class CSystemManager;

class CPlayOrderBuilder {
public:
    // Empties the order and fills it with the part's columns in playing
    // order; an order without columns stays empty.
    static void Build(const CPart& part, CPlayOrder& order);

    // The most passes a repeat section plays.
    static constexpr int kMaxPasses = 32;

private:
    CPlayOrderBuilder(const CSystemManager& systems, CPlayOrder& order);

    // ---- the walk (PlayOrderBuilder.cpp) ----
    void ScanJumps();
    void AppendRange(int from, int to);
    // Whether a repeat section without a start repeat of its own begins at
    // the column: at the first column, or right after an end repeat, when
    // the right barlines from it on end a repeat (or begin an ending)
    // before any start repeat does.
    bool HasImplicitRepeatFrom(int index) const;
    void AppendEntry(int index);

    // ---- repeat sections (PlayOrderBuilderSections.cpp) ----
    // Plays the section starting at the column; the column after which the
    // walk goes on, `to` when the caller stops at a sign, kEnded when a
    // jump ended the order.
    int UnfoldSection(int start, int to);
    int FindSectionEnd(int start, int to) const;

    // ---- jumps (PlayOrderBuilderJumps.cpp) ----
    // Each marks its kind taken and does nothing when it was taken before.
    int DcAlCoda();
    void DcAlFine();
    void DcAlSegno();
    int DsAlCoda();
    void DsAlFine();
    void DalSegno();
    void ToCoda();
    bool IsToCodaAllowed() const;
    // Marks the kind taken; false when it was taken before.
    bool Take(int kind);
    bool IsTaken(int kind) const { return m_taken[static_cast<std::size_t>(kind)]; }
    bool IsPresent(int kind) const { return m_present[static_cast<std::size_t>(kind)]; }
    // The first column whose left barline carries the sign; the index after
    // the last column when only the last right barline carries it; -1.
    int FindSignStart(int sign) const;
    // The first column whose right barline carries the jump kind, or -1.
    int FindFirstRightWith(int kind) const;

    // ---- the columns ----
    int GetLastIndex() const;
    const CBarlineChunk* LeftOf(int index) const;
    const CBarlineChunk* RightOf(int index) const;
    bool RightHas(int index, int kind) const;

    // A section end that stops every enclosing walk.
    static constexpr int kEnded = 0x7FFFFFFF;
    static constexpr int kKindCount = CJumpChunk::kDalSegno + 1;

    const CSystemManager& m_systems;
    CPlayOrder& m_order;
    std::vector<int> m_passCounts;
    std::array<bool, kKindCount> m_taken{};
    std::array<bool, kKindCount> m_present{};
    bool m_stopAtCoda = false;
    bool m_stopAtFine = false;
    bool m_stopAtDaCapo = false;
    bool m_jumpsInsideRepeats = false;
};

} // namespace ov
