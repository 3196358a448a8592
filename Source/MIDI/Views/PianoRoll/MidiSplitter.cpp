// CMidiSplitter: the rows' view classes, the lower row's deletion and the
// rows' heights on resize.

#include "MIDI/Views/PianoRoll/MidiSplitter.h"

#include "MIDI/Views/Controllers/MidiControllersView.h"
#include "MIDI/Views/MidiViewBase.h"
#include "MIDI/Views/PianoRoll/MidiFrame.h"
#include "Mac/MacMFC/Document/View.h"

#include <QtWidgets/QSplitter>

#include <algorithm>

namespace ov {

IMPLEMENT_DYNCREATE(CMidiSplitter, CSplitterWnd)

CMidiSplitter::~CMidiSplitter() = default;

CCreateContext& CMidiSplitter::GetRowContext(int row)
{
    return m_contexts[row <= 0 ? 0 : 1];
}

BOOL CMidiSplitter::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                               CCreateContext* pContext)
{
    // A row whose context already names a view class keeps it; the others take the caller's
    // context. A null context fills nothing.
    for (CCreateContext& context : m_contexts) {
        const bool bHoldsView = context.m_pNewViewClass != nullptr
                                && context.m_pNewViewClass->IsDerivedFrom(RUNTIME_CLASS(CView));
        if (!bHoldsView && pContext != nullptr)
            context = *pContext;
    }
    auto* pFrame = dynamic_cast<CMidiFrame*>(GetParent());
    auto* pTop = row > 0 ? dynamic_cast<CMidiViewBase*>(GetPane(0, 0)) : nullptr;
    // Read before the lower pane is created and synchronised, so that the upper pane can be put
    // back to it afterwards.
    const int nTopScroll = pTop != nullptr ? pTop->GetScrollPosition().cx : 0;

    CCreateContext& context = GetRowContext(row);
    // The class stored for the row wins over the one passed in, which serves only when none is
    // stored.
    const CRuntimeClass* pRowClass = context.m_pNewViewClass != nullptr ? context.m_pNewViewClass : pViewClass;
    // The guard covers the creation alone. It is lowered whether or not the creation worked, and
    // before SyncPanes runs.
    if (pFrame != nullptr)
        pFrame->SetSyncGuard(true);
    const BOOL bCreated = CSplitterWnd::CreateView(row, col, pRowClass, sizeInit, &context);
    if (pFrame != nullptr)
        pFrame->SetSyncGuard(false);

    if (bCreated && row > 0 && pFrame != nullptr && pTop != nullptr) {
        pFrame->SyncPanes(pTop);
        pTop->ScrollHorz(SB_THUMBTRACK, static_cast<UINT>(nTopScroll));
    }
    return bCreated;
}

void CMidiSplitter::DeleteRow(int /*rowDelete*/)
{
    if (GetRowCount() < kRowCount)
        return;
    CSplitterWnd::DeleteRow(1);
}

void CMidiSplitter::OnSize(UINT nType, int cx, int cy)
{
    auto* pWidget = qobject_cast<QSplitter*>(GetSafeHwnd());
    if (GetRowCount() >= kRowCount && pWidget != nullptr && pWidget->count() >= kRowCount) {
        int c0 = 0;
        int m0 = 0;
        int c1 = 0;
        int m1 = 0;
        // Only the minimum heights are used from here; the current heights are replaced by Qt's
        // sizes below.
        GetRowInfo(0, c0, m0);
        GetRowInfo(1, c1, m1);
        // The Qt splitter lays the rows out: its sizes are the current ones.
        const QList<int> sizes = pWidget->sizes();
        c0 = sizes[0];
        c1 = sizes[1];
        const int space = cy - pWidget->handleWidth();
        // A collapsed lower row has no ratio to keep: the Qt splitter keeps
        // it collapsed.
        if (c1 > 0 && space > 0) {
            // The lower row gets space * c1 / (c0 + c1), rounded. Rows of 300 and 100 in a new
            // space of 600 give 600 / 4 = 150 below and 450 above.
            int lower = static_cast<int>(space / (static_cast<double>(c0) / c1 + 1.0) + 0.5);
            if (lower < m1 && m1 + m0 < space)
                lower = m1;
            // The upper row's minimum comes first: when both do not fit, the lower row shrinks,
            // down to 0.
            const int upper = std::max(space - lower, m0);
            SetRowInfo(0, upper, m0);
            pWidget->setSizes({upper, std::max(0, space - upper)});
        }
    }
    CSplitterWnd::OnSize(nType, cx, cy);
}

void CMidiSplitter::SetScrollStyle(DWORD dwStyle)
{
    m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
    m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
}

} // namespace ov
