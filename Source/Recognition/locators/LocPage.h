#pragma once

// CLocPage: the page store of the locators for one page. So far it holds
// the page recogniser (its run-length page and page size), which the
// locators and the beam tracing read through it, and the staff stores of
// the page's staves, made on first use.

#include "Recognition/Box.h"
#include "Recognition/locators/LocStave.h"

#include <array>
#include <memory>

namespace ov {

class CPageRecognizer;
class CRlePage;

class CLocPage {
public:
    static constexpr int kMaxStaves = 64;

    explicit CLocPage(CPageRecognizer* recognizer)
        : m_pRecognizer(recognizer)
    {
    }
    CLocPage(const CLocPage&) = delete;
    CLocPage& operator=(const CLocPage&) = delete;

    CPageRecognizer* GetRecognizer() const { return m_pRecognizer; }
    // The recogniser's run-length page; null without a recogniser.
    const CRlePage* GetRlePage() const;
    // The page size in pixels (0 without a recogniser).
    int GetPageWidth() const;
    int GetPageHeight() const;
    // A non-empty box lying wholly inside the page.
    bool IsRectInPage(const CBox& box) const;

    // Staff store n (0 .. 63), made on first use; CLocExc_BadNumStave(n)
    // outside, CLocExc_NoMemory when it cannot be made.
    CLocStave* GetStave(int n);
    // Staff store n as it is, null when not made yet.
    CLocStave* PeekStave(int n) const;
    // CLocExc_BadNumStave or CLocExc_BadNumStem.
    CLocStem& GetStem(int staff, int stem);
    // The leading staff stores in use.
    int GetStaveCount() const;

private:
    CPageRecognizer* m_pRecognizer = nullptr;
    std::array<std::unique_ptr<CLocStave>, kMaxStaves> m_staves;
};

} // namespace ov
