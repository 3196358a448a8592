#pragma once

// The 133 node classes of the character classifier tree, made from the one
// table of SVMNodeTable.h: CSVM01 ... CSVM67 (no 40) are the inner nodes,
// CSVM1 ... CSVMgs the leaves named by their label codes. Each constructor
// builds its side A child, then its side B child (depth first), sets its
// texts and labels, binds its model by its class name and allocates its
// kernel values; each destructor frees the kernel values before the base
// deletes the children.

#include "Recognition/ocr/SVM.h"
#include "Recognition/ocr/SVMNodeTable.h"

namespace ov {

class CSVMModelData;

#define OV_SVM_DECLARE_NODE(name)                                                                                      \
    class name final : public CSVM {                                                                                   \
    public:                                                                                                            \
        explicit name(const CSVMModelData& data);                                                                      \
        ~name() override;                                                                                              \
    };
#define OV_SVM_DECLARE_INNER(number, a, b) OV_SVM_DECLARE_NODE(CSVM##number)
#define OV_SVM_DECLARE_LEAF(code, side) OV_SVM_DECLARE_NODE(CSVM##code)

OV_SVM_INNER_NODES(OV_SVM_DECLARE_INNER)
OV_SVM_LEAVES(OV_SVM_DECLARE_LEAF)

#undef OV_SVM_DECLARE_NODE
#undef OV_SVM_DECLARE_INNER
#undef OV_SVM_DECLARE_LEAF

} // namespace ov
