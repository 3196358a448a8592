#pragma once

// CSVM: one node of the character classifier tree: a linear two-class
// support-vector machine over the 183 glyph features that routes a glyph to
// its side A or side B child, or, in a leaf, accepts the glyph with its
// label code or rejects it. A node owns its children and its kernel-value
// buffer; its model stays in the model data. A walk writes the buffers on
// its path, so one tree serves one thread.

#include "Mac/MacMFC/Collections/String.h"

#include <cstdint>
#include <memory>

namespace ov {

class CSVMModelData;
class CVector;
struct TSVMModel;

class CSVM {
public:
    virtual ~CSVM();
    CSVM(const CSVM&) = delete;
    CSVM& operator=(const CSVM&) = delete;

    // The child's walk on the predicted side; in a leaf that side's text,
    // a reject ("*" text) giving "*" + the other text when markRejects is
    // set and the other text alone when it is not.
    CString Walk(const CVector& features, bool markRejects);
    // Decide over features 0 to 182 (missing ones 0), truncated.
    int Predict(const CVector& features);
    // The first class label when the linear decision sum is above 0, else
    // (0 or not a number) the second; 0 without a model.
    double Decide(const double* values);

    const CSVM* GetChildA() const { return m_pChildA; }
    const CSVM* GetChildB() const { return m_pChildB; }
    const CString& GetTextA() const { return m_textA; }
    const CString& GetTextB() const { return m_textB; }
    std::int32_t GetLabelA() const { return m_labelA; }
    std::int32_t GetSupportVectorCount() const { return m_l; }

protected:
    CSVM();
    // Steps of the node constructors, in their order.
    // Each child is owned from the moment it is set, so that a failing
    // construction of side B still frees side A.
    void SetChildA(CSVM* child);
    void SetChildB(CSVM* child);
    void SetTexts(const char* textA, const char* textB);
    void SetLabels(std::int32_t labelA, std::int32_t labelB);
    // The node's model from the data by its class name; none leaves the
    // node without a decision.
    void Bind(const CSVMModelData& data, const char* name);
    void AllocateKernelValues();
    void FreeKernelValues();

private:
    CSVM* m_pChildA = nullptr;
    CSVM* m_pChildB = nullptr;
    CString m_textA;
    CString m_textB;
    std::int32_t m_labelA = 0;
    std::int32_t m_labelB = 0;
    const double* m_pCoefficients = nullptr;
    const double* m_pSupportVectors = nullptr;
    const double* m_pRho = nullptr;
    std::unique_ptr<double[]> m_pKernelValues;
    const std::int32_t* m_pCounts = nullptr;
    const std::int32_t* m_pLabels = nullptr;
    std::int32_t m_l = 0;
};

} // namespace ov
