#pragma once

// CCreateContext: what a document template hands through the creation of a
// frame to the creation of its first view. Built on the stack by
// CDocTemplate::CreateNewFrame; every pointer is borrowed.

#include "Mac/MacMFC/Object.h"

namespace ov {

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr; // the class of the frame's first view
    CDocument* m_pCurrentDoc = nullptr;             // the document the new view shows
    CDocTemplate* m_pNewDocTemplate = nullptr;      // the template that creates the frame
    CView* m_pLastView = nullptr;                   // always none here
    CFrameWnd* m_pCurrentFrame = nullptr;           // the frame given to CreateNewFrame, usually none
};

} // namespace ov
