// CMidiConsoleViewProxy: its own widget and the updates it hands on.

#include "MIDI/Views/MidiConsoleViewProxy.h"

#include "Document/Orvella4DocSeams.h"
#include "MIDI/MidiDocument.h"

namespace ov {

IMPLEMENT_DYNCREATE(CMidiConsoleViewProxy, CView)

CMidiConsoleViewProxy::CMidiConsoleViewProxy()
{
    Create(nullptr, kWindowName, 0, CRect(), nullptr, 0, nullptr);
}

CMidiConsoleViewProxy::~CMidiConsoleViewProxy()
{
    // The widget is this object: the window must not destroy it.
    UnbindWidget();
    m_bOwnsWidget = FALSE;
    m_hWnd = nullptr;
}

int CMidiConsoleViewProxy::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_hWnd = this;
    m_bOwnsWidget = FALSE;
    BindWidget();
    const bool bContext = lpCreateStruct != nullptr && lpCreateStruct->lpCreateParams != nullptr;
    return bContext ? CView::OnCreate(lpCreateStruct) : CWnd::OnCreate(lpCreateStruct);
}

void CMidiConsoleViewProxy::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/)
{
    // The transport hands the console its position resets itself: heard
    // here too, each start or stop would refresh the console twice.
    if (lHint == IMidiDocument::kHintPositionReset)
        return;
    if (CMidi* model = GetMidi())
        GetDocMidiConsole().Notify(*model, static_cast<int>(lHint));
}

void CMidiConsoleViewProxy::OnDraw(CDC* /*pDC*/) {}

void CMidiConsoleViewProxy::Update(CView* sender, LPARAM hint, CObject* hintObject)
{
    OnUpdate(sender, hint, hintObject);
}

CView* CMidiConsoleViewProxy::GetMidiWindow() const
{
    return const_cast<CMidiConsoleViewProxy*>(this);
}

} // namespace ov
