#pragma once

// CSymbolVerifier: measures a leftover object's ink for the dynamics and
// pedal mark classes: the six moment features (the first six Hu invariants
// times 1000, truncated) and the black pixel count of a rectangle, which the
// classes' shape checks compare with their reference vectors. The page is
// not owned. One per classification run; one thread.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/Symbol.h"

#include <cstdint>

namespace ov {

class CRlePage;

class CSymbolVerifier {
public:
    explicit CSymbolVerifier(const CRlePage* page)
        : m_pPage(page)
    {
    }

    // Measures the rectangle (right and bottom exclusive); a rectangle
    // without ink has every feature 0.
    void ComputeFeatures(const CRect& rect);
    const TSymbolFeatures& GetFeatures() const { return m_features; }
    std::int32_t GetBlackCount() const { return m_nBlack; }
    const CRlePage* GetRlePage() const { return m_pPage; }

private:
    const CRlePage* m_pPage = nullptr;
    TSymbolFeatures m_features{};
    std::int32_t m_nBlack = 0;
};

} // namespace ov
