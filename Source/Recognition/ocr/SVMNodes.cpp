/*
 * Generates the constructor and destructor of every classifier node class from the two lists of
 * the node table. Constructing an inner node constructs its children first, so creating one node
 * builds the whole subtree below it, each node bound to its own model by class name. All nodes
 * share the model data passed down, which must outlive them.
 */
#include "Recognition/ocr/SVMNodes.h"

#include "Recognition/ocr/SVMModelData.h"

namespace ov {

namespace {

// Every model's first class is labelled +1, its second -1. An inner node's
// first class is its side A; a leaf's is the class it accepts, which lies on
// the side whose text is its code.
constexpr std::int32_t kFirstClass = 1;
constexpr std::int32_t kSecondClass = -1;
// Gives the label that means side A in a leaf: +1 when the code is there, otherwise -1, because
// the accepted class is always the +1 one.
constexpr std::int32_t LeafLabelA(bool codeOnSideA)
{
    return codeOnSideA ? kFirstClass : kSecondClass;
}
// The leaf macro pastes `k` and the table's side letter into one of these two names.
constexpr bool kA = true;
constexpr bool kB = false;

} // namespace

// Predicting +1 leads to side A, here the child named by `a`. Bind must come before
// AllocateKernelValues, which takes its size from the model. The destructor frees only the buffer;
// the base destructor, running afterwards, deletes the children. The texts are the child names,
// which Walk does not reach while both children are set.
#define OV_SVM_DEFINE_INNER(number, a, b)                                                                              \
    CSVM##number::CSVM##number(const CSVMModelData& data)                                                              \
    {                                                                                                                  \
        SetChildA(new CSVM##a(data));                                                                                  \
        SetChildB(new CSVM##b(data));                                                                                  \
        SetTexts(#a, #b);                                                                                              \
        SetLabels(kFirstClass, kSecondClass);                                                                          \
        Bind(data, "CSVM" #number);                                                                                    \
        AllocateKernelValues();                                                                                        \
    }                                                                                                                  \
    CSVM##number::~CSVM##number()                                                                                      \
    {                                                                                                                  \
        FreeKernelValues();                                                                                            \
    }

// A leaf has no children, so Walk ends with its texts. For code o on side B the texts are "*" and
// "o" and the labels -1 and +1: a prediction of +1 differs from label A, takes side B and yields
// "o", while -1 takes side A, the reject. For a code on side A, texts and labels swap places.
#define OV_SVM_DEFINE_LEAF(code, side)                                                                                 \
    CSVM##code::CSVM##code(const CSVMModelData& data)                                                                  \
    {                                                                                                                  \
        SetTexts(k##side ? #code : "*", k##side ? "*" : #code);                                                        \
        SetLabels(LeafLabelA(k##side), -LeafLabelA(k##side));                                                         \
        Bind(data, "CSVM" #code);                                                                                      \
        AllocateKernelValues();                                                                                        \
    }                                                                                                                  \
    CSVM##code::~CSVM##code()                                                                                          \
    {                                                                                                                  \
        FreeKernelValues();                                                                                            \
    }

// A node added to either list gets its definitions here, but it also needs a record in the model
// block and a matching kSvmNodeCount, or Parse refuses the data.
OV_SVM_INNER_NODES(OV_SVM_DEFINE_INNER)
OV_SVM_LEAVES(OV_SVM_DEFINE_LEAF)

} // namespace ov
