#pragma once

// CSVMTree: the character classifier: the tree of 133 support-vector
// machines from its root CSVM66, with rejections marked. One per recogniser
// (a walk writes the nodes' kernel values); the model data is shared.
//
// IsOutsideClassRanges: the plausibility test of an accepted code against
// its class's feature bounds.

#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/ocr/SVMNodes.h"

namespace ov {

class CSVMModelData;
class CVector;

class CSVMTree {
public:
    // The models come from the data, which must outlive the tree.
    explicit CSVMTree(const CSVMModelData& data);

    // A label code, "*" followed by a rejected code, or the byte 0xA7 for
    // an accepted "gs". "*" alone when the model data is invalid.
    CString Classify(const CVector& features);

    const CSVM& GetRoot() const { return m_root; }
    bool MarksRejects() const { return m_bMarkRejects; }

private:
    const CSVMModelData& m_data;
    CSVM66 m_root;
    bool m_bMarkRejects = false;
};

// True when the features lie implausibly far outside the bounds of the
// class of the code (first 0 and second the character for a one-character
// code, else its two characters). Codes outside the lists are tested against
// class "1"; "gs" has no bounds. Invalid data finds every code implausible.
bool IsOutsideClassRanges(const CVector& features, char first, char second, const CSVMModelData& data);

} // namespace ov
