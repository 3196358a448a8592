#pragma once

// CLocPage: the page store of the locators for one page. So far it holds
// the page recogniser (its run-length page and page size), which the
// locators and the beam tracing read through it.

#include "Recognition/Box.h"

namespace ov {

class CPageRecognizer;
class CRlePage;

class CLocPage {
public:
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

private:
    CPageRecognizer* m_pRecognizer = nullptr;
};

} // namespace ov
