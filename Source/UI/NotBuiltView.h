#pragma once

// CNotBuiltView and CNotBuiltDocument: the view and the document of the
// document templates whose own classes (the MIDI views, the page-image
// document) the program does not have yet. The view says so in its window;
// the document says so and refuses to be made or opened, so that no empty
// window stays behind. GUI thread only.

#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/ScrollView.h"

namespace ov {

class CNotBuiltView : public CScrollView {
    DECLARE_DYNCREATE(CNotBuiltView)

public:
    CNotBuiltView() = default;
    // "Not implemented yet." at the top left.
    void OnDraw(CDC* pDC) override;
};

class CNotBuiltDocument : public CDocument {
    DECLARE_DYNCREATE(CNotBuiltDocument)

public:
    // Both show "Not implemented yet." and answer FALSE.
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
};

} // namespace ov
