#pragma once

// CMidiConsoleViewProxy: an invisible view that the MIDI console adds to
// the document of the model it shows, so that the document's ordinary view
// updates reach the console (through the document's console seam). The
// proxy is its own widget: a parentless widget that is never shown. It has
// no parent window: nothing but its console holds it.
//
// The console owns the proxy; deleting it takes it out of its document.
// GUI thread only.

#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/Document/View.h"

#include <QtWidgets/QWidget>

namespace ov {

class CMidiConsoleViewProxy : public QWidget, public CView, public CMidiView {
    DECLARE_DYNCREATE(CMidiConsoleViewProxy)

public:
    // The window name of the proxy's view window.
    static constexpr const char* kWindowName = "MidiConsoleViewProxy";

    // Builds the widget and creates the view window.
    CMidiConsoleViewProxy();
    ~CMidiConsoleViewProxy() override;

    // The proxy's widget becomes the window's; then the view's creation
    // with a context, else the window's.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The console hears the hint about the document's model, except the
    // transport's position reset, which the transport tells the console
    // itself; nothing is drawn.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    void Update(CView* sender, LPARAM hint, CObject* hintObject) override;
    CView* GetMidiWindow() const override;
};

} // namespace ov
