#include "Dialogs/Notation/TempoCtrl.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/PageLayout/Drawing/NotationFontSet.h"

namespace ov {

namespace {

// The notation font's sizes for the mark, in pixels, at full scale.
constexpr int kMarkSpacing = 12;
constexpr double kMarkScale = 1.0;
constexpr int kMarkX = 20;
constexpr int kMarkBaselineBelowMiddle = 24;

} // namespace

CTempoCtrl::CTempoCtrl() = default;

CTempoCtrl::~CTempoCtrl() = default;

void CTempoCtrl::SetTempo(int nBeatUnit, int nDots, int nBeatsPerMinute)
{
    m_nBeatUnit = nBeatUnit;
    m_nDots = nDots;
    m_nBeatsPerMinute = nBeatsPerMinute;
}

void CTempoCtrl::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    // The fonts go with the set: the context gets its own back first.
    const int nSaved = pDC->SaveDC();
    {
        CNotationFontSet fonts;
        fonts.SetFontScale(pDC, kMarkSpacing, kMarkSpacing, kMarkScale);
        fonts.DrawMetronomeMark(client.left + kMarkX, client.top + client.Height() / 2 + kMarkBaselineBelowMiddle,
                                m_nBeatUnit, m_nDots, m_nBeatsPerMinute);
        pDC->RestoreDC(nSaved);
    }
}

} // namespace ov
