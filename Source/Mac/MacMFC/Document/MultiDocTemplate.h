#pragma once

// CMultiDocTemplate: a document template with any number of open documents,
// each in frames of its own inside the main window's MDI area. It lists its
// documents in creation order (not owned) and counts the new ones it has
// titled. GUI thread only.

#include "Mac/MacMFC/Collections/PtrList.h"
#include "Mac/MacMFC/Collections/TypedPtrList.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"

namespace ov {

class CMenu;
class CPart;

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                      const CRuntimeClass* pViewClass);
    // Documents still open lose their template pointer, so that they never
    // reach back into the deleted template.
    ~CMultiDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    // Also appends the document to the list (removes it from the list).
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    // Creates the document and its frame (the document's auto-delete flag
    // held off meanwhile); with a path the document opens the file and takes
    // the path, without one it is titled and started empty. Then the frame's
    // initial update. A document or frame that cannot be made shows the
    // message box of prompt 61700; a failed open or new document destroys
    // the frame and the document. Returns the document or none.
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // A new, titled document with its frame, started from the part of the
    // source document (IPartDocument::InitFromPart), then the frame's
    // initial update. A document that cannot be made or started shows the
    // message box of prompt 61700 and none stays. Returns the document or
    // none.
    CDocument* NewDocumentFromPart(CDocument* pSource, CPart* pPart);
    // The document name (field 1) followed by the number of the next new
    // document, or "untitled" without a name.
    void SetDefaultTitle(CDocument* pDocument) override;

    // Kept empty: frames load their own menus.
    CMenu* m_hMenuShared = nullptr;
    HACCEL m_hAccelTable = nullptr;
    CTypedPtrList<CPtrList, CDocument*> m_docList{10};
    // New documents titled so far; a failed new document does not count.
    UINT m_nUntitledCount = 0;

private:
    // The new document and its frame (the document's auto-delete flag held
    // off meanwhile); none, after the message box of prompt 61700, when
    // either cannot be made.
    CDocument* CreateDocumentAndFrame(CFrameWnd*& pFrame);
    // Destroys the frame of a document that failed to open or start, and
    // the document with it.
    static void DiscardFrame(CFrameWnd* pFrame, CDocument* pDocument);
};

} // namespace ov
