#pragma once

// IPartDocument: a document that can start from one part of another
// document's score instead of from a file or from nothing. The framework
// only hands the part on; what a part is belongs to the document.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CDocument;
class CPart;

class IPartDocument {
public:
    // Fills the new document from the part of the source document; FALSE
    // leaves it to be discarded.
    virtual BOOL InitFromPart(CDocument* pSource, CPart* pPart) = 0;

protected:
    ~IPartDocument() = default;
};

} // namespace ov
